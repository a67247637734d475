// The echo replies of the meter's write commands, any bytes, 32 a reply,
// each try of a step reading the next: the set-up window's erase and the Data
// Logger menu's erase (erase and LEQ count clear, in their orders), the
// EEPROM write and the recording interval's two writes. A step is done when
// one of its 15 tries reads a reply that repeats the bytes its echo test
// names; each command says success exactly when all its steps were done, and
// the erases name each step as it went.
#include "fuzz/meter/scripted_replies.h"

#include "meter/memory_erase.h"
#include "meter/setup_commands.h"

#include <cstdlib>
#include <string>

namespace {

using fuzzmeter::StepDone;

bool Has(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// The message of an erase whose count clear and erase came out so.
void CheckErase(const std::string &message, bool cleared, bool erased, const char *success)
{
    if (cleared && erased) {
        if (message != success)
            std::abort();
        return;
    }
    if (!cleared && !erased) {
        if (message != "data error")
            std::abort();
        return;
    }
    if (Has(message, "The memory is erased.") != erased ||
        Has(message, "The memory could not be erased.") == erased ||
        Has(message, "The count of LEQ records is cleared.") != cleared ||
        Has(message, "The count of LEQ records could not be cleared.") == cleared ||
        message.size() < 10 || message.compare(message.size() - 10, 10, "data error") != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzmeter::TScriptedMeter script(data, size, "eW");
    meter::TLinkGuard guard;
    meter::TMeterLink link(script.Meter(), nullptr, guard);
    fuzzmeter::TQuietUi ui;
    fuzzmeter::TFields fields;
    meter::TSetupBuffers buffers;
    meter::TSetupCommands commands(link, ui, fields, buffers);
    const auto &replies = script.Replies();

    // The set-up window's erase: the erase, then the count clear.
    commands.EraseMemory();
    size_t next = 0;
    bool erased = StepDone(replies, next, meter::ErasePacket, meter::EraseEcho);
    bool cleared = StepDone(replies, next, meter::ClearLeqCountPacket, meter::ClearLeqCountEcho);
    CheckErase(ui.Message, cleared, erased, "erase memory successfully");
    if ((buffers.Result == meter::LinkOk) != (cleared && erased))
        std::abort();

    // The menu's erase: the count clear, then the erase.
    script.Restart();
    meter::TMeterState state;
    state.gConnected = true;
    const int code = meter::EraseMemory(link, state, ui);
    next = 0;
    cleared = StepDone(replies, next, meter::ClearLeqCountPacket, meter::ClearLeqCountEcho);
    erased = StepDone(replies, next, meter::ErasePacket, meter::EraseEcho);
    CheckErase(ui.Message, cleared, erased, meter::EraseSuccessText);
    if ((code == meter::LinkOk) != (cleared && erased))
        std::abort();

    // One EEPROM byte: the reply repeats the address's low bytes and the data.
    script.Restart();
    fields.Texts[meter::TSetupField::edtPassword] = meter::EepromAccessCode;
    fields.Texts[meter::TSetupField::txtWAddress] = "300";
    fields.Texts[meter::TSetupField::txtWData] = "7";
    commands.WriteEeprom();
    next = 0;
    const bool written =
        StepDone(replies, next, {0x02, 'W', 0x00, 0x01, 0x2C, 0x07, 0x03}, meter::TEcho{3, 6});
    if (ui.Message != (written ? "Write EEProm successfully" : "data error"))
        std::abort();

    // The interval: address 14 cleared, then 45 s into address 15, each reply
    // repeating 0x02 'W'.
    script.Restart();
    fields.Texts[meter::TSetupField::edtInt1] = "00";
    fields.Texts[meter::TSetupField::edtInt2] = "45";
    commands.SetRecordingInterval();
    next = 0;
    const bool set =
        StepDone(replies, next, {0x02, 'W', 0x00, 0x00, 0x0E, 0x00, 0x03}, meter::TEcho{0, 1}) &&
        StepDone(replies, next, {0x02, 'W', 0x00, 0x00, 0x0F, 45, 0x03}, meter::TEcho{0, 1});
    if (Has(ui.Message, "Successfully") != set || (!set && ui.Message != "data error"))
        std::abort();
    if (guard.Held())
        std::abort();
    return 0;
}
