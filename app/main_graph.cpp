// The main window's graph windows: chart set-up, the real-time window, and
// what a graph window asks of the main window (its save: main_files.cpp).
#include "app/graph_files.h"
#include "app/main_form.h"

#include "chart/control/gxsgraph.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/app_application.h"
#include "platform/ui/folders.h"
#include "platform/ui/mdi_area.h"
#include "platform/ui/ui_services.h"
#include "views/graph_window.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace app {

// ---- chart set-up -------------------------------------------------------------------------------

void TfrmMain::SetupGraph(GXSGraph &chart, int subsets, int points, rtl::TDateTime minimumX,
                          rtl::TDateTime maximumX, float minimumY, float maximumY)
{
    // Passes the translated text of IDS_26 as the last argument; the other arguments go through
    // unchanged.
    app::SetupGraph(chart, subsets, points, minimumX, maximumX, minimumY, maximumY,
                    Text("IDS_26").toStdU16String());
}

// ---- the real-time window --------------------------------------------------------------------

void TfrmMain::CreateRealTimeGraph()
{
    // The window is recorded in gRealTimeGraph before it is shown, so GraphClosed can tell it is
    // the current real-time window; the menu item is ticked to match.
    auto *graph = new views::TfrmGraph(*this, views::TGraphRole::RealTime);
    gRealTimeGraph = graph;
    graph->setWindowTitle(QString::fromLatin1(views::TfrmGraph::kRealTimeCaption));
    MenuItem("RealTimeGraph1")->setChecked(true);
    ShowGraphWindow(*graph);
    // Keeps the horizontal position the window was given but moves it to the top edge; this is
    // skipped when the area has no sub-window for it.
    if (QMdiSubWindow *sub = FMdiClient->SubWindowOf(graph))
        sub->move(sub->x(), 0);
    graph->tbntSep3->show();
    graph->tbntClr->show();

    // The time axis covers 2000 samples at the configured rate.
    const rtl::TDateTime now = rtl::GetClock().Now();
    // TDateTime counts days, so the span is the sample count times seconds per sample, divided by
    // SecsPerDay: at 0.5 s per sample, 2000 × 0.5 = 1000 s, about 0.0116 days. The level axis runs
    // from 30 to 130.
    SetupGraph(*graph->GXSGraph1, 1, 2000, now, now + gRealTimeRate * 2000 / rtl::SecsPerDay, 30.0f,
               130.0f);
    graph->GXSGraph1->SetYAxisLabel(u"dB");
    graph->GXSGraph1->SetNoRandomPointsToExport(true);
    graph->GXSGraph1->SetFocalRect(false);
    graph->GXSGraph1->SetAllowBar(false);
    graph->SetSamplingRateList();
    graph->SelectSamplingRate(gRealTimeRate);
    graph->UpdateGraphStatistics();
}

// Puts the window right of the front panel, or at the left edge when there is none. Its height is
// the main window's less Panel1, the status bar and 40 pixels, capped by the client area: a
// 700-high window with a 30 Panel1 and a 20 status bar gives 610. Width and height are each at
// least 200.
void TfrmMain::PlaceRealTimeGraph()
{
    if (!gRealTimeGraph)
        return;
    const QMdiSubWindow *panel = FPanel ? FMdiClient->SubWindowOf(FPanel) : nullptr;
    const int left = panel ? panel->width() : 0;
    const int height = this->height() - Panel1->height() - StatusBar1->height() - 40;
    FMdiClient->SetChildGeometry(gRealTimeGraph,
                                 QRect(left, 0, std::max(200, width() - left - 5),
                                       std::max(200, std::min(height, FMdiClient->height()))));
    FMdiClient->Activate(gRealTimeGraph);
    gRealTimeGraph->setFocus();
}

void TfrmMain::PlaceGraphAtTopLeft(views::TfrmGraph &graph)
{
    FMdiClient->SetChildGeometry(
        &graph, QRect(0, 0, std::min(width(), FMdiClient->width()),
                      std::min(centralWidget()->height() - 40, FMdiClient->height())));
}

// A second click brings the existing window back instead of making another.
void TfrmMain::RealTimeGraph1Click()
{
    if (gRealTimeGraph) {
        FMdiClient->Restore(gRealTimeGraph);
        return;
    }
    CreateRealTimeGraph();
    PlaceRealTimeGraph();
}

// ---- what the graph windows ask --------------------------------------------------------------

void TfrmMain::ShowGraphWindow(views::TfrmGraph &graph)
{
    FMdiClient->AddChild(&graph);
}

// Output to graph works on a list window's rows, so it is turned off while a graph is active.
void TfrmMain::GraphActivated(views::TfrmGraph &)
{
    Control<QToolButton>("btnOutputToGraph")->setEnabled(false);
}

// Only the window still recorded as current clears its pointer. For the real-time role, closing
// also stops the sampling timer, enables Run only while connected, disables Stop, sets the main
// timer back to 500 ms and resets the count. The menu is left alone while the main window is being
// destroyed.
void TfrmMain::GraphClosed(views::TfrmGraph &graph)
{
    FGraphSaves.erase(&graph);
    switch (graph.Role()) {
    case views::TGraphRole::DataLogger:
        if (gLoggerGraph == &graph)
            gLoggerGraph = nullptr;
        break;
    case views::TGraphRole::RealTime:
        if (gRealTimeGraph != &graph)
            break;
        // Closing the real-time window ends a run completely.
        gRealTimeGraph = nullptr;
        if (!FDestroying)
            MenuItem("RealTimeGraph1")->setChecked(false);
        RealTime_Timer->stop();
        gRealTimeRunning = false;
        SetCommandEnabled(meter::TMeterCommand::btnRun, FTimerLogic.gConnected);
        SetCommandEnabled(meter::TMeterCommand::Run1, FTimerLogic.gConnected);
        SetCommandEnabled(meter::TMeterCommand::btnStop, false);
        SetCommandEnabled(meter::TMeterCommand::Stop1, false);
        MainTimer->setInterval(500);
        gRealTimeCount = 0;
        break;
    default:
        break;
    }
}

// Clearing restarts the sample count from zero and keeps the menu item ticked.
void TfrmMain::RealTimeGraphCleared(views::TfrmGraph &)
{
    MenuItem("RealTimeGraph1")->setChecked(true);
    gRealTimeCount = 0;
}

} // namespace app
