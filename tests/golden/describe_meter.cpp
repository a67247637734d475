// The meter's replies and memories: status, information, EEPROM read and echo replies, LEQ
// memory, logger images.
#include "tests/golden/describe.h"

#include "meter/leq_record.h"
#include "meter/logger_data.h"
#include "meter/memory_erase.h"
#include "meter/setup_commands.h"
#include "meter/status.h"
#include "platform/rtl/datetime.h"

#include <span>
#include <string>

namespace golden {

namespace {

// Turns a flag into the "yes" or "no" text that every flag field below uses.
std::string Flag(bool on)
{
    return on ? "yes" : "no";
}

// Records the file's byte count in the fields before anything else, so a description always shows
// the size, even for a reply that does not fit. Returns false and leaves reply untouched when the
// size differs from the block's; each caller then returns just that size field.
bool ReadReply(const std::filesystem::path &file, meter::TReplyBlock &reply, TFields &fields)
{
    const std::string bytes = ReadBytes(file);
    fields.emplace_back("size", std::to_string(bytes.size()));
    if (bytes.size() != reply.size())
        return false;
    // The file is read as chars and the block holds uint8_t, so each byte is copied with a cast.
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<uint8_t>(bytes[i]);
    return true;
}

const char *MaxMinName(meter::TMaxMinAction a)
{
    switch (a) {
    case meter::TMaxMinAction::HideLabels:
        return "hide labels";
    case meter::TMaxMinAction::StopTimer:
        return "stop timer";
    case meter::TMaxMinAction::ShowMax:
        return "show MAX";
    case meter::TMaxMinAction::ShowMin:
        return "show MIN";
    case meter::TMaxMinAction::Blink:
        return "blink";
    // NoChange leaves the switch and shares the closing return, which also catches any value
    // outside the listed enumerators.
    case meter::TMaxMinAction::NoChange:
        break;
    }
    return "no change";
}

// Every date is written in one year-to-second pattern under the C-like format settings, so all
// described dates share one shape.
std::string DateTimeText(rtl::TDateTime t)
{
    return rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", t, rtl::CLikeFormatSettings());
}

// Status replies (32 bytes); given lastSecond, the seconds byte remembered from the last drawn
// clock (0 when not given).
TFields DescribeStatus(const std::filesystem::path &file, const TGiven &given)
{
    TFields f;
    meter::TReplyBlock reply{};
    if (!ReadReply(file, reply, f))
        return f;
    // Base 0 lets lastSecond be written in decimal, as 0x hex or with a leading 0 as octal, so
    // "48" and "0x30" give the same byte. Text that is not a number makes std::stoi throw.
    const auto last =
        static_cast<uint8_t>(std::stoi(GivenOr(given, "lastSecond", "0"), nullptr, 0));
    const meter::TStatusDisplay d = meter::DecodeStatus(reply, last);
    // The markers are checked on the raw reply, apart from the decode above.
    f.emplace_back("markers", meter::StatusMarkersValid(reply) ? "valid" : "invalid");
    std::vector<std::string> shown;
    // The fixed order of this table is the order of names in the indicators field. No lit
    // indicator gives an empty field.
    const std::pair<const char *, bool> indicators[] = {
        {"lblREC", d.lblREC},     {"lbldBA", d.lbldBA},   {"lbldBC", d.lbldBC},
        {"lblFAST", d.lblFAST},   {"lblSLOW", d.lblSLOW}, {"imgUNDER", d.imgUNDER},
        {"imgOVER", d.imgOVER},   {"lblFULL", d.lblFULL}, {"imgStart", d.imgStart},
        {"imgPause", d.imgPause}, {"imgStop", d.imgStop}, {"imgLEQ", d.imgLEQ},
        {"imgSPL", d.imgSPL}};
    for (const auto &[name, on] : indicators)
        if (on)
            shown.push_back(name);
    f.emplace_back("indicators", Joined(shown, " "));
    std::string digits;
    // The separator is added only once digits is non-empty, so main digits 1, 2, 3 read "1 2 3"
    // with no leading space.
    for (int g : d.MainD)
        digits += (digits.empty() ? "" : " ") + std::to_string(g);
    f.emplace_back("main digits", digits);
    f.emplace_back("value", std::to_string(d.value));
    f.emplace_back("current level", Number(d.currentLevel, 1));
    f.emplace_back("bar width", std::to_string(d.imgColorBarWidth));
    f.emplace_back("max/min", MaxMinName(d.maxMin));
    f.emplace_back("clock changed", Flag(d.clockChanged));
    f.emplace_back("clock reset", Flag(d.clockReset));
    std::string clock;
    // Only the first clockFieldsDrawn entries are printed, each as tens then units with no gap.
    // Two fields drawn, 1|5 and 3|0, give "2: 15 30".
    for (int i = 0; i < d.clockFieldsDrawn; ++i)
        clock += (i ? " " : "") + std::to_string(d.clock[size_t(i)].tens) +
                 std::to_string(d.clock[size_t(i)].units);
    f.emplace_back("clock fields drawn", std::to_string(d.clockFieldsDrawn) + ": " + clock);
    // Printed in hex, so it can be compared with the lastSecond given on input.
    f.emplace_back("remembered second", Hex(d.clockLastSecond));
    f.emplace_back("meter recording", Flag(d.meterRecording));
    f.emplace_back("meter LEQ mode", Flag(d.meterLeqMode));
    return f;
}

// Information replies (32 bytes).
TFields DescribeInformation(const std::filesystem::path &file, const TGiven &)
{
    TFields f;
    meter::TReplyBlock reply{};
    if (!ReadReply(file, reply, f))
        return f;
    // No given value is used here. The whole decode is FormatLoggerInformation's, and this
    // function only names its texts.
    const meter::TLoggerInformation info = meter::FormatLoggerInformation(reply);
    f.emplace_back("meter time", Escaped(info.MeterTime));
    f.emplace_back("interval", Escaped(info.Interval));
    f.emplace_back("memory available", Escaped(info.MemoryAvailable));
    f.emplace_back("data sets", Escaped(info.DataSets));
    f.emplace_back("version", Escaped(info.Version));
    f.emplace_back("cal 94", Escaped(info.Cal94));
    f.emplace_back("cal 70", Escaped(info.Cal70));
    f.emplace_back("cal 60", Escaped(info.Cal60));
    f.emplace_back("cal 40", Escaped(info.Cal40));
    f.emplace_back("cal 30", Escaped(info.Cal30));
    return f;
}

// Both bounds are inclusive: (2, 4) prints three bytes. first greater than last gives an empty
// text.
std::string HexBytes(const meter::TReplyBlock &reply, size_t first, size_t last)
{
    std::vector<std::string> parts;
    for (size_t i = first; i <= last; ++i)
        parts.push_back(Hex(reply[i]));
    return Joined(parts, " ");
}

// Replies to the EEPROM read ('r'): taken when bytes 0..1 repeat 0x02 'r', the byte read in 6.
TFields DescribeEepromRead(const std::filesystem::path &file, const TGiven &)
{
    TFields f;
    meter::TReplyBlock reply{};
    if (!ReadReply(file, reply, f))
        return f;
    // This packet only serves as the template for the echo test built from positions 0 and 1, so
    // its zero address and data do not affect whether the reply is taken.
    const meter::TCommandPacket read = {0x02, 'r', 0x00, 0x00, 0x00, 0x00, 0x03};
    f.emplace_back("taken", Flag(meter::TEcho{0, 1}.Matches(read, reply)));
    // The address is bytes 2 through 4 in hex, and the data byte at 6 is written in decimal.
    f.emplace_back("address", HexBytes(reply, 2, 4));
    f.emplace_back("data", std::to_string(reply[6]));
    return f;
}

// Echo replies of the write commands: which echo tests they pass.
TFields DescribeEcho(const std::filesystem::path &file, const TGiven &)
{
    TFields f;
    meter::TReplyBlock reply{};
    if (!ReadReply(file, reply, f))
        return f;
    // Both echo tests run on every reply, so one reply may pass either, both or neither. The raw
    // bytes follow so a failure can be read.
    f.emplace_back("erase", Flag(meter::EraseEcho.Matches(meter::ErasePacket, reply)));
    f.emplace_back("LEQ count clear",
                   Flag(meter::ClearLeqCountEcho.Matches(meter::ClearLeqCountPacket, reply)));
    f.emplace_back("command", HexBytes(reply, 0, 1));
    f.emplace_back("address and data", HexBytes(reply, 2, 5));
    return f;
}

// LEQ memory as the meter sends it; given count, the record count the meter reports.
TFields DescribeLeqMemory(const std::filesystem::path &file, const TGiven &given)
{
    TFields f;
    const std::string bytes = ReadBytes(file);
    f.emplace_back("size", std::to_string(bytes.size()));
    // Unlike lastSecond, count is read in decimal only, so "0x10" gives 0. It defaults to 0.
    const int count = std::stoi(GivenOr(given, "count", "0"));
    // The span views the string's bytes without copying. bytes lives to the end of the function,
    // so the view stays valid through the decode.
    const std::span<const uint8_t> buffer(reinterpret_cast<const uint8_t *>(bytes.data()),
                                          bytes.size());
    const std::vector<TLeqRecordCells> rows = DecodeLeqRecords(buffer, count);
    f.emplace_back("rows", std::to_string(rows.size()));
    // Rows are numbered from 1. Each row's five cells are joined with Joined's default separator.
    for (size_t r = 0; r < rows.size(); ++r)
        f.emplace_back("row " + std::to_string(r + 1),
                       Joined({rows[r].Value, rows[r].Time, rows[r].Period, rows[r].Weighting,
                               rows[r].Response}));
    return f;
}

} // namespace

// Shows the header values the image declares next to what DecodeLoggerImage makes of it: the
// result code, the damaged sets and every decoded set with its figures and sample range.
TFields DescribeLoggerImage(const std::filesystem::path &file, const TGiven &given)
{
    TFields f;
    const std::string bytes = ReadBytes(file);
    const TLoggerImage image(bytes.begin(), bytes.end());
    f.emplace_back("size", std::to_string(image.size()));
    f.emplace_back("declared sets", std::to_string(logger::ImageSetCount(image)));
    f.emplace_back("declared last address", std::to_string(logger::ImageLastAddress(image)));
    // "image" trusts the image's declared last address. "download", the default, takes the last
    // byte index, so a 1024-byte image gives 1023 and an empty one gives -1. Any other text is
    // parsed as a number in base 0.
    const std::string mode = GivenOr(given, "lastAddress", "download");
    const int lastAddress = mode == "image"      ? logger::ImageLastAddress(image)
                            : mode == "download" ? static_cast<int>(image.size()) - 1
                                                 : std::stoi(mode, nullptr, 0);
    TDataSetStore store;
    std::vector<TDataSetGridRow> rows;
    std::vector<int> damaged;
    // damaged gets set numbers, and store and rows get one entry per decoded set.
    const int result = DecodeLoggerData(image, lastAddress, store, rows, &damaged);
    f.emplace_back("result", std::to_string(result));
    std::vector<std::string> damagedText;
    for (int n : damaged)
        damagedText.push_back(std::to_string(n));
    f.emplace_back("damaged sets", Joined(damagedText, " "));
    f.emplace_back("sets", std::to_string(store.SetCount()));
    // Each set gets a header field and a figures field. It also gets a samples field when it holds
    // samples, and a row field.
    for (int n = 0; n < store.SetCount(); ++n) {
        const auto k = static_cast<size_t>(n);
        const std::string set = "set " + std::to_string(n);
        f.emplace_back(set, DateTimeText(store.FSetStart[k]) + " | every " +
                                std::to_string(store.FSetInterval[k]) + " s | " +
                                std::to_string(store.FSetCount[k]) + " samples | flags " +
                                Hex(store.FSetFlags[k]) + " | bytes " +
                                std::to_string(store.FSetBegin[k]) + ".." +
                                std::to_string(store.FSetEnd[k]));
        f.emplace_back(set + " figures", "max at " + std::to_string(store.FSetMaxIndex[k]) +
                                             " | min at " + std::to_string(store.FSetMinIndex[k]) +
                                             " | mean " + Number(store.FSetMean[k], 4));
        const int count = store.FSetCount[k];
        // SampleOffset gives the set's first index in the shared sample arrays, and last is first
        // + count - 1: offset 10 with 5 samples spans 10..14. Only the two ends are shown.
        if (count > 0) {
            const auto first = static_cast<size_t>(store.SampleOffset(n));
            const size_t last = first + static_cast<size_t>(count) - 1;
            f.emplace_back(set + " samples", DateTimeText(store.FDataTimes[first]) + " " +
                                                 Number(store.FDataLevels[first], 1) + " .. " +
                                                 DateTimeText(store.FDataTimes[last]) + " " +
                                                 Number(store.FDataLevels[last], 1));
        }
        // The set's grid row is copied into strings and joined like the LEQ rows.
        f.emplace_back(set + " row",
                       Joined(std::vector<std::string>(rows[k].begin(), rows[k].end())));
    }
    return f;
}

// Each family pairs a name and a description with the function that turns one file into fields.
// Per those functions, status and leq read optional given values and logger reads lastAddress.
std::vector<TFamily> MeterFamilies()
{
    return {
        {"status", "Status replies of the simulated meter, decoded as the main timer's tick does.",
         DescribeStatus},
        {"information",
         "Information replies ('Y') of the simulated meter, as the set-up window "
         "shows them.",
         DescribeInformation},
        {"eeprom",
         "EEPROM read replies ('r') of the simulated meter, as the set-up window takes them.",
         DescribeEepromRead},
        {"echo",
         "Echo replies of the simulated meter to the erase and the writes ('e', 'W'), as the "
         "commands' echo tests take them.",
         DescribeEcho},
        {"leq", "LEQ memory as the simulated meter sends it, as the LEQ record list shows it.",
         DescribeLeqMemory},
        {"logger", "Logger images as a download from the simulated meter delivers them.",
         DescribeLoggerImage},
    };
}

} // namespace golden
