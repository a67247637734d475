// The simulated meter answering the commands under test with replies taken
// from a fuzz input, 32 bytes each in turn; once they are used up it answers
// as itself. The status polls of the link checks keep the meter's own
// replies. The program's clock is a fake one, so the link's pauses cost
// nothing.
#pragma once

#include "meter/meter_commands.h"
#include "meter/setup_commands.h"
#include "platform/rtl/datetime.h"
#include "platform/usb/sim/simulated_meter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fuzzmeter {

class TScriptedMeter {
public:
    TScriptedMeter(const uint8_t *data, size_t size, std::string commands)
        : FCommands(std::move(commands))
    {
        static rtl::FakeClock clock;
        rtl::SetClock(&clock);
        for (size_t at = 0; at + usb::ReplySize <= size; at += usb::ReplySize) {
            meter::TReplyBlock reply{};
            for (size_t i = 0; i < reply.size(); ++i)
                reply[i] = data[at + i];
            FReplies.push_back(reply);
        }
        Restart();
    }
    // The scripted replies from the first on, for the next command.
    void Restart()
    {
        FNext = 0;
        FMeter.SetReplyFilter([this](uint8_t command, usb::SimulatedMeter::Reply &r) {
            if (FCommands.find(static_cast<char>(command)) == std::string::npos ||
                FNext >= FReplies.size())
                return;
            const meter::TReplyBlock &scripted = FReplies[FNext++];
            std::copy(scripted.begin(), scripted.end(), r.begin());
        });
    }
    const std::vector<meter::TReplyBlock> &Replies() const { return FReplies; }
    usb::SimulatedMeter &Meter() { return FMeter; }

private:
    std::string FCommands;
    std::vector<meter::TReplyBlock> FReplies;
    size_t FNext = 0;
    usb::SimulatedMeter FMeter;
};

// Window services that answer Yes and keep the last message.
struct TQuietUi : meter::TCommandUi {
    std::string Message;
    int Messages = 0;
    void ShowMessage(const std::string &text) override
    {
        Message = text;
        ++Messages;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string StringById(const std::string &id) override { return id; }
    void SetHourglass(bool) override {}
    void ProcessMessages() override {}
};

// The set-up window's fields.
struct TFields : meter::TSetupFields {
    std::map<meter::TSetupField, std::string> Texts;
    std::string FieldText(meter::TSetupField field) override { return Texts[field]; }
    void SetFieldText(meter::TSetupField field, const std::string &text) override
    {
        Texts[field] = text;
    }
};

// The outcome of one step as a meter that answers with replies in turn
// gives it: done when one of the next CommandTries replies passes the echo
// test (a meter answering as itself always does); the replies used.
inline bool StepDone(const std::vector<meter::TReplyBlock> &replies, size_t &next,
                     const meter::TCommandPacket &packet, meter::TEcho echo)
{
    for (int i = 0; i < meter::CommandTries; ++i) {
        if (next >= replies.size())
            return true;
        if (echo.Matches(packet, replies[next++]))
            return true;
    }
    return false;
}

} // namespace fuzzmeter
