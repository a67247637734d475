// Erasing the logger memory, the one road of both erase commands.
//
// "Erase Memory" (the Data Logger menu): after a confirmation, clears the
// meter's count of stored LEQ records (memory byte 0x1E := 0), erases the
// logger memory and, when the meter is in LEQ mode, presses its LEVEL key so
// that it returns to level mode. "Erase Meter Memory" of the set-up window
// (TSetupCommands::EraseMemory) runs the same steps in its own order: the
// erase first, then the count clear, and no LEVEL key.
//
// Every step runs, whatever the one before returned; the message reports
// success only when every step succeeded. Otherwise it says, in the order the
// steps ran, which were done, which may have been done (the meter took the
// command and its reply was lost: reload to check) and which failed, with the
// failure of the first step that failed (a failure alone when no step reached
// the meter). The menu's command is refused without a meter and while the
// meter records.
#pragma once

#include "meter/meter_commands.h"

#include <string>

namespace meter {

// The fixed packets of the erase.
inline constexpr TCommandPacket ClearLeqCountPacket = {0x02, 'W', 0x00, 0x00, 0x1E, 0x00, 0x03};
inline constexpr TCommandPacket ErasePacket = {0x02, 'e', 'r', 'a', 's', 'e', 0x03};
inline constexpr TCommandPacket LevelKeyPacket = {0x02, 'L', 0x00, 0x00, 0x00, 0x00, 0x03};

// The echo tests: the count clear repeats bytes 3..6, the erase all seven.
inline constexpr TEcho ClearLeqCountEcho{3, 6};
inline constexpr TEcho EraseEcho{0, 6};

inline constexpr const char *EraseQuestion = "Are you sure to erase memory ?";
inline constexpr const char *EraseSuccessText =
    "erase memory successfully! Please power off and power on the meter again.";

// Which step comes first: the menu's command clears the count first, the
// set-up window erases first.
enum class TEraseOrder { ClearFirst, EraseFirst };

// What the steps of one erase came to.
struct TEraseSteps {
    TEraseOrder Order = TEraseOrder::ClearFirst;
    TStepResult Cleared, Erased;
    bool LeqMode = false; // the LEVEL key followed
    int Level = LinkOk;   // its code (LinkOk without LEQ mode)

    bool AllDone() const;
    // The code of the first step, in the order they ran, that failed; LinkOk
    // when none did.
    int FirstFailure() const;
};

// Runs the steps in the order given, each packet copied into packet and its
// reply read into reply (the set-up window's shared buffers keep them), the
// LEVEL key after them when leqMode is set.
TEraseSteps RunEraseSteps(TMeterLink &link, TEraseOrder order, bool leqMode, TCommandPacket &packet,
                          TReplyBlock &reply);

// The message after the steps: success when every step was done, the
// failure alone when no step reached the meter, otherwise a line per step in
// the order they ran and the first failure.
std::string EraseResultText(const TEraseSteps &steps, const std::string &success);

// The erase did not start: no meter, the meter recording, the question
// answered No, or another link operation running.
constexpr int EraseRefused = -1;

// Runs the menu's command. Returns 0 when every step succeeded,
// EraseRefused, or the code of the first step that failed.
int EraseMemory(TMeterLink &link, const TMeterState &state, TCommandUi &ui);

} // namespace meter
