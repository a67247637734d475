#include "platform/ui/message_later.h"

#include "platform/ui/ui_services.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <deque>

namespace ui {

namespace {

// How long a held message waits before it is tried again.
constexpr int kHeldRetryMs = 50;

struct TLaterMessage {
    bool Exception = false;
    QString Text;
};

std::deque<TLaterMessage> gQueue;
std::function<bool()> gHold;
bool gScheduled = false; // a try to show the next message is queued
bool gShowing = false;   // a queued message's box is open
int gTickDepth = 0;

bool Held()
{
    return gTickDepth > 0 || (gHold && gHold());
}

void Schedule(int ms);

// Shows the next message unless one is open or they are held; true when
// one was shown.
bool ShowNext()
{
    if (gShowing || gQueue.empty())
        return false;
    if (Held()) {
        Schedule(kHeldRetryMs);
        return false;
    }
    const TLaterMessage message = gQueue.front();
    gQueue.pop_front();
    gShowing = true;
    try {
        if (message.Exception)
            Services().ShowException(message.Text);
        else
            Services().ShowMessage(message.Text);
    } catch (...) {
        std::fprintf(stderr, "%s\n", message.Text.toLocal8Bit().constData());
    }
    gShowing = false;
    return true;
}

void Scheduled()
{
    gScheduled = false;
    if (ShowNext() && !gQueue.empty())
        Schedule(0);
}

void Schedule(int ms)
{
    if (gScheduled)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // no event loop to show them from: ShowLaterMessagesNow does
    gScheduled = true;
    QTimer::singleShot(ms, app, &Scheduled);
}

void Queue(bool exception, const QString &text)
{
    gQueue.push_back({exception, text});
    Schedule(0);
}

} // namespace

void ShowMessageLater(const QString &text)
{
    Queue(false, text);
}

void ShowExceptionLater(const QString &message)
{
    Queue(true, message);
}

void SetMessageHold(std::function<bool()> hold)
{
    gHold = std::move(hold);
}

void ShowMessageWhenFree(const QString &text)
{
    if (Held() || !gQueue.empty())
        ShowMessageLater(text); // after those queued before it
    else
        Services().ShowMessage(text);
}

int LaterMessageCount()
{
    return static_cast<int>(gQueue.size());
}

void ShowLaterMessagesNow()
{
    while (ShowNext()) {
    }
}

void DropLaterMessages()
{
    gQueue.clear();
}

TTickScope::TTickScope()
{
    ++gTickDepth;
}

TTickScope::~TTickScope()
{
    --gTickDepth;
}

bool TTickScope::Active()
{
    return gTickDepth > 0;
}

} // namespace ui
