/*
 * Runs the erase steps and turns what they came to into the user's message. RunEraseSteps runs the
 * count clear and the memory erase in the order given, then the LEVEL key when asked, and keeps
 * each outcome in a TEraseSteps whatever the step before returned. EraseResultText reads that
 * record: the success text, the failure alone, or a line per step followed by the first failure.
 * EraseMemory is the menu's road: it checks the meter state, the guard and the user's answer,
 * holds a TLinkOperation for the steps and returns the first failure code.
 */
#include "meter/memory_erase.h"

namespace meter {

namespace {

// A step counts as having reached the meter when it was done or may have been, its reply lost
// after the meter took it.
bool Reached(const TStepResult &step)
{
    return step.Done() || step.MaybeDone();
}

std::string ClearedLine(const TStepResult &step)
{
    if (step.Done())
        return "The count of LEQ records is cleared.\n";
    if (step.MaybeDone())
        return ReplyLostText("The count of LEQ records may have been cleared",
                             "Load the LEQ data again (Data Logger > Load LEQ data) to see "
                             "whether any record is left.");
    return "The count of LEQ records could not be cleared.\n";
}

std::string ErasedLine(const TStepResult &step)
{
    if (step.Done())
        return "The memory is erased. Please power off and power on the meter again.\n";
    if (step.MaybeDone())
        return ReplyLostText("The memory may have been erased",
                             "Load the memory again (Data Logger > Load SPL Data) to see whether "
                             "it is empty; if it is, power the meter off and on again.");
    return "The memory could not be erased.\n";
}

} // namespace

bool TEraseSteps::AllDone() const
{
    return Cleared.Done() && Erased.Done() && Level == LinkOk;
}

int TEraseSteps::FirstFailure() const
{
    const bool clearFirst = Order == TEraseOrder::ClearFirst;
    // Codes are checked in the order the steps ran, with the LEVEL key last; with EraseFirst and
    // both steps failed, the erase's code is returned.
    for (int code :
         {clearFirst ? Cleared.Code : Erased.Code, clearFirst ? Erased.Code : Cleared.Code, Level})
        if (code != LinkOk)
            return code;
    return LinkOk;
}

TEraseSteps RunEraseSteps(TMeterLink &link, TEraseOrder order, bool leqMode, TCommandPacket &packet,
                          TReplyBlock &reply)
{
    TEraseSteps steps;
    steps.Order = order;
    steps.LeqMode = leqMode;
    // Each lambda copies its fixed packet into the caller's buffer before the transaction, so
    // packet and reply end up holding the last step's exchange.
    auto clear = [&] {
        packet = ClearLeqCountPacket;
        steps.Cleared = TransactStep(link, packet, reply, ClearLeqCountEcho);
    };
    auto erase = [&] {
        packet = ErasePacket;
        steps.Erased = TransactStep(link, packet, reply, EraseEcho);
    };
    if (order == TEraseOrder::ClearFirst) {
        clear();
        erase();
    } else {
        erase();
        clear();
    }
    // Without LEQ mode Level stays LinkOk and never counts as a failure.
    if (leqMode) {
        packet = LevelKeyPacket;
        steps.Level = SendPacketTries(link, packet);
    }
    return steps;
}

std::string EraseResultText(const TEraseSteps &steps, const std::string &success)
{
    if (steps.AllDone())
        return success;
    // The failure is shown alone only when neither step reached the meter and no LEVEL key went
    // through.
    if (!Reached(steps.Cleared) && !Reached(steps.Erased) &&
        !(steps.LeqMode && steps.Level == LinkOk))
        return FailureText(steps.FirstFailure());
    // Some steps reached the meter: say which, then why the others failed.
    std::string text = steps.Order == TEraseOrder::ClearFirst
                           ? ClearedLine(steps.Cleared) + ErasedLine(steps.Erased)
                           : ErasedLine(steps.Erased) + ClearedLine(steps.Cleared);
    if (steps.LeqMode)
        text += steps.Level == LinkOk ? "The meter is back in level mode.\n"
                                      : "The meter could not be put back into level mode.\n";
    const int failure = steps.FirstFailure();
    // The failure line is added only when some step's code is not LinkOk.
    return failure == LinkOk ? text : text + FailureText(failure);
}

int EraseMemory(TMeterLink &link, const TMeterState &state, TCommandUi &ui)
{
    if (!state.gConnected) {
        ui.ShowMessage(ui.StringById("IDS_106"));
        return EraseRefused;
    }
    if (state.gMeterRecording) {
        ui.ShowMessage(ui.StringById("IDS_109"));
        return EraseRefused;
    }
    // Another operation holds the link: do not ask a question that leads nowhere.
    if (link.Guard().Held() || !ui.Confirm(EraseQuestion))
        return EraseRefused;
    TLinkOperation op(link, "memory erase");
    // The guard can still be taken between the check above and here; a failed take is refused the
    // same way, with no message.
    if (!op)
        return EraseRefused;
    ui.SetHourglass(true);

    TCommandPacket packet{};
    TReplyBlock reply{};
    const TEraseSteps steps =
        RunEraseSteps(link, TEraseOrder::ClearFirst, state.gMeterLeqMode, packet, reply);

    ui.SetHourglass(false);
    ui.ShowMessage(EraseResultText(steps, EraseSuccessText));
    return steps.FirstFailure();
}

} // namespace meter
