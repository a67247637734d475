// The replies to the set-up window's EEPROM read ('r'), any bytes, 32 a
// reply, each try reading the next: the first reply that repeats 0x02 'r' in
// bytes 0..1 within 15 tries is taken and its byte 6 shown in decimal, with
// "Read EEProm successfully"; otherwise "data error" and an empty field.
#include "fuzz/meter/scripted_replies.h"

#include "meter/setup_commands.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr uint32_t kAddress = 30;
    fuzzmeter::TScriptedMeter script(data, size, "r");
    meter::TLinkGuard guard;
    meter::TMeterLink link(script.Meter(), nullptr, guard);
    fuzzmeter::TQuietUi ui;
    fuzzmeter::TFields fields;
    fields.Texts[meter::TSetupField::txtRAddress] = std::to_string(kAddress);
    fields.Texts[meter::TSetupField::txtRData] = "old";
    meter::TSetupBuffers buffers;
    meter::TSetupCommands commands(link, ui, fields, buffers);
    commands.ReadEeprom();

    // What the replies should come to.
    std::string shown;
    bool read = false;
    const auto &replies = script.Replies();
    for (size_t i = 0; i < static_cast<size_t>(meter::CommandTries) && !read; ++i) {
        if (i >= replies.size()) {
            read = true;
            shown = std::to_string(script.Meter().Eeprom(kAddress));
        } else if (replies[i][0] == 0x02 && replies[i][1] == 'r') {
            read = true;
            shown = std::to_string(replies[i][6]);
        }
    }
    const std::string &field = fields.Texts[meter::TSetupField::txtRData];
    if (ui.Messages != 1 || guard.Held())
        std::abort();
    if (read && (buffers.Result != meter::LinkOk || ui.Message != "Read EEProm successfully" ||
                 field != shown))
        std::abort();
    if (!read &&
        (buffers.Result != meter::LinkNotEchoed || ui.Message != "data error" || !field.empty()))
        std::abort();
    return 0;
}
