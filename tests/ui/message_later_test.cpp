// Messages queued for after a tick or a link operation: shown from the event
// loop in order, one at a time, never while the hold or a tick keeps them
// back; an error raised in a tick slot is shown after the tick.
#include "platform/rtl/exceptions.h"
#include "platform/ui/app_application.h"
#include "platform/ui/message_later.h"
#include "platform/ui/ui_services_script.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Records, for each box, whether it opened inside a tick or while another
// was open; a box may run the event loop while it is open.
class BoxServices : public ui::TScriptedUIServices {
public:
    void ShowMessage(const QString &text) override
    {
        Box();
        TScriptedUIServices::ShowMessage(text);
        if (WhileOpen)
            WhileOpen(text);
        --FOpen;
    }
    int MessageBox(const QString &text, const QString &caption, unsigned flags) override
    {
        Box();
        --FOpen;
        return TScriptedUIServices::MessageBox(text, caption, flags);
    }
    std::function<void(const QString &)> WhileOpen;
    int InTick = 0;
    int Stacked = 0;

private:
    void Box()
    {
        InTick += ui::TTickScope::Active() ? 1 : 0;
        Stacked += FOpen++ > 0 ? 1 : 0;
    }
    int FOpen = 0;
};

// Runs the event loop for ms milliseconds.
void RunLoop(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class Ticker : public QObject {
public:
    void Tick()
    {
        ++Ticks;
        ui::ShowMessageLater(QStringLiteral("from the tick"));
        throw rtl::EConvertError("'x' is no number");
    }
    int Ticks = 0;
};

} // namespace

TEST(LaterMessages, ComeFromTheLoopInOrderOneAtATimeAndWaitWhileHeld)
{
    BoxServices boxes;
    ui::TServicesScope scope(boxes);
    bool held = true;
    ui::SetMessageHold([&held] { return held; });
    boxes.WhileOpen = [](const QString &) { RunLoop(60); };

    ui::ShowMessageLater(QStringLiteral("one"));
    ui::ShowMessageLater(QStringLiteral("two"));
    ui::ShowMessageWhenFree(QStringLiteral("three")); // held: after the others
    EXPECT_EQ(ui::LaterMessageCount(), 3);
    RunLoop(150);
    EXPECT_TRUE(boxes.MessageTexts().isEmpty()) << "held back";

    held = false;
    ui::ShowLaterMessagesNow(); // what the loop does, at once
    EXPECT_EQ(boxes.MessageTexts(), (QStringList{"one", "two", "three"}));
    EXPECT_EQ(boxes.Stacked, 0) << "each box opened after the one before had closed";
    ui::ShowMessageWhenFree(QStringLiteral("four")); // nothing held: now
    EXPECT_EQ(boxes.MessageTexts().size(), 4);

    // From the loop too, and never two at once.
    ui::ShowMessageLater(QStringLiteral("five"));
    ui::ShowMessageLater(QStringLiteral("six"));
    RunLoop(300);
    EXPECT_EQ(boxes.MessageTexts().mid(4), (QStringList{"five", "six"}));
    EXPECT_EQ(boxes.Stacked, 0);

    // Messages queued for other services are not shown by these.
    {
        ui::TScriptedUIServices other;
        ui::TServicesScope inner(other);
        ui::ShowMessageLater(QStringLiteral("for the other"));
    }
    RunLoop(50);
    EXPECT_EQ(boxes.MessageTexts().size(), 6);
    ui::SetMessageHold(nullptr);
}

TEST(LaterMessages, ATickSlotsMessagesAndErrorsAreShownAfterTheTick)
{
    BoxServices boxes;
    ui::TServicesScope scope(boxes);
    Ticker ticker;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &ticker, ui::TickSlot(&ticker, &Ticker::Tick));
    // While the first box is open, the timer goes on ticking.
    boxes.WhileOpen = [first = true](const QString &) mutable {
        if (std::exchange(first, false))
            RunLoop(100);
    };
    timer.start();
    RunLoop(150);
    timer.stop();
    RunLoop(20);
    ui::ShowLaterMessagesNow();

    EXPECT_GE(ticker.Ticks, 8);
    ASSERT_GE(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].Text, QStringLiteral("from the tick"));
    EXPECT_EQ(boxes.Calls()[1].Kind, ui::TUICallKind::MessageBox);
    EXPECT_EQ(boxes.Calls()[1].Text, QStringLiteral("'x' is no number."));
    EXPECT_EQ(boxes.InTick, 0) << "no box opened inside a tick";
    EXPECT_EQ(boxes.Stacked, 0);
    EXPECT_EQ(boxes.Calls().size(), size_t(2 * ticker.Ticks)) << "each told once";
}
