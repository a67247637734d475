// The work users do with a graph window's chart, ours beside QCustomPlot 2.1 doing the same job
// in its quickest way, in one process, at 2,000, 100,000 and 1,000,000 points, 1200 x 600, at
// the device pixel ratio of the screen (run it with QT_SCALE_FACTOR=1, 1.5 and 2). Each job
// ends with the widget painted:
// - append: a real-time sample, X then Y written after the last one, the time axis widened by
//   30 s when the sample passes its end, the redraw idiom (QCustomPlot: addData, the range
//   widened in the same way, its graph's buffered layer replotted, or the whole plot when the
//   range moved);
// - open: a data set opened: the graph window's set-up (app::SetupGraph on a new chart
//   control), the X and Y arrays written whole, the first drawing (QCustomPlot: a new plot set
//   up alike, its arrays converted and set sorted, replotted);
// - zoom: a zoom into the middle tenth of the time axis, then its undo (QCustomPlot: the range
//   set and replotted, twice);
// - resize: the window 1200 x 600 and 1000 x 500 in turn;
// - cursor: cursor A moved with its label (QCustomPlot: a straight line and a text on a
//   buffered layer of their own, that layer replotted).
// One table at the end, one line a job and size: ours, QCustomPlot's (ms) and their ratio.
// Goal: every ratio at most 0.5, a cursor move at most 1.0.
// Then the memory a 1,000,000-point chart holds after a mixed hour of use (3,600 samples
// appended, with zooms, resizes and annotations between them) against its X and Y arrays.
// Goal: at most 1.5 times at ratio 1, at most 2.5 times at ratio 2.
// Run with --benchmark_repetitions=3 --benchmark_report_aggregates_only=true for medians.
#include "app/graph_files.h"
#include "bench/bench_main.h"
#include "bench/chartlib/median_times.h"
#include "bench/chartlib/redraw_data.h"
#include "chart/control/gxsgraph.h"
#include "platform/chartlib/render/chart_render.h"
#include "platform/chartlib/render/chart_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kWiden = 30.0 * kSecond;
constexpr double kUnixEpochDays = 25569.0; // QCustomPlot's date-time axis counts seconds since 1970
constexpr int kRoom = 1 << 16;             // samples a real-time chart may take after the data

std::vector<float> Levels(const redraw::Series &s)
{
    return std::vector<float>(s.ys.begin(), s.ys.end());
}

// ---- ours ------------------------------------------------------------------------------------

void Redraw(GXSGraph &chart)
{
    chart.SetGXnarg1(0);
    chart.SetGXnarg2(0);
    chart.SetGXactions(sgResetImage);
    chart.SetGXactions(sgInvalidateImage);
}

// A graph window's chart with the series, as a data set opens it; room: points more, empty.
std::unique_ptr<GXSGraph> OpenChart(const redraw::Series &s, const std::vector<float> &levels,
                                    int room = 0)
{
    auto chart = std::make_unique<GXSGraph>();
    chart->resize(redraw::kWidth, redraw::kHeight);
    chart->show();
    const auto n = int(s.xs.size());
    const double start = s.xs.front();
    app::SetupGraph(*chart, 1, n + room, start, start + (n + room / 2) * kSecond, 30.0f, 130.0f,
                    u"Time");
    const chartlib::HCHART h = chart->GethObject();
    chartlib::ChartSetProperty(h, 3013, std::span<const double>(s.xs));
    chartlib::ChartSetProperty(h, 2140, std::span<const float>(levels));
    chart->SetShowVertLineAnnotations(true);
    chart->SetVertLineAnnotation(0, s.xs[s.xs.size() / 3]);
    chart->SetVertLineAnnotationText(0, u"|t12:00:00\n71.3dB");
    Redraw(*chart);
    chart->repaint();
    return chart;
}

void BM_OursAppend(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    const std::vector<float> levels = Levels(s);
    std::unique_ptr<GXSGraph> chart = OpenChart(s, levels, kRoom);
    chart->SetManualMaxX(s.xs.back() + kWiden);
    Redraw(*chart);
    int next = int(s.xs.size());
    double t = s.xs.back();
    for (auto _ : state) {
        if (next == int(s.xs.size()) + kRoom) { // the room is full: the chart as it was opened
            state.PauseTiming();
            chart = OpenChart(s, levels, kRoom);
            chart->SetManualMaxX(s.xs.back() + kWiden);
            next = int(s.xs.size());
            t = s.xs.back();
            state.ResumeTiming();
        }
        t += kSecond;
        chart->SetXDataII(0, next, t);
        chart->SetYData(0, next, float(55 + next % 40));
        ++next;
        if (!(chart->GetManualMaxX() >= t))
            chart->SetManualMaxX(t + kWiden);
        Redraw(*chart);
        chart->repaint();
    }
}

void BM_OursOpen(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    const std::vector<float> levels = Levels(s);
    for (auto _ : state) {
        std::unique_ptr<GXSGraph> chart = OpenChart(s, levels);
        state.PauseTiming();
        chart.reset();
        state.ResumeTiming();
    }
}

void BM_OursZoom(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    std::unique_ptr<GXSGraph> chart = OpenChart(s, Levels(s));
    const chartlib::HCHART h = chart->GethObject();
    const double first = s.xs.front(), span = s.xs.back() - first;
    for (auto _ : state) {
        // As a rubber band over the middle tenth ends: the chart zooms and rebuilds its image.
        chartlib::ViewOf(h)->ZoomTo({first + 0.45 * span, first + 0.55 * span}, {30.0, 130.0});
        chartlib::ChartResetImage(h, 0, 0);
        chart->repaint();
        chart->SetGXactions(sgUndoZoom);
        Redraw(*chart);
        chart->repaint();
    }
}

void BM_OursResize(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    std::unique_ptr<GXSGraph> chart = OpenChart(s, Levels(s));
    bool small = false;
    for (auto _ : state) {
        small = !small;
        chart->resize(small ? 1000 : redraw::kWidth, small ? 500 : redraw::kHeight);
        Redraw(*chart);
        chart->repaint();
    }
}

void BM_OursCursor(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    std::unique_ptr<GXSGraph> chart = OpenChart(s, Levels(s));
    std::size_t i = 0;
    const std::size_t step = s.xs.size() / 997 + 1;
    for (auto _ : state) {
        i = (i + step) % s.xs.size();
        chart->SetVertLineAnnotation(0, s.xs[i]);
        chart->SetVertLineAnnotationText(0, u"|t12:00:00\n71.3dB");
        Redraw(*chart);
        chart->repaint();
    }
}

// ---- QCustomPlot -----------------------------------------------------------------------------

// A plot set up as the graph window's chart: title, date-time axis, dB, colours; its graph on a
// buffered layer of its own, a cursor line and its label on another.
struct Peer {
    QCustomPlot plot;
    QCPGraph *graph = nullptr;
    QCPLayer *trace = nullptr, *cursors = nullptr;
    QCPItemStraightLine *line = nullptr;
    QCPItemText *label = nullptr;

    explicit Peer(const redraw::Series &s)
    {
        plot.resize(redraw::kWidth, redraw::kHeight);
        plot.show();
        plot.setBackground(QColor(190, 190, 190));
        plot.axisRect()->setBackground(Qt::black);
        plot.plotLayout()->insertRow(0);
        plot.plotLayout()->addElement(0, 0, new QCPTextElement(&plot, QStringLiteral(" ")));
        plot.addLayer(QStringLiteral("trace"), plot.layer(QStringLiteral("main")),
                      QCustomPlot::limAbove);
        trace = plot.layer(QStringLiteral("trace"));
        trace->setMode(QCPLayer::lmBuffered);
        plot.addLayer(QStringLiteral("cursors"), trace, QCustomPlot::limAbove);
        cursors = plot.layer(QStringLiteral("cursors"));
        cursors->setMode(QCPLayer::lmBuffered);
        graph = plot.addGraph();
        graph->setLayer(trace);
        graph->setPen(QPen(QColor(255, 255, 0)));
        graph->setAdaptiveSampling(true);
        QVector<double> keys(qsizetype(s.xs.size())), values(qsizetype(s.ys.size()));
        for (std::size_t i = 0; i < s.xs.size(); ++i) {
            keys[qsizetype(i)] = (s.xs[i] - kUnixEpochDays) * 86400.0;
            values[qsizetype(i)] = double(float(s.ys[i]));
        }
        graph->setData(keys, values, true);
        plot.xAxis->setTicker(QSharedPointer<QCPAxisTickerDateTime>::create());
        plot.xAxis->setRange(keys.front(), keys.back() + 30.0);
        plot.xAxis->setLabel(QStringLiteral("Time"));
        plot.yAxis->setRange(30.0, 130.0);
        plot.yAxis->setLabel(QStringLiteral("dB"));
        line = new QCPItemStraightLine(&plot);
        line->setLayer(cursors);
        line->setPen(QPen(Qt::white));
        label = new QCPItemText(&plot);
        label->setLayer(cursors);
        label->setColor(Qt::white);
        MoveCursor(keys[keys.size() / 3]);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
    void MoveCursor(double key)
    {
        line->point1->setCoords(key, 0.0);
        line->point2->setCoords(key, 1.0);
        label->position->setCoords(key, 125.0);
        label->setText(QStringLiteral("12:00:00\n71.3dB"));
    }
};

void BM_PeerAppend(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    auto peer = std::make_unique<Peer>(s);
    double t = (s.xs.back() - kUnixEpochDays) * 86400.0;
    int added = 0;
    for (auto _ : state) {
        if (added == kRoom) {
            state.PauseTiming();
            peer = std::make_unique<Peer>(s);
            t = (s.xs.back() - kUnixEpochDays) * 86400.0;
            added = 0;
            state.ResumeTiming();
        }
        t += 1.0;
        peer->graph->addData(t, double(55 + added % 40));
        ++added;
        if (peer->plot.xAxis->range().upper < t) {
            peer->plot.xAxis->setRangeUpper(t + 30.0);
            peer->plot.replot(QCustomPlot::rpImmediateRefresh);
        } else {
            peer->trace->replot();
            peer->plot.repaint();
        }
    }
}

void BM_PeerOpen(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    for (auto _ : state) {
        auto peer = std::make_unique<Peer>(s);
        state.PauseTiming();
        peer.reset();
        state.ResumeTiming();
    }
}

void BM_PeerZoom(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    Peer peer(s);
    const QCPRange whole = peer.plot.xAxis->range();
    const double span = whole.size();
    for (auto _ : state) {
        peer.plot.xAxis->setRange(whole.lower + 0.45 * span, whole.lower + 0.55 * span);
        peer.plot.replot(QCustomPlot::rpImmediateRefresh);
        peer.plot.xAxis->setRange(whole);
        peer.plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}

void BM_PeerResize(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    Peer peer(s);
    bool small = false;
    for (auto _ : state) {
        small = !small;
        peer.plot.resize(small ? 1000 : redraw::kWidth, small ? 500 : redraw::kHeight);
        peer.plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}

void BM_PeerCursor(benchmark::State &state)
{
    const redraw::Series s = redraw::MakeSeries(int(state.range(0)));
    Peer peer(s);
    std::size_t i = 0;
    const std::size_t step = s.xs.size() / 997 + 1;
    for (auto _ : state) {
        i = (i + step) % s.xs.size();
        peer.MoveCursor((s.xs[i] - kUnixEpochDays) * 86400.0);
        peer.cursors->replot();
        peer.plot.repaint();
    }
}

constexpr int kSizes[] = {2000, 100000, 1000000};

void Sizes(benchmark::internal::Benchmark *b)
{
    b->ArgName("points")->Unit(benchmark::kMillisecond);
    for (int n : kSizes)
        b->Arg(n);
}

BENCHMARK(BM_OursAppend)->Apply(Sizes);
BENCHMARK(BM_PeerAppend)->Apply(Sizes);
BENCHMARK(BM_OursOpen)->Apply(Sizes);
BENCHMARK(BM_PeerOpen)->Apply(Sizes);
BENCHMARK(BM_OursZoom)->Apply(Sizes);
BENCHMARK(BM_PeerZoom)->Apply(Sizes);
BENCHMARK(BM_OursResize)->Apply(Sizes);
BENCHMARK(BM_PeerResize)->Apply(Sizes);
BENCHMARK(BM_OursCursor)->Apply(Sizes);
BENCHMARK(BM_PeerCursor)->Apply(Sizes);

// ---- memory ----------------------------------------------------------------------------------

// Bytes the program holds on the heap (in use, not what the allocator keeps for later).
double HeldBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

struct MemoryFigure {
    double heldMb = 0, arraysMb = 0;
};

// A 1,000,000-point chart through a mixed hour: a sample a second appended and drawn, a zoom
// and its undo every five minutes, a resize every ten, a mark every quarter of an hour; then
// what the process holds more than before the chart was made (the series it was made from
// taken out again), in use on the heap.
MemoryFigure MeasureMemory()
{
    constexpr int kPoints = 1000000, kHour = 3600;
    { // fonts, glyphs and the painter's caches come with the first chart ever drawn
        const redraw::Series warm = redraw::MakeSeries(2000);
        OpenChart(warm, Levels(warm));
    }
    const double before = HeldBytes();
    std::unique_ptr<GXSGraph> chart;
    {
        const redraw::Series s = redraw::MakeSeries(kPoints);
        chart = OpenChart(s, Levels(s), kHour);
    }
    const chartlib::HCHART h = chart->GethObject();
    chart->SetShowGraphAnnotations(true);
    double t = redraw::kT0 + (kPoints - 1) * kSecond;
    chart->SetManualMaxX(t + kWiden);
    for (int k = 0; k < kHour; ++k) {
        t += kSecond;
        chart->SetXDataII(0, kPoints + k, t);
        chart->SetYData(0, kPoints + k, float(55 + k % 40));
        if (!(chart->GetManualMaxX() >= t))
            chart->SetManualMaxX(t + kWiden);
        Redraw(*chart);
        chart->repaint();
        if (k % 300 == 150) {
            chartlib::ViewOf(h)->ZoomTo({t - 600 * kSecond, t}, {40.0, 120.0});
            chartlib::ChartResetImage(h, 0, 0);
            chart->repaint();
            chart->SetGXactions(sgUndoZoom);
            Redraw(*chart);
            chart->repaint();
        }
        if (k % 600 == 300) {
            chart->resize(k % 1200 == 300 ? 1000 : redraw::kWidth,
                          k % 1200 == 300 ? 500 : redraw::kHeight);
            Redraw(*chart);
            chart->repaint();
        }
        if (k % 900 == 450) {
            const int mark = 5 + k / 900;
            chart->SetGraphAnnotationX(mark, t);
            chart->SetGraphAnnotationY(mark, 100.0);
            chart->SetGraphAnnotationType(mark, 2);
            chart->SetGraphAnnotationText(mark, u"mark");
            Redraw(*chart);
            chart->repaint();
        }
    }
    MemoryFigure m;
    m.heldMb = (HeldBytes() - before) / (1024.0 * 1024.0);
    m.arraysMb = double(2 * (kPoints + kHour) * sizeof(double)) / (1024.0 * 1024.0);
    return m;
}

// ---- the table -------------------------------------------------------------------------------

class Table : public bench::TMedianTimes {
public:
    void Print(const MemoryFigure &m) const
    {
        const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        std::printf("\ndevice pixel ratio %.2f\njob points ours-ms qcustomplot-ms ours/qcustomplot "
                    "goal\n",
                    ratio);
        for (const char *job : {"Append", "Open", "Zoom", "Resize", "Cursor"})
            for (int n : kSizes) {
                const double ours = Time(std::string("BM_Ours") + job, n);
                const double peer = Time(std::string("BM_Peer") + job, n);
                if (ours > 0 && peer > 0)
                    std::printf("%s %d %.3f %.3f %.2f %.1f\n", job, n, ours, peer, ours / peer,
                                std::string(job) == "Cursor" ? 1.0 : 0.5);
            }
        if (m.arraysMb > 0)
            std::printf("\nmemory held by a 1000000-point chart after a mixed hour: %.1f MB, "
                        "%.2f times its X and Y arrays of %.1f MB (goal: at most %.1f)\n",
                        m.heldMb, m.heldMb / m.arraysMb, m.arraysMb, ratio > 1.0 ? 2.5 : 1.5);
    }
};

Table gTable;
MemoryFigure gMemory;

const bench::TMainHooks hooks{{
    .Before = nullptr,
    .Application =
        [](int &argc, char **argv) {
            auto app = std::make_unique<QApplication>(argc, argv);
            if (!std::getenv("NIVORA_BENCH_NO_MEMORY"))
                gMemory = MeasureMemory(); // first, on a heap no benchmark has used yet
            return std::unique_ptr<QCoreApplication>(std::move(app));
        },
    .Reporter = &gTable,
    .After = [] { gTable.Print(gMemory); },
}};

} // namespace
