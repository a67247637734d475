/*
 * Puts a resizable form inside a scroll area that sizes the form to the visible part, or to
 * LeastFormSize where that is larger, so a smaller sub-window scrolls the form instead of
 * squeezing it. The form's title, icon and modified mark are copied to the scroller, and its show
 * and hide reach the scroller through the event filter. The form is fitted again on each layout
 * request, each resize and each KeepChartHeight call. SubWindowHolding finds the sub-window
 * whether the form sits in it directly or inside a scroller.
 */
#include "platform/ui/mdi_scroller.h"

#include "platform/ui/mdi_area.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace ui {

TFormScroller::TFormScroller(QWidget *form)
{
    setFrameShape(QFrame::NoFrame);
    // Fit sets the form's size itself; a resizable widget would be stretched to the viewport
    // instead.
    setWidgetResizable(false);
    // Focus goes to the form's controls, as it did with the form alone.
    setFocusPolicy(Qt::NoFocus);
    // The scroller starts at the form's size, so the sub-window that takes it opens at that size.
    resize(form->size());
    setWindowTitle(form->windowTitle());
    setWindowIcon(form->windowIcon());
    setWindowModified(form->isWindowModified());
    setWidget(form);
    form->installEventFilter(this);
    Fit();
}

TFormScroller *TFormScroller::Of(const QMdiSubWindow *sub)
{
    return sub ? dynamic_cast<TFormScroller *>(sub->widget()) : nullptr;
}

QWidget *TFormScroller::FormOf(const QMdiSubWindow *sub)
{
    if (const TFormScroller *scroller = Of(sub))
        return scroller->widget();
    return sub ? sub->widget() : nullptr;
}

QMdiSubWindow *SubWindowHolding(const QWidget *form)
{
    if (!form)
        return nullptr;
    QWidget *parent = form->parentWidget();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parent))
        return sub->widget() == form ? sub : nullptr;
    // QScrollArea::setWidget puts the form in the viewport, so the scroller is the form's
    // grandparent.
    auto *scroller = parent ? dynamic_cast<TFormScroller *>(parent->parentWidget()) : nullptr;
    if (!scroller || scroller->widget() != form)
        return nullptr;
    return qobject_cast<QMdiSubWindow *>(scroller->parentWidget());
}

void TFormScroller::KeepChartHeight(int height)
{
    FChartHeight = height;
    Fit();
}

int TFormScroller::ChartHeight() const
{
    // Zero, or any height below kUsableChartHeight, gives kUsableChartHeight.
    return std::max(FChartHeight, kUsableChartHeight);
}

void TFormScroller::Fit()
{
    QWidget *form = widget();
    // Resizing the form can post layout requests that lead back here; FFitting stops the nested
    // call.
    if (!form || FFitting)
        return;
    FFitting = true;
    // Whether each scroll bar shows depends on the other: three rounds
    // settle it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize room = maximumViewportSize();
    bool across = false;
    bool down = false;
    QSize size;
    // For example, a tall form brings in the vertical bar in round one, which narrows the view;
    // the narrower view may then need the horizontal bar, which lowers the view height in round
    // three.
    for (int round = 0; round < 3; ++round) {
        const QSize view(room.width() - (down ? bar : 0), room.height() - (across ? bar : 0));
        const int width = std::max(view.width(), LeastFormSize(form, view.width()).width());
        size = QSize(width,
                     std::max(view.height(), LeastFormSize(form, width, ChartHeight()).height()))
                   .boundedTo(form->maximumSize());
        across = size.width() > view.width();
        down = size.height() > view.height();
    }
    if (form->size() != size)
        form->resize(size);
    FFitting = false;
}

bool TFormScroller::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *form = widget();
    if (watched == form) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
            setWindowTitle(form->windowTitle());
            break;
        case QEvent::WindowIconChange:
            setWindowIcon(form->windowIcon());
            break;
        case QEvent::ModifiedChange:
            setWindowModified(form->isWindowModified());
            break;
        case QEvent::ShowToParent:
            show();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::LayoutRequest: {
            // The scroll area handles the request first, and then the form is sized to the new
            // layout.
            const bool handled = QScrollArea::eventFilter(watched, event);
            Fit();
            return handled;
        }
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TFormScroller::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Once the window shows the kept charts whole, its charts follow its
    // height again.
    const QSize room = maximumViewportSize();
    // The kept chart height is dropped once the viewport can hold the form with its charts that
    // high.
    if (QWidget *form = widget();
        form && FChartHeight > 0 &&
        room.height() >= LeastFormSize(form, room.width(), FChartHeight).height())
        FChartHeight = 0;
    Fit();
}

void TFormScroller::closeEvent(QCloseEvent *event)
{
    QWidget *form = widget();
    // The sub-window closes only when the form agrees, since the form's closeEvent may refuse.
    event->setAccepted(!form || form->close());
}

} // namespace ui
