// The direct drawing of the screen image against QPainter's raster engine: thin smoothed lines
// and filled bars give the same pixels, the pixels a line leaves out under a bar are the ones
// the bar covers, and the record of what was drawn holds every pixel that changed.
#include "platform/chartlib/render/chart_raster.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

using namespace chartlib::raster;

namespace {

constexpr int kWidth = 400, kHeight = 300;
const QRect kClips[] = {QRect(30, 20, 340, 250), QRect(0, 0, kWidth, kHeight),
                        QRect(150, 120, 7, 9)};

QImage Blank()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(QColor(20, 30, 40));
    return img;
}

// A line of the kinds a trace gives: noisy or steady steps to the right (sometimes back),
// vertical pairs at a column's centre, repeated points, whole-pixel points, points far
// outside the image, and now and then one that ends where it starts.
QPolygonF RandomLine(std::mt19937 &rng, int trial)
{
    const int n = 2 + int(rng() % (trial % 5 == 0 ? 5 : 800));
    std::normal_distribution<double> step(0.0, trial % 3 == 0 ? 25.0 : 3.0);
    std::uniform_real_distribution<double> ahead(0.0, trial % 2 ? 2.0 : 0.6);
    QPolygonF line;
    double x = 10 + ahead(rng) * 10, y = kHeight / 2.0;
    for (int i = 0; i < n; ++i) {
        switch (rng() % 40) {
        case 0:
            line << QPointF(rng() % 2 ? 1e6 : -1e6, y);
            break;
        case 1:
            line << QPointF(x, rng() % 2 ? 1e6 : -1e6);
            break;
        case 2:
            if (!line.isEmpty())
                line << line.back();
            break;
        case 3:
            line << QPointF(std::floor(x) + 0.5, y) << QPointF(std::floor(x) + 0.5, y + step(rng));
            break;
        case 4:
            line << QPointF(std::round(x), std::round(y));
            break;
        default:
            line << QPointF(x, y);
        }
        x += ahead(rng) - (trial % 7 == 0 ? 0.5 : 0.0);
        y = std::clamp(y + step(rng), -30.0, kHeight + 30.0);
    }
    if (trial % 11 == 0)
        line << line.front();
    return line;
}

} // namespace

// Thin smoothed lines, alone and with bars filled after them (the line left out where the bars
// cover it), in three clips: QPainter's pixels, and every pixel that changed lies in the rows
// recorded for its column.
TEST(RasterDrawing, LinesAndBarsHaveQPaintersPixelsAndEveryChangeIsRecorded)
{
    std::mt19937 rng(11);
    for (int trial = 0; trial < 250; ++trial) {
        const QPolygonF line = RandomLine(rng, trial);
        std::vector<QRect> bars;
        for (int k = 0; trial >= 150 && k < 60; ++k)
            bars.emplace_back(int(rng() % kWidth) - 2, int(rng() % kHeight) - 2, 1 + int(rng() % 2),
                              1 + int(rng() % 60));
        const QColor color(int(rng() % 256), int(rng() % 256), int(rng() % 256));
        const QRect clip = kClips[trial % 3];
        const QImage before = Blank();
        QImage painted = before, ours = before;
        {
            QPainter p(&painted);
            p.setClipRect(clip);
            QPen pen(color, 1.0);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawPolyline(line);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            if (!bars.empty())
                p.drawRects(bars.data(), int(bars.size()));
        }
        ColumnSpans cover, drawn;
        cover.Reset(clip.left(), clip.width());
        drawn.Reset(clip.left(), clip.width());
        for (const QRect &b : bars) {
            const QRect c = b & clip;
            for (int x = c.left(); x <= c.right(); ++x)
                cover.Cover(x, c.top(), c.bottom());
        }
        const Target t{reinterpret_cast<std::uint32_t *>(ours.bits()), ours.bytesPerLine() / 4,
                       ours.width(), ours.height(), clip};
        AntialiasedPolyline(t, std::span(line.constData(), line.size()), color.rgb() & 0xFFFFFF,
                            bars.empty() ? nullptr : &cover, drawn);
        FillRects(t, bars, color.rgb() & 0xFFFFFF, drawn);
        EXPECT_EQ(ours, painted) << trial;
        int missed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                missed += before.pixel(x, y) != ours.pixel(x, y) &&
                          (x < drawn.Left() || x >= drawn.Left() + drawn.Width() ||
                           !drawn.Contains(x, y));
        EXPECT_EQ(missed, 0) << trial;
    }
}

TEST(RasterDrawing, SavedPixelsComeBackAsTheyWereAlsoWhereTheyOverlap)
{
    const QImage before = Blank();
    QImage img = before;
    SavedPixels saved;
    saved.Save(img, QRect(10, 10, 50, 40));
    img.fill(Qt::red); // drawn over the first
    saved.Save(img, QRect(30, 30, 50, 40));
    saved.Save(img, QRect(-5, 280, 30, 40)); // held to the image
    img.fill(Qt::green);
    saved.Restore(img);
    for (const QPoint p : {QPoint(12, 12), QPoint(40, 35)})
        EXPECT_EQ(img.pixel(p), before.pixel(p)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(70, 60), QPoint(0, 299)}) // saved when it was red
        EXPECT_EQ(img.pixel(p), QColor(Qt::red).rgb()) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixel(200, 200), QColor(Qt::green).rgb());
}

namespace {

// Traces of the kinds a chart gives: a line through noisy points in pieces, with bars.
Trace RandomTrace(std::mt19937 &rng, int trial, QRgb rgb)
{
    Trace t;
    const QPolygonF line = RandomLine(rng, trial);
    t.line.assign(line.begin(), line.end());
    t.pieces = {0};
    for (std::size_t i = 2; i + 2 < t.line.size(); ++i)
        if (rng() % 300 == 0)
            t.pieces.push_back(i);
    t.pieces.push_back(t.line.size());
    for (std::size_t i = 0; i < t.line.size(); i += 1 + rng() % 4) {
        const QPointF &p = t.line[i];
        if (std::abs(p.x()) < 1e5 && std::abs(p.y()) < 1e5)
            t.bars.emplace_back(int(std::floor(p.x())), int(p.y()), 1, 1 + int(rng() % 30));
    }
    t.rgb = rgb & 0xFFFFFFu;
    t.direct = true;
    // Every third a thin line; else stroked as a screen at 1.5 or 2 device pixels per chart
    // pixel strokes it, thick, see-through, dashed.
    switch (trial % 6) {
    case 1:
        t.width = 2.0;
        break;
    case 2:
        t.width = 1.5;
        t.alpha = 128;
        break;
    case 4:
        t.width = 4.5;
        t.dashes = {4.0, 2.0, 1.0, 2.0};
        break;
    case 5:
        t.width = 1.0;
        t.alpha = 200;
        t.dashes = {1.0, 2.0};
        break;
    default:
        break;
    }
    return t;
}

// The trace changed as a written value changes it: a point moved (or one added or taken out,
// or all alike) somewhere, its bar with it.
Trace Changed(const Trace &before, std::mt19937 &rng, int trial)
{
    Trace t = before;
    if (t.line.empty())
        return t;
    const std::size_t at = trial % 4 == 0   ? 0
                           : trial % 4 == 1 ? t.line.size() - 1
                                            : rng() % t.line.size();
    switch (trial % 5) {
    case 0:
        t.line[at].ry() += 40.0 - double(rng() % 80);
        break;
    case 1:
        t.line[at].rx() += 0.7;
        break;
    case 2: // a point more: the breaks after it move on
        t.line.insert(t.line.begin() + std::ptrdiff_t(at), t.line[at] + QPointF(0.3, 9.0));
        for (std::size_t &b : t.pieces)
            b += b > at ? 1 : 0;
        break;
    case 3:
        break; // the same value written again
    default:
        if (!t.bars.empty())
            t.bars[rng() % t.bars.size()].setHeight(1 + int(rng() % 50));
        t.line[at].ry() -= 7.0;
    }
    return t;
}

void Draw(QImage &img, const QRect &clip, const std::vector<Trace> &traces, ColumnSpans &drawn)
{
    const Target t{reinterpret_cast<std::uint32_t *>(img.bits()), img.bytesPerLine() / 4,
                   img.width(), img.height(), clip};
    ColumnSpans cover;
    for (const Trace &trace : traces)
        DrawTrace(t, trace, cover, drawn);
}

} // namespace

// A trace drawn again after a change (a point moved, added, the same again, a bar changed, at
// the start, the end or anywhere, two subsets over each other; thin, thick, see-through and
// dashed lines): drawing only the columns that
// ChangedColumns names over the kept background gives the pixels of the new traces drawn
// whole; where it gives no answer the traces could not be compared so.
TEST(RasterDrawing, OnlyTheChangedColumnsOfATraceNeedDrawingAgain)
{
    std::mt19937 rng(12);
    int partial = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const QRect clip = kClips[trial % 2];
        std::vector<Trace> before = {RandomTrace(rng, trial, qRgb(255, 255, 0)),
                                     RandomTrace(rng, trial + 1, qRgb(255, 0, 0))};
        std::vector<Trace> now = before;
        now[trial % 2] = Changed(before[trial % 2], rng, trial);
        QImage whole = Blank();
        ColumnSpans unused;
        unused.Reset(clip.left(), clip.width());
        Draw(whole, clip, now, unused);

        PlotCanvas canvas;
        QImage img = Blank();
        canvas.Begin(img, clip);
        canvas.SaveBackground({1.0});
        Draw(img, clip, before, canvas.drawn);
        const std::optional<Columns> changed = ChangedColumns(before, now, clip);
        if (!changed)
            continue;
        ++partial;
        if (trial % 5 == 3) {
            EXPECT_TRUE(changed->Empty()) << trial;
        }
        if (!changed->Empty())
            canvas.RedrawColumns(*changed, now);
        EXPECT_EQ(img, whole) << trial;
    }
    EXPECT_GT(partial, 200);

    // Traces that cannot be compared column by column.
    std::vector<Trace> a = {RandomTrace(rng, 1, qRgb(0, 255, 0))}, b = a;
    b[0].rgb = 0xFF;
    EXPECT_FALSE(ChangedColumns(a, b, kClips[0])) << "another colour";
    b = a;
    b[0].width += 1.0;
    EXPECT_FALSE(ChangedColumns(a, b, kClips[0])) << "another width";
    b = a;
    b[0].direct = false;
    EXPECT_FALSE(ChangedColumns(a, b, kClips[0])) << "not drawn straight";
    b = a;
    b.push_back(a[0]);
    EXPECT_FALSE(ChangedColumns(a, b, kClips[0])) << "a subset more";
    b = a;
    b[0].pieces.insert(b[0].pieces.begin() + 1, b[0].line.size() / 2);
    EXPECT_FALSE(ChangedColumns(a, b, kClips[0])) << "a break more";
    b = a;
    b[0].line.back() = b[0].line[b[0].pieces[b[0].pieces.size() - 2]];
    EXPECT_FALSE(ChangedColumns(a, b, kClips[0])) << "the line closes";
}

// A background noted at a whole drawing is painted only when it is first needed, into pixels
// that start a whole number of periods from the image's corner: put back, it has the pixels
// that were drawn there, at any place of the plot; noted again from the same values it is
// kept as painted, from others it waits to be painted again.
TEST(RasterDrawing, ANotedBackgroundIsPaintedWhenFirstNeeded)
{
    // A pattern that depends on where each device pixel lies in the image.
    auto pattern = [](int x, int y, int salt) {
        return 0xFF000000u | std::uint32_t((x * 7 + y * 13 + salt * 101) & 0xFFFFFF);
    };
    for (const QRect &clip : {kClips[0], QRect(31, 22, 200, 101), kClips[1]})
        for (const int period : {1, 3}) {
            QImage img = Blank();
            PlotCanvas canvas;
            canvas.Begin(img, clip);
            canvas.NoteBackground({1.0});
            EXPECT_TRUE(canvas.BackgroundPending());
            int painted = 0;
            auto paint = [&](int salt) {
                return [&, salt](QImage &store, QPoint origin) {
                    ++painted;
                    EXPECT_EQ(origin.x() % period, 0);
                    EXPECT_EQ(origin.y() % period, 0);
                    EXPECT_LE(origin.x(), clip.left());
                    EXPECT_LE(origin.y(), clip.top());
                    for (int y = 0; y < store.height(); ++y)
                        for (int x = 0; x < store.width(); ++x)
                            store.setPixel(x, y, pattern(origin.x() + x, origin.y() + y, salt));
                };
            };
            canvas.PaintBackground(period, paint(0));
            EXPECT_FALSE(canvas.BackgroundPending());
            canvas.PaintBackground(period, paint(0)); // painted already
            canvas.NoteBackground({1.0});
            EXPECT_FALSE(canvas.BackgroundPending()) << "the same values";
            EXPECT_EQ(painted, 1);
            canvas.RestoreBackground(canvas.drawn, true);
            QImage expected = Blank();
            for (int y = clip.top(); y <= clip.bottom(); ++y)
                for (int x = clip.left(); x <= clip.right(); ++x)
                    expected.setPixel(x, y, pattern(x, y, 0));
            EXPECT_EQ(img, expected) << clip.x() << " " << period;

            canvas.NoteBackground({2.0});
            EXPECT_TRUE(canvas.BackgroundPending()) << "other values";
            EXPECT_EQ(canvas.BackgroundFrom(), std::vector<double>{2.0});
            canvas.PaintBackground(period, paint(1));
            canvas.RedrawColumns({clip.left() + 2, clip.left() + 4}, {});
            for (int y = clip.top(); y <= clip.bottom(); ++y)
                for (int x = clip.left() + 2; x <= clip.left() + 4; ++x)
                    expected.setPixel(x, y, pattern(x, y, 1));
            EXPECT_EQ(img, expected) << clip.x() << " " << period;
        }
}

namespace {

// A stroked trace of one piece drawn into a blank image within clip.
QImage Stroked(const Trace &trace, const QRect &clip, ColumnSpans &drawn)
{
    QImage img = Blank();
    drawn.Reset(clip.left(), clip.width());
    const Target t{reinterpret_cast<std::uint32_t *>(img.bits()), img.bytesPerLine() / 4,
                   img.width(), img.height(), clip};
    StrokeTrace(t, trace, drawn);
    return img;
}

// The ink of an image over the blank one: the sum of its channels' differences.
double Ink(const QImage &img)
{
    const QImage blank = Blank();
    double ink = 0.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb a = img.pixel(x, y), b = blank.pixel(x, y);
            ink += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        }
    return ink;
}

} // namespace

// Stroked lines (thick, see-through, dashed, any width a screen or a printed page gives): inside
// a narrower clip the pixels of the whole trace, every pixel that changed recorded, about the
// ink of QPainter's wide antialiased pen, each pixel blended once where the line crosses itself,
// lines to points as far as a double goes drawn without fault, and a line two pixels wide on a
// pixel edge two crisp rows.
// A dense opaque trace (a bar per column, the line through each column's first and last
// points, as a screen at 1.5 or 2 device pixels per chart pixel strokes it): the line's
// pixels beside the bars are those of the line stroked alone, and the bars lie over it.
TEST(RasterDrawing, ADenseLineStrokedWithItsBarsIsTheLineUnderTheBars)
{
    std::mt19937 rng(31);
    for (int trial = 0; trial < 24; ++trial) {
        const QRect clip = kClips[trial % 3];
        Trace t;
        t.rgb = 0xFFFF00u;
        t.direct = true;
        t.width = trial % 4 == 0 ? 1.5 : trial % 4 == 1 ? 2.0 : trial % 4 == 2 ? 3.0 : 1.0;
        const int barWidth = trial % 2 ? 2 : 1;
        int level = kHeight / 2;
        for (int x = 0; x < kWidth; x += barWidth) {
            level = std::clamp(level + int(rng() % 41) - 20, 0, kHeight - 1);
            const int lo = std::max(0, level - int(rng() % 60)), hi = level;
            const auto first = double(lo + int(rng() % (hi - lo + 1)));
            const auto last = double(lo + int(rng() % (hi - lo + 1)));
            t.line.emplace_back(x + 0.25, first);
            t.line.emplace_back(x + 0.75, last);
            if (hi > lo)
                t.bars.emplace_back(x, lo, barWidth, hi - lo + 1);
        }
        t.pieces = {0, t.line.size()};

        ColumnSpans drawn;
        const QImage withBars = Stroked(t, clip, drawn);
        Trace alone = t;
        alone.bars.clear();
        QImage expected = Stroked(alone, clip, drawn);
        const Target target{reinterpret_cast<std::uint32_t *>(expected.bits()),
                            expected.bytesPerLine() / 4, expected.width(), expected.height(), clip};
        FillRects(target, t.bars, t.rgb, drawn);
        EXPECT_EQ(withBars, expected) << trial;
    }
}

TEST(RasterDrawing, StrokedLinesAreTheSameInAnyClipAndLookLikeQPaintersWidePen)
{
    std::mt19937 rng(13);
    const double widths[] = {1.0, 1.5, 2.0, 3.0, 4.5, 6.0};
    for (int trial = 0; trial < 60; ++trial) {
        Trace trace = RandomTrace(rng, trial * 6 + 3, qRgb(200, 220, 40)); // a solid line
        trace.bars.clear();
        trace.width = widths[trial % 6];
        trace.alpha = trial % 4 == 1 ? 100 : 255;
        if (trial % 5 == 2)
            trace.dashes = {4.0, 2.0};
        ColumnSpans drawn, unused;
        const QImage whole = Stroked(trace, kClips[1], unused);
        for (const QRect &clip : {kClips[0], kClips[2]}) {
            const QImage part = Stroked(trace, clip, drawn);
            const QImage before = Blank();
            int other = 0, missed = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const bool inside = clip.contains(x, y);
                    other += part.pixel(x, y) != (inside ? whole : before).pixel(x, y);
                    missed += part.pixel(x, y) != before.pixel(x, y) && !drawn.Contains(x, y);
                }
            EXPECT_EQ(other, 0) << trial;
            EXPECT_EQ(missed, 0) << trial;
        }
        if (!trace.dashes.empty() || trace.alpha != 255)
            continue;
        // Steady lines well inside the image: about the ink of QPainter's pen of that width.
        std::vector<QPointF> line;
        for (int i = 0; i < 40; ++i)
            line.emplace_back(20 + i * 9.0, 150 + 60 * std::sin(i * 0.7 + trial));
        trace.line = line;
        trace.pieces = {0, line.size()};
        QImage painted = Blank();
        {
            QPainter p(&painted);
            QPen pen(QColor(200, 220, 40), trace.width);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.drawPolyline(line.data(), int(line.size()));
        }
        const double ours = Ink(Stroked(trace, kClips[1], unused)), theirs = Ink(painted);
        EXPECT_NEAR(ours / theirs, 1.0, 0.1) << trace.width;
    }

    // A see-through line over itself: where it crosses, no darker than along it.
    Trace cross;
    cross.line = {QPointF(100, 100), QPointF(200, 200), QPointF(200, 100), QPointF(100, 200)};
    cross.pieces = {0, 4};
    cross.width = 3.0;
    cross.alpha = 128;
    cross.rgb = 0xFFFFFF;
    ColumnSpans drawn;
    const QImage img = Stroked(cross, kClips[1], drawn);
    EXPECT_EQ(img.pixel(150, 150), img.pixel(125, 125));
    EXPECT_NE(img.pixel(150, 150), Blank().pixel(150, 150));

    // Lines to points as far as a double goes, dashed and see-through: drawn, and the same in
    // a narrower clip.
    Trace far;
    far.line = {QPointF(50, 50), QPointF(60, 1e300), QPointF(70, -1e300), QPointF(-1e300, 80),
                QPointF(300, 60)};
    far.pieces = {0, far.line.size()};
    far.width = 3.0;
    far.alpha = 128;
    far.dashes = {4.0, 2.0};
    far.rgb = 0x00FF00;
    ColumnSpans unused;
    const QImage farWhole = Stroked(far, kClips[1], unused);
    const QImage farPart = Stroked(far, kClips[2], drawn);
    EXPECT_NE(farWhole, Blank());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(farPart.pixel(x, y),
                      (kClips[2].contains(x, y) ? farWhole : Blank()).pixel(x, y))
                << x << "," << y;

    // Two device pixels wide, on the edge between rows 50 and 51: rows 49 and 50 of the colour
    // only.
    Trace flat;
    flat.line = {QPointF(20.5, 50.0), QPointF(300.5, 50.0)};
    flat.pieces = {0, 2};
    flat.width = 2.0;
    flat.rgb = 0xFF0000;
    const QImage crisp = Stroked(flat, kClips[1], drawn);
    for (int y = 46; y < 54; ++y)
        EXPECT_EQ(crisp.pixel(150, y), y == 49 || y == 50 ? qRgb(255, 0, 0) : Blank().pixel(0, 0))
            << y;
}
