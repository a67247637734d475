// "Erase Memory" against the simulated meter: the packets, the echo tests,
// the LEVEL key in LEQ mode, and which message each outcome shows. The fault
// matrix runs on both roads into the erase: the Data Logger menu's command
// and the set-up window's "Erase Meter Memory".
#include "meter/memory_erase.h"

#include "meter/setup_commands.h"
#include "platform/usb/sim/logger_image_builder.h"
#include "tests/meter/command_fixture.h"

using namespace metertest;

namespace {

struct NoFields : meter::TSetupFields {
    std::string FieldText(meter::TSetupField) override { return {}; }
    void SetFieldText(meter::TSetupField, const std::string &) override {}
};

enum class Road { Menu, SetupWindow };

class EraseTest : public CommandTest {
protected:
    EraseTest()
    {
        state.gConnected = true;
        SetUpMemory();
    }
    // One data set and one LEQ record.
    void SetUpMemory()
    {
        usb::TLoggerImageBuilder logger;
        logger.AddSimpleSet(20);
        sim.SetLoggerImage(logger.Build());
        sim.SetLeqRecords({{700, rtl::EncodeDate(2026, 1, 2), 1, true, true}});
    }
    int Erase(bool yes = true)
    {
        ui.answers.push_back(yes);
        return meter::EraseMemory(link, state, ui);
    }
    // The erase through either command; the code it ended with.
    int EraseThrough(Road road)
    {
        if (road == Road::Menu)
            return Erase();
        ui.answers.push_back(true);
        setup.EraseMemory();
        return buffers.Result;
    }
    // The lines of a message in the order the road runs its steps: the menu
    // clears the count first and presses LEVEL in LEQ mode, the set-up
    // window erases first.
    static std::string InOrder(Road road, const std::string &cleared, const std::string &erased,
                               const std::string &level = "")
    {
        return road == Road::Menu ? cleared + erased + level : erased + cleared;
    }
    static std::string Success(Road road)
    {
        return road == Road::Menu ? meter::EraseSuccessText : "erase memory successfully";
    }

    meter::TSetupBuffers buffers;
    NoFields fields;
    meter::TSetupCommands setup{link, ui, fields, buffers};
};

constexpr Road kRoads[] = {Road::Menu, Road::SetupWindow};
const char *RoadName(Road road)
{
    return road == Road::Menu ? "Data Logger > Erase Memory" : "Erase Meter Memory";
}

const std::string kCleared = "The count of LEQ records is cleared.\n";
const std::string kNotCleared = "The count of LEQ records could not be cleared.\n";
const std::string kErased =
    "The memory is erased. Please power off and power on the meter again.\n";
const std::string kNotErased = "The memory could not be erased.\n";
const std::string kUnplugged = "There was error,please try again!   error code=1001";

} // namespace

TEST_F(EraseTest, ClearsTheCountErasesAndInLeqModePressesLevelWithoutAReply)
{
    ASSERT_EQ(Erase(), 0);
    EXPECT_EQ(CommandPackets(), (std::vector<Bytes>{{0x02, 0x57, 0x00, 0x00, 0x1E, 0x00, 0x03},
                                                    {0x02, 0x65, 0x72, 0x61, 0x73, 0x65, 0x03}}));
    EXPECT_EQ(ui.messages,
              Texts{"erase memory successfully! Please power off and power on the meter again."});
    EXPECT_EQ(sim.Eeprom(0x1E), 0);
    EXPECT_EQ(sim.LoggerMemory()[10], 0) << "no data set left";

    state.gMeterLeqMode = true;
    sim.ClearLog();
    ASSERT_EQ(Erase(), 0);
    EXPECT_EQ(CommandPackets().back(), (Bytes{0x02, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x03}));
    const auto &log = sim.Log();
    EXPECT_EQ(log[log.size() - 2].op, usb::UsbOp::Write);
    EXPECT_EQ(log.back().op, usb::UsbOp::EndWrite) << "the LEVEL key reads no reply";
    ExpectLinkGivenBack();
}

TEST_F(EraseTest, AnEraseReplyDifferingInAnyOfItsFirstSevenBytesIsAskedFifteenTimes)
{
    for (size_t byte = 0; byte < 7; ++byte) {
        sim.ClearLog();
        ui.messages.clear();
        sim.SetReplyFilter([byte](uint8_t command, usb::SimulatedMeter::Reply &r) {
            if (command == 'e')
                r[byte] ^= 0x01;
        });
        EXPECT_EQ(Erase(), meter::LinkNotEchoed) << byte;
        EXPECT_EQ(Written('e'), 15) << byte;
        EXPECT_EQ(ui.messages, Texts{"The count of LEQ records is cleared.\nThe memory could not "
                                     "be erased.\ndata error"})
            << byte;
    }
}

TEST_F(EraseTest, AFailedStepSaysWhichStepsWereDoneAndWhichFailed)
{
    // The meter is pulled out once it has answered the given command (0:
    // before the erase starts); the last step of the menu's road in LEQ mode
    // is the LEVEL key.
    for (Road road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        const bool menu = road == Road::Menu;
        const struct {
            uint8_t unplugAfter;
            bool leqMode;
            int code;
            std::string text;
        } cases[] = {
            {0, false, meter::LinkNoAnswer, kUnplugged},
            {'W', false, menu ? meter::LinkNoAnswer : meter::LinkOk,
             menu ? kCleared + kNotErased + kUnplugged : Success(road)},
            {'e', true, meter::LinkNoAnswer,
             InOrder(road, menu ? kCleared : kNotCleared, kErased,
                     "The meter could not be put back into level mode.\n") +
                 kUnplugged},
        };
        for (const auto &c : cases) {
            SetUpMemory();
            sim.ClearFaults();
            sim.SetPresent(c.unplugAfter != 0);
            state.gMeterLeqMode = c.leqMode;
            ui.messages.clear();
            sim.SetReplyFilter([&](uint8_t command, usb::SimulatedMeter::Reply &) {
                if (command == c.unplugAfter)
                    sim.FailNext(usb::UsbOp::Write, 1, usb::SimFault::Unplug);
            });
            EXPECT_EQ(EraseThrough(road), c.code) << c.unplugAfter;
            EXPECT_EQ(ui.messages, Texts{c.text}) << c.unplugAfter;
            ExpectLinkGivenBack();
        }

        // A count clear never repeated, and a good erase.
        SetUpMemory();
        sim.ClearFaults();
        sim.SetPresent(true);
        state.gMeterLeqMode = false;
        ui.messages.clear();
        sim.ClearLog();
        sim.SetReplyFilter([](uint8_t command, usb::SimulatedMeter::Reply &r) {
            if (command == 'W')
                r[5] ^= 0xFF;
        });
        EXPECT_EQ(EraseThrough(road), meter::LinkNotEchoed);
        EXPECT_EQ(Written('e'), 1);
        EXPECT_EQ(Written('W'), 15);
        EXPECT_EQ(ui.messages, Texts{InOrder(road, kNotCleared, kErased) + "data error"});
        ExpectLinkGivenBack();
    }
}

// The meter answers the erase and is lost before the count clear goes out,
// at any of the link's calls that lie between: the memory is erased, and the
// message says so beside the clear that was never sent.
TEST_F(EraseTest, TheMeterLostAfterTheEraseTellsTheEraseDone)
{
    const struct {
        usb::UsbOp op;
        int nth; // counted from the erase's first call on
    } faults[] = {{usb::UsbOp::Read, 3}, {usb::UsbOp::Write, 3}, {usb::UsbOp::Write, 4}};
    for (const auto &f : faults) {
        SCOPED_TRACE(f.nth);
        SetUpMemory();
        sim.SetPresent(true);
        sim.SetReplyFilter(nullptr);
        ui.messages.clear();
        sim.ClearLog();
        sim.InjectFault(f.op, sim.CallCount(f.op) + f.nth, usb::SimFault::Unplug);
        EXPECT_EQ(EraseThrough(Road::SetupWindow), meter::LinkNoAnswer);
        EXPECT_EQ(Written('e'), 1);
        EXPECT_EQ(sim.LoggerMemory()[10], 0) << "erased";
        EXPECT_EQ(sim.Eeprom(0x1E), 1) << "the count was never cleared";
        EXPECT_EQ(ui.messages, Texts{kErased + kNotCleared + kUnplugged});
        ExpectLinkGivenBack();
        sim.ClearFaults();
    }
}

// The fault matrix's lost replies: the meter took a step's packet and was
// unplugged before it answered. That step may have been carried out, and
// the message says so and what to load again; a step whose packet never
// left keeps its failure (never sent at all: the test above).
TEST_F(EraseTest, AStepWhoseReplyWasLostMayHaveBeenCarriedOut)
{
    const std::string maybeCleared =
        "The count of LEQ records may have been cleared: the meter took the command, but its "
        "reply was lost. Load the LEQ data again (Data Logger > Load LEQ data) to see whether "
        "any record is left.\n";
    const std::string maybeErased =
        "The memory may have been erased: the meter took the command, but its reply was lost. "
        "Load the memory again (Data Logger > Load SPL Data) to see whether it is empty; if it "
        "is, power the meter off and on again.\n";
    for (Road road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        const bool menu = road == Road::Menu;
        // After a lost reply the meter is gone: the steps after it are never sent.
        const struct {
            uint8_t lostReply;
            bool leqMode;
            std::string text;
            bool cleared, erased;
        } cases[] = {
            {'W', false, InOrder(road, maybeCleared, menu ? kNotErased : kErased) + kUnplugged,
             true, !menu},
            {'e', false, InOrder(road, menu ? kCleared : kNotCleared, maybeErased) + kUnplugged,
             menu, true},
            {'e', true,
             InOrder(road, menu ? kCleared : kNotCleared, maybeErased,
                     "The meter could not be put back into level mode.\n") +
                 kUnplugged,
             menu, true},
        };
        for (const auto &c : cases) {
            SetUpMemory();
            sim.ClearFaults();
            state.gMeterLeqMode = c.leqMode;
            ui.messages.clear();
            UnplugBeforeReplyTo(c.lostReply);
            EXPECT_EQ(EraseThrough(road), meter::LinkNoAnswer) << c.lostReply;
            EXPECT_EQ(ui.messages, Texts{c.text}) << c.lostReply;
            // What the message cannot know: the step was carried out.
            EXPECT_EQ(sim.Eeprom(0x1E), c.cleared ? 0 : 1) << c.lostReply;
            EXPECT_EQ(sim.LoggerMemory()[10], c.erased ? 0 : 1) << c.lostReply;
            ExpectLinkGivenBack();
        }

        // A reply lost once and the step asked again: it is done.
        SetUpMemory();
        sim.ClearFaults();
        sim.SetPresent(true);
        ui.messages.clear();
        state.gMeterLeqMode = false;
        sim.SetReplyFilter([this](uint8_t command, usb::SimulatedMeter::Reply &) {
            if (command == 'e' && Written('e') == 1)
                sim.FailNext(usb::UsbOp::Read);
        });
        sim.ClearLog();
        EXPECT_EQ(EraseThrough(road), 0);
        EXPECT_EQ(Written('e'), 2);
        EXPECT_EQ(ui.messages, Texts{Success(road)});
    }
}

TEST_F(EraseTest, NoMeterRecordingOrNoLeaveTheMeterUntouched)
{
    EXPECT_EQ(Erase(false), meter::EraseRefused);
    state.gMeterRecording = true;
    EXPECT_EQ(Erase(), meter::EraseRefused);
    state.gConnected = false;
    EXPECT_EQ(Erase(), meter::EraseRefused);
    EXPECT_EQ(ui.questions, Texts{"Are you sure to erase memory ?"});
    EXPECT_EQ(ui.messages, (Texts{"<IDS_109>", "<IDS_106>"}));
    EXPECT_TRUE(sim.Log().empty());
    EXPECT_EQ(timer.switches, 0);
}
