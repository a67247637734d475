/*
 * Runs the set-up window's commands against the meter: each one reads and checks its fields, takes
 * the link operation guard (returning quietly when it is refused), builds its packet in the shared
 * TSetupBuffers, exchanges it through the link, and ends in FinishWith, which stores the result
 * code and shows the message. The buffers come from SetupBuffers() unless a caller passes others,
 * so every command works on the same packet and reply block. The helpers pack BCD for the clock,
 * unpack big-endian words and fill the address bytes of EEPROM packets.
 */
#include "meter/setup_commands.h"

#include "meter/memory_erase.h"
#include "platform/rtl/numbers.h"

#include <cstdio>

namespace meter {

namespace {

constexpr TEcho CommandEcho{0, 1}; // the reply repeats 0x02 and the command byte
constexpr TEcho DataEcho{3, 6};    // the reply repeats the address's low bytes and the data
constexpr uint32_t IntervalZeroAddress = 0x0E;
constexpr uint32_t IntervalAddress = 0x0F;
// Bounds the minutes field, the seconds field and their total alike, so at most one minute can be
// set.
constexpr int MaxIntervalSeconds = 60;

// Packs the last two decimal digits of v into one byte, tens in the high nibble: 37 gives 0x37;
// the hundreds are dropped.
uint8_t Bcd(int v)
{
    return static_cast<uint8_t>(((v / 10 % 10) << 4) | (v % 10));
}

// Two upper-case hex digits, so a BCD byte such as 0x59 prints as "59".
std::string Hex2(uint8_t b)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

// Big-endian 16-bit word at at and at+1: bytes 0x01, 0x2C give 300.
unsigned Word(const TReplyBlock &r, size_t at)
{
    return static_cast<unsigned>(r[at]) << 8 | r[at + 1];
}

// The word in 1/256 units with two decimals, then the raw word: 15360 gives "60.00  (15360)".
std::string CalibrationText(unsigned w)
{
    return rtl::FormatFloatFixed(w / 256.0, 2) + "  (" + std::to_string(w) + ")";
}

// Bytes 0..4 and 6 of an EEPROM packet; byte 5 is the caller's.
void SetAddressPacket(TCommandPacket &p, uint8_t command, long long address)
{
    p[0] = 0x02;
    p[1] = command;
    p[6] = 0x03;
    // The address goes big-endian into bytes 2..4; only its low 24 bits fit, which is all
    // ReadAddress lets through.
    p[2] = static_cast<uint8_t>(address >> 16);
    p[3] = static_cast<uint8_t>(address >> 8);
    p[4] = static_cast<uint8_t>(address);
}

} // namespace

TSetupBuffers &SetupBuffers()
{
    // Built on the first call and shared by every later caller.
    static TSetupBuffers buffers;
    return buffers;
}

void BuildClockBlock(TReplyBlock &block, rtl::TDateTime now)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    rtl::DecodeDate(now, year, month, day);
    rtl::DecodeTime(now, hour, minute, second, ms);
    // Zeroing first is what leaves bytes 5 and 7..31 at 00.
    block.fill(0);
    // A clock at 14:05:09 gives bytes 0x09, 0x05, 0x14.
    block[0] = Bcd(second);
    block[1] = Bcd(minute);
    block[2] = Bcd(hour);
    block[3] = Bcd(day);
    block[4] = Bcd(month);
    block[6] = Bcd(year % 100);
}

TLoggerInformation FormatLoggerInformation(const TReplyBlock &r)
{
    TLoggerInformation info;
    info.DataSets = std::to_string(Word(r, 9));
    // The last used address is the 24-bit big-endian value in bytes 11..13.
    const int last = static_cast<int>(r[11]) << 16 | static_cast<int>(r[12]) << 8 | r[13];
    // Two bytes per sample: a last address of 0x1F000 leaves 0x500 / 2 = 640.
    info.MemoryAvailable = std::to_string((LoggerEndAddress - last) / 2);
    info.Interval = std::to_string(r[15]);
    // Read as signed: 0xFB is -5, shown as "-0.5".
    info.Cal94 = rtl::FormatFloatFixed(static_cast<int8_t>(r[18]) * 0.1, 1);
    info.Cal70 = CalibrationText(Word(r, 19));
    info.Cal60 = CalibrationText(Word(r, 21));
    info.Cal40 = CalibrationText(Word(r, 23));
    info.Cal30 = CalibrationText(Word(r, 25));
    info.MeterTime = Hex2(r[26]) + "/" + Hex2(r[27]) + "/20" + Hex2(r[25]) + "   " + Hex2(r[28]) +
                     ":" + Hex2(r[29]) + ":" + Hex2(r[30]);
    // A version byte of 105 shows as "1.05".
    info.Version = rtl::FormatFloatFixed(r[31] * 0.01, 2);
    return info;
}

TSetupCommands::TSetupCommands(TMeterLink &link, TCommandUi &ui, TSetupFields &fields,
                               TSetupBuffers &buffers)
    : FLink(link), FUi(ui), FFields(fields), FBuffers(buffers)
{
}

void TSetupCommands::FinishWith(int code, const std::string &message)
{
    // The code is stored before the message so Result holds it however the message is shown.
    FBuffers.Result = code;
    FUi.SetHourglass(false);
    FUi.ShowMessage(message);
}

void TSetupCommands::Finish(int code, const char *success)
{
    FinishWith(code, code == LinkOk ? std::string(success) : FailureText(code));
}

void TSetupCommands::FinishMaybeDone(int code, const char *mayHave, const char *check)
{
    // The warning and what to check come first, then the failure's own text.
    FinishWith(code, ReplyLostText(mayHave, check) + FailureText(code));
}

void TSetupCommands::InvalidInput()
{
    // Called before any link traffic, so no hourglass is set and none needs clearing.
    FBuffers.Result = SetupInvalidInput;
    FUi.ShowMessage("Invalid Input");
}

bool TSetupCommands::ReadAddress(TSetupField field, long long &address)
{
    // Accepts only decimal text in 0..0xFFFFFF, the range SetAddressPacket can carry.
    return ParseDecimal(FFields.FieldText(field), address) && address >= 0 &&
           address <= EepromLastAddress;
}

void TSetupCommands::SetMeterClock()
{
    TLinkOperation op(FLink, "set-up: meter clock");
    if (!op)
        return;
    FUi.SetHourglass(true);
    TCommandPacket &p = FBuffers.Packet;
    int code = LinkNoAnswer;
    // Up to CommandTries sends; the packet is rewritten each try, and the first LinkOk ends the
    // loop.
    for (int i = 0; i < CommandTries; ++i) {
        p[0] = 0x02;
        p[1] = 't';
        p[2] = 'c';
        p[3] = 0x00;
        p[6] = 0x03;
        code = FLink.SendPacket(p);
        if (code == LinkOk)
            break;
    }
    if (code == LinkOk) {
        // A pause between the accepted command and the clock block.
        FLink.Delay(ClockBlockPauseMs);
        // The clock block is built in the reply buffer, overwriting the last reply.
        BuildClockBlock(FBuffers.Reply, rtl::GetClock().Now());
        // On the link the set-clock packet left open.
        if (FLink.Device().UsbWriteBlock(usb::ReplySize, FBuffers.Reply.data()) != usb::UsbOk)
            code = SetupClockBlockFailed;
    }
    FinishWith(code,
               code == LinkOk ? "Meter time updated successfully \n" : "Meter time updated fail");
}

void TSetupCommands::EraseMemory()
{
    // The guard is checked before the question so no question is asked while another operation
    // holds the link.
    if (FLink.Guard().Held() || !FUi.Confirm(EraseQuestion))
        return;
    TLinkOperation op(FLink, "set-up: memory erase");
    if (!op)
        return;
    FUi.SetHourglass(true);
    const TEraseSteps steps =
        RunEraseSteps(FLink, TEraseOrder::EraseFirst, false, FBuffers.Packet, FBuffers.Reply);
    // The reported code is the first failing step's, and the text tells which steps were done.
    FinishWith(steps.FirstFailure(), EraseResultText(steps, "erase memory successfully"));
}

void TSetupCommands::SetRecordingInterval()
{
    long long minutes = 0, seconds = 0;
    // The per-field bounds come first so minutes * 60 is only formed for small values; 1:00
    // passes, 0:61 and 1:01 are refused.
    if (!ParseDecimal(FFields.FieldText(TSetupField::edtInt1), minutes) ||
        !ParseDecimal(FFields.FieldText(TSetupField::edtInt2), seconds) || minutes < 0 ||
        seconds < 0 || minutes > MaxIntervalSeconds || seconds > MaxIntervalSeconds ||
        minutes * 60 + seconds > MaxIntervalSeconds) {
        InvalidInput();
        return;
    }
    // The total is 0..60, so it fits in a byte.
    const auto v = static_cast<uint8_t>(minutes * 60 + seconds);
    TLinkOperation op(FLink, "set-up: recording interval");
    if (!op)
        return;
    FUi.SetHourglass(true);
    TCommandPacket &p = FBuffers.Packet;
    p = {0x02, 'W', 0x00, 0x00, IntervalZeroAddress, 0x00, 0x03};
    TStepResult step = TransactStep(FLink, p, FBuffers.Reply, CommandEcho);
    // When the first write is not done, the interval is never sent and Finish reports the first
    // step's code.
    if (step.Done()) {
        // Only the interval's own write can have set it.
        p = {0x02, 'W', 0x00, 0x00, IntervalAddress, v, 0x03};
        step = TransactStep(FLink, p, FBuffers.Reply, CommandEcho);
        if (step.MaybeDone()) {
            FinishMaybeDone(step.Code, "The recording interval may have been set",
                            "Read the meter's set-up again (Read) to see the interval it has.");
            return;
        }
    }
    Finish(step.Code,
           "Recording Interval Setup Successfully, turn off and turn on the meter to effective ");
}

void TSetupCommands::ReadInformation()
{
    TLinkOperation op(FLink, "set-up: information");
    if (!op)
        return;
    // The fields are emptied first so a failed read leaves no earlier values.
    for (TSetupField f : {TSetupField::txtMemoryAvailable, TSetupField::txtMeterTime,
                          TSetupField::txtInt, TSetupField::txtDataSets, TSetupField::txtVer,
                          TSetupField::txtSN, TSetupField::txt70dB, TSetupField::txt94dB})
        FFields.SetFieldText(f, "");
    FUi.SetHourglass(true);
    FBuffers.Packet = InformationPacket;
    // The information reply is not checked against an echo.
    int code = TransactTries(FLink, FBuffers.Packet, FBuffers.Reply, NoEcho);
    if (code == LinkOk) {
        const TLoggerInformation info = FormatLoggerInformation(FBuffers.Reply);
        FFields.SetFieldText(TSetupField::txtMeterTime, info.MeterTime);
        FFields.SetFieldText(TSetupField::txtInt, info.Interval);
        FFields.SetFieldText(TSetupField::txtMemoryAvailable, info.MemoryAvailable);
        FFields.SetFieldText(TSetupField::txtDataSets, info.DataSets);
        FFields.SetFieldText(TSetupField::txtVer, info.Version);
        FFields.SetFieldText(TSetupField::txt94dB, info.Cal94);
        FFields.SetFieldText(TSetupField::txt70dB, info.Cal70);
        FFields.SetFieldText(TSetupField::txt60dB, info.Cal60);
        FFields.SetFieldText(TSetupField::txt40dB, info.Cal40);
        FFields.SetFieldText(TSetupField::txt30dB, info.Cal30);
        char serial[usb::SerialCapacity] = {};
        if (FLink.Device().UsbReadSerial(0, serial, usb::SerialCapacity) == usb::UsbOk) {
            // Forces the text to end inside the buffer even when the device fills it completely.
            serial[usb::SerialCapacity - 1] = '\0';
            FFields.SetFieldText(TSetupField::txtSN, serial);
        } else {
            // A failed serial read fails the whole command and gets its own message below.
            code = LinkBadMarkers;
        }
    }
    if (code == LinkBadMarkers)
        FinishWith(code, "can not read serail number");
    else
        Finish(code, "read data successfully");
}

void TSetupCommands::WriteEeprom()
{
    // The access code is checked before any other input.
    if (FFields.FieldText(TSetupField::edtPassword) != EepromAccessCode) {
        FUi.ShowMessage("Password error !!");
        return;
    }
    long long address = 0, data = 0;
    // The data must fit one byte, 0..255.
    if (!ReadAddress(TSetupField::txtWAddress, address) ||
        !ParseDecimal(FFields.FieldText(TSetupField::txtWData), data) || data < 0 || data > 255) {
        InvalidInput();
        return;
    }
    TLinkOperation op(FLink, "set-up: EEPROM write");
    if (!op)
        return;
    FUi.SetHourglass(true);
    TCommandPacket &p = FBuffers.Packet;
    SetAddressPacket(p, 'W', address);
    p[5] = static_cast<uint8_t>(data);
    const TStepResult step = TransactStep(FLink, p, FBuffers.Reply, DataEcho);
    if (step.MaybeDone())
        FinishMaybeDone(step.Code, "The EEPROM byte may have been written",
                        "Read it again (Read EEProm) to see what the meter holds.");
    else
        Finish(step.Code, "Write EEProm successfully");
}

void TSetupCommands::ReadEeprom()
{
    // Emptied first so a refused address or failed read leaves no earlier byte.
    FFields.SetFieldText(TSetupField::txtRData, "");
    long long address = 0;
    if (!ReadAddress(TSetupField::txtRAddress, address)) {
        InvalidInput();
        return;
    }
    TLinkOperation op(FLink, "set-up: EEPROM read");
    if (!op)
        return;
    FUi.SetHourglass(true);
    // Byte 5 keeps what the last command left there.
    SetAddressPacket(FBuffers.Packet, 'r', address);
    const int code = TransactTries(FLink, FBuffers.Packet, FBuffers.Reply, CommandEcho);
    if (code == LinkOk)
        FFields.SetFieldText(TSetupField::txtRData, std::to_string(FBuffers.Reply[6]));
    Finish(code, "Read EEProm successfully");
}

} // namespace meter
