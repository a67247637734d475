// Messages that must not wait for the user where they arise.
//
// Nothing that runs in a timer tick of a running measurement (the LEQ tick,
// the real-time tick, the status poll) or in a link operation may wait for
// the user: Qt fires no timer again while its own slot runs, so a box opened
// in a tick stops that timer until the box is closed, and a box opened in a
// link operation keeps the link, and with it the status poll, from
// everybody. Such places queue their message here; it is shown from the
// event loop once the handler has returned, and the timers run under it.
//
// The queued messages keep their order and come one at a time. While the
// hold says so (the program installs one: a link operation runs) they wait,
// so that none opens in the middle of an operation that lets window messages
// run. Messages still queued when the UI services change are dropped.
//
//     ui::ShowMessageLater(text);             // in a tick, or a link operation
//     connect(timer, &QTimer::timeout, this, ui::TickSlot(this, &T::TimerTimer));
#pragma once

#include <QString>

#include <functional>

namespace ui {

// Queues a message box (ShowMessage) to be shown from the event loop.
void ShowMessageLater(const QString &text);
// Shows a message box now, or queues it while messages are held back (a link
// operation runs, or a tick): for messages that may come either way.
void ShowMessageWhenFree(const QString &text);
// Queues the exception display (ShowException) of message.
void ShowExceptionLater(const QString &message);
// What holds the queued messages back while it returns true; nullptr: nothing.
void SetMessageHold(std::function<bool()> hold);
// Messages queued and not shown yet.
int LaterMessageCount();
// Shows the queued messages now, in order, unless they are held back (tests,
// and the end of the program).
void ShowLaterMessagesNow();
// Forgets the queued messages (the UI services changed).
void DropLaterMessages();

// Marks a timer tick for its lifetime: the messages queued meanwhile wait
// for its end, and an exception that a guarded handler catches in it is shown
// after it (ShowExceptionLater), not in a box that would stop its timer.
class TTickScope {
public:
    TTickScope();
    ~TTickScope();
    TTickScope(const TTickScope &) = delete;
    TTickScope &operator=(const TTickScope &) = delete;

    // True inside a tick.
    static bool Active();
};

} // namespace ui
