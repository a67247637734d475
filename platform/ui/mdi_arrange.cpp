// Window > Tile and Window > Cascade of the MDI client area (see mdi_area.h).
#include "platform/ui/mdi_area.h"

#include "platform/ui/mdi_scroller.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A child whose form cannot be resized keeps its size and place.
bool IsFixedSize(const QMdiSubWindow *sub)
{
    const QWidget *form = TFormScroller::FormOf(sub);
    return form && form->minimumSize() == form->maximumSize();
}

const char *const kChart = "nivoraChart";

// The least height a layout gives a widget.
int LeastHeight(const QWidget *widget)
{
    if (widget->minimumHeight() > 0)
        return widget->minimumHeight();
    return widget->sizePolicy().verticalPolicy() & QSizePolicy::ShrinkFlag
               ? std::max(widget->minimumSizeHint().height(), 0)
               : std::max(widget->sizeHint().height(), 0);
}

// The charts of a form that show.
QList<const QWidget *> ChartsOf(const QWidget *form)
{
    QList<const QWidget *> charts;
    for (const QWidget *chart : form->findChildren<QWidget *>())
        if (chart->property(kChart).toBool() && chart->isVisibleTo(form))
            charts << chart;
    return charts;
}

// The smallest size the sub-window takes: its caption bar with its buttons
// (a form that can be resized scrolls in it).
QSize MinimumOf(const QMdiSubWindow *sub)
{
    return sub->minimumSizeHint().expandedTo(sub->minimumSize());
}

// The sub-window's frame around its form: the caption bar and the borders.
QMargins FrameOf(const QMdiSubWindow *sub)
{
    return sub->contentsMargins();
}

// What the sub-window needs to show its form whole when it is width wide,
// its charts at least chartHeight high.
QSize NeededOf(const QMdiSubWindow *sub, int width, int chartHeight = kUsableChartHeight)
{
    const QWidget *form = TFormScroller::FormOf(sub);
    if (!form)
        return MinimumOf(sub);
    const QMargins frame = FrameOf(sub);
    const QSize least = LeastFormSize(form, width - frame.left() - frame.right(), chartHeight) +
                        QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    return least.expandedTo(MinimumOf(sub));
}

// The left (top) edge of a window of length size at wanted in [from, from +
// length): as near to wanted as keeps it whole, its start first.
int Within(int wanted, int size, int from, int length)
{
    return std::max(from, std::min(wanted, from + length - size));
}

void PlaceWithin(QMdiSubWindow *sub, const QRect &cell, const QRect &area)
{
    const QSize size = cell.size().expandedTo(NeededOf(sub, cell.width()));
    sub->setGeometry(Within(cell.x(), size.width(), area.x(), area.width()),
                     Within(cell.y(), size.height(), area.y(), area.height()), size.width(),
                     size.height());
}

// Whether the sub-window fits in area when it is width wide.
bool FitsIn(const QMdiSubWindow *sub, const QRect &area, int width)
{
    const QSize need = NeededOf(sub, width);
    return need.width() <= area.width() && need.height() <= area.height();
}

// The size Cascade gives count windows in area, before each grows to what
// it needs: at least half the area each way, smaller by a step for every
// window after the first.
QSize CascadeSize(const QRect &area, int count, int step)
{
    return QSize(std::max(area.width() - (count - 1) * step, area.width() / 2),
                 std::max(area.height() - (count - 1) * step, area.height() / 2));
}

// The height Cascade gives the charts of the sub-window in area: what the
// form's height there leaves them beyond its least layout (one chart takes
// what a layout gives more).
int CascadeChartHeight(const QMdiSubWindow *sub, const QSize &cascade)
{
    const QWidget *form = TFormScroller::FormOf(sub);
    const QList<const QWidget *> charts = form ? ChartsOf(form) : QList<const QWidget *>();
    if (charts.isEmpty())
        return 0;
    const QSize size = cascade.expandedTo(NeededOf(sub, cascade.width()));
    const QMargins frame = FrameOf(sub);
    const QSize formSize = size - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const int spare = formSize.height() - LeastFormSize(form, formSize.width(), 0).height();
    int least = 0;
    for (const QWidget *chart : charts)
        least = std::max(least, LeastHeight(chart));
    return std::max(least + spare / int(charts.size()), kUsableChartHeight);
}

// Lengths that share total: when all wants fit, each what it wants and the
// rest evenly or in proportion to wants; otherwise in proportion to wants,
// none below its least; the leasts when not even they fit.
QList<int> Share(int total, const QList<int> &wants, const QList<int> &leasts, bool evenly)
{
    const int count = static_cast<int>(wants.size());
    qint64 leastSum = 0;
    qint64 wantSum = 0;
    for (int i = 0; i < count; ++i) {
        leastSum += leasts[i];
        wantSum += std::max(wants[i], leasts[i]);
    }
    if (leastSum >= total)
        return leasts;
    if (evenly && wantSum <= total) {
        QList<int> lengths(count);
        const qint64 spare = total - wantSum;
        for (int i = 0; i < count; ++i)
            lengths[i] =
                std::max(wants[i], leasts[i]) + int(spare * (i + 1) / count - spare * i / count);
        return lengths;
    }
    // Those whose share would be below their least take their least, and
    // the others share the rest.
    QList<bool> atLeast(count, false);
    qint64 free = total;
    qint64 wanted = 0;
    for (bool changed = true; changed;) {
        changed = false;
        free = total;
        wanted = 0;
        for (int i = 0; i < count; ++i) {
            if (atLeast[i])
                free -= leasts[i];
            else
                wanted += std::max(wants[i], 1);
        }
        for (int i = 0; i < count; ++i)
            if (!atLeast[i] && free * std::max(wants[i], 1) / wanted < leasts[i])
                atLeast[i] = changed = true;
    }
    QList<int> lengths(count);
    qint64 before = 0;
    for (int i = 0; i < count; ++i) {
        if (atLeast[i]) {
            lengths[i] = leasts[i];
            continue;
        }
        const qint64 after = before + std::max(wants[i], 1);
        lengths[i] = int(free * after / wanted - free * before / wanted);
        before = after;
    }
    return lengths;
}

// Tiles in rows of perRow windows in their order. A row's width is shared
// by its windows' least widths (the rest evenly), and the area's height among
// the rows in proportion to what they need at those widths (their charts
// chartHeights[i] high). Every cell lies in area unless not even the
// windows' least sizes fit.
QList<QRect> TileRows(const QList<QMdiSubWindow *> &subs, const QList<int> &chartHeights,
                      const QRect &area, int perRow)
{
    const int count = static_cast<int>(subs.size());
    QList<QRect> cells(count);
    QList<int> rowWants;
    QList<int> rowLeasts;
    for (int first = 0; first < count; first += perRow) {
        const int last = std::min(first + perRow, count);
        QList<int> wants;
        QList<int> leasts;
        for (int i = first; i < last; ++i) {
            wants << NeededOf(subs[i], 0).width();
            leasts << MinimumOf(subs[i]).width();
        }
        const QList<int> widths = Share(area.width(), wants, leasts, true);
        int left = area.x();
        int want = 0;
        int least = 0;
        for (int i = first; i < last; ++i) {
            const int width = widths[i - first];
            cells[i] = QRect(left, 0, width, 0);
            want = std::max(want, NeededOf(subs[i], width, chartHeights[i]).height());
            least = std::max(least, MinimumOf(subs[i]).height());
            left += width;
        }
        rowWants << want;
        rowLeasts << least;
    }
    const QList<int> heights = Share(area.height(), rowWants, rowLeasts, false);
    int top = area.y();
    for (int first = 0, row = 0; first < count; first += perRow, ++row) {
        for (int i = first; i < std::min(first + perRow, count); ++i) {
            cells[i].setTop(top);
            cells[i].setHeight(heights[row]);
        }
        top += heights[row];
    }
    return cells;
}

// The rectangle the cells take together.
QRect Extent(const QList<QRect> &cells)
{
    QRect extent;
    for (const QRect &cell : cells)
        extent |= cell;
    return extent;
}

// The tiling of subs in area: of the row tilings with 1, 2, ... windows a
// row, one that stays in the area if any does, of those the one that shows
// most of what the windows need, and of those the one whose cells come
// nearest to the shape of 4:3.
QList<QRect> TileCells(const QList<QMdiSubWindow *> &subs, const QList<int> &chartHeights,
                       const QRect &area)
{
    QList<QRect> best;
    qint64 bestOver = -1;
    double bestHidden = 0;
    double bestShape = 0;
    for (int perRow = 1; perRow <= subs.size(); ++perRow) {
        const QList<QRect> cells = TileRows(subs, chartHeights, area, perRow);
        const QRect extent = Extent(cells);
        const qint64 over = qint64(std::max(extent.right() - area.right(), 0)) * area.height() +
                            qint64(std::max(extent.bottom() - area.bottom(), 0)) * area.width();
        double hidden = 0;
        double shape = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const QRect &cell = cells[i];
            const QSize need = NeededOf(subs[i], cell.width(), chartHeights[i]);
            hidden += 1.0 - double(std::min(cell.width(), need.width())) / need.width() *
                                std::min(cell.height(), need.height()) / need.height();
            shape += cell.isEmpty()
                         ? 1e9
                         : std::abs(std::log(cell.width() / (cell.height() * 4.0 / 3.0)));
        }
        const bool better =
            bestOver < 0 || over < bestOver ||
            (over == bestOver &&
             (hidden < bestHidden - 1e-6 || (hidden <= bestHidden + 1e-6 && shape < bestShape)));
        if (better) {
            best = cells;
            bestOver = over;
            bestHidden = hidden;
            bestShape = shape;
        }
    }
    return best;
}

} // namespace

void MarkChart(QWidget *chart)
{
    chart->setProperty(kChart, true);
}

QSize LeastFormSize(const QWidget *form, int width, int chartHeight)
{
    const QSize minimum =
        form->minimumSizeHint().expandedTo(form->minimumSize()).expandedTo(QSize(0, 0));
    int height = minimum.height();
    if (const QLayout *layout = form->layout(); layout && layout->hasHeightForWidth())
        height =
            std::max(height, layout->totalMinimumHeightForWidth(std::max(width, minimum.width())));
    for (const QWidget *chart : ChartsOf(form))
        height += std::max(chartHeight - LeastHeight(chart), 0);
    return QSize(minimum.width(), height).boundedTo(form->maximumSize());
}

QSize TMdiArea::minimumSizeHint() const
{
    return QAbstractScrollArea::minimumSizeHint();
}

QList<QMdiSubWindow *> TMdiArea::ArrangedSubWindows(QMdiArea::WindowOrder order) const
{
    const QList<QWidget *> forms = Children();
    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *sub : subWindowList(order)) {
        if (!forms.contains(TFormScroller::FormOf(sub)) || sub->isHidden() || sub->isMinimized())
            continue;
        if (sub->isMaximized())
            sub->showNormal();
        subs << sub;
    }
    return subs;
}

QRect TMdiArea::ArrangeArea(const QList<QMdiSubWindow *> &fixed,
                            const std::function<bool(const QRect &)> &overflows)
{
    // The windows are placed in the whole area, which then needs no scroll
    // bars: scrolled back first, the children move with the contents.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    QRect area(QPoint(0, 0), maximumViewportSize());
    QRect region = FreePart(area, fixed);
    // Windows that do not fit make the area scroll: then the part is what
    // the scroll bars leave.
    bool scrolls = overflows(region);
    for (const QMdiSubWindow *sub : fixed)
        scrolls |= sub->width() > area.width() || sub->height() > area.height();
    if (scrolls) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        area.adjust(0, 0, -bar, -bar);
        region = FreePart(area, fixed);
    }
    return region;
}

QRect TMdiArea::FreePart(const QRect &area, const QList<QMdiSubWindow *> &fixed)
{
    if (fixed.isEmpty())
        return area;
    QRect taken;
    for (QMdiSubWindow *sub : fixed) {
        sub->move(Within(sub->x(), sub->width(), area.x(), area.width()),
                  Within(sub->y(), sub->height(), area.y(), area.height()));
        taken |= sub->geometry();
    }
    // The largest part of the area beside the fixed windows: right of
    // them, left, below or above.
    const QRect parts[4] = {
        QRect(QPoint(taken.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(taken.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), taken.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), taken.top() - 1)),
    };
    QRect best;
    for (const QRect &part : parts) {
        const qint64 size = part.isValid() ? qint64(part.width()) * part.height() : 0;
        if (size > (best.isValid() ? qint64(best.width()) * best.height() : 0))
            best = part;
    }
    return best.isValid() ? best : area;
}

void TMdiArea::Tile()
{
    QList<QMdiSubWindow *> fixed;
    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *sub : ArrangedSubWindows(QMdiArea::CreationOrder))
        (IsFixedSize(sub) ? fixed : subs) << sub;
    const int count = static_cast<int>(subs.size());
    const int step =
        count > 0 ? style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.front()) + 4 : 0;
    // The charts as high as Cascade makes them in the same part.
    const auto chartHeightsIn = [&](const QRect &region) {
        QList<int> heights;
        for (const QMdiSubWindow *sub : subs)
            heights << CascadeChartHeight(sub, CascadeSize(region, count, step));
        return heights;
    };
    QList<int> chartHeights;
    QList<QRect> cells;
    QRect tiled;
    const QRect area = ArrangeArea(fixed, [&](const QRect &region) {
        chartHeights = chartHeightsIn(region);
        cells = TileCells(subs, chartHeights, tiled = region);
        return !subs.isEmpty() && !region.contains(Extent(cells));
    });
    if (area != tiled) { // tiled again in what the scroll bars leave
        chartHeights = chartHeightsIn(area);
        cells = TileCells(subs, chartHeights, area);
    }
    // Cells below or right of the visible part are reached by scrolling.
    for (int i = 0; i < count; ++i) {
        if (TFormScroller *scroller = TFormScroller::Of(subs[i]))
            scroller->KeepChartHeight(chartHeights[i]);
        subs[i]->setGeometry(cells[i]);
    }
}

void TMdiArea::Cascade()
{
    QList<QMdiSubWindow *> fixed;
    QList<QMdiSubWindow *> subs; // the active window last, on top
    for (QMdiSubWindow *sub : ArrangedSubWindows(QMdiArea::ActivationHistoryOrder))
        (IsFixedSize(sub) ? fixed : subs) << sub;
    if (subs.isEmpty()) {
        ArrangeArea(fixed, [](const QRect &) { return false; });
        return;
    }
    const int count = static_cast<int>(subs.size());
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.front()) + 4;
    // One size for all; the steps shrink when the windows would otherwise
    // leave the area.
    const auto sizeIn = [&](const QRect &area) { return CascadeSize(area, count, step); };
    const QRect area = ArrangeArea(fixed, [&](const QRect &region) {
        const int width = sizeIn(region).width();
        return !std::all_of(subs.begin(), subs.end(),
                            [&](const QMdiSubWindow *sub) { return FitsIn(sub, region, width); });
    });
    const QSize size = sizeIn(area);
    const int stepX = count > 1 ? std::min(step, (area.width() - size.width()) / (count - 1)) : 0;
    const int stepY = count > 1 ? std::min(step, (area.height() - size.height()) / (count - 1)) : 0;
    for (int i = 0; i < count; ++i) {
        if (TFormScroller *scroller = TFormScroller::Of(subs[i]))
            scroller->KeepChartHeight(0);
        PlaceWithin(subs[i], QRect(area.topLeft() + QPoint(i * stepX, i * stepY), size), area);
        subs[i]->raise();
    }
}

} // namespace ui
