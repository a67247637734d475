// Window > Tile and Window > Cascade through the main window on screens of
// 1280 x 900 and 800 x 600: the front panel, the real-time graph, the LEQ
// window, a list of a text file and three graph windows (the "DataLogger"
// window and two more). Tile shows every window whole in the
// visible client area, a window too small for its form scrolling the form;
// Cascade gives every window what its form needs; neither changes the size
// of the main window or of the panel.
#include "tests/app/main_window_test.h"

#include "chart/control/gxsgraph.h"
#include "platform/ui/mdi_area.h"
#include "views/graph_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>

namespace {

class MainArrangeTest : public MainWindowTest, public ::testing::WithParamInterface<QSize> {
protected:
    MainArrangeTest()
    {
        form_ = std::make_unique<app::TfrmMain>(meter_);
        form_->resize(GetParam());
        form_->show();
        Tick(); // the meter is found
        meter_.LoadSampleContent();
        form_->MenuItem("LEQ1")->trigger();
        QCoreApplication::processEvents();
        size_ = form_->size();
        panel_ = form_->gPanel();
        panelSize_ = panel_->size();
    }
    void OpenTheOthers()
    {
        form_->MenuItem("LoadData1")->trigger();
        Write(File("a.txt"), "1\t01/06/2025\t10:00:00\t65.0\r\n2\t01/06/2025\t10:00:01\t66.0\r\n");
        ASSERT_NE(form_->OpenTextFile(File("a.txt")), nullptr);
        for (const char *caption : {"b.ghf", "c.ghf"}) {
            auto *graph = new views::TfrmGraph(*form_, views::TGraphRole::Other);
            graph->setWindowTitle(QString::fromLatin1(caption));
            form_->ShowGraphWindow(*graph);
            const rtl::TDateTime day = rtl::EncodeDate(2026, 3, 14);
            form_->SetupGraph(*graph->GXSGraph1, 1, 10, day, day + 1, 30, 130);
            graph->UpdateGraphStatistics();
            graphs_ << graph;
        }
        QCoreApplication::processEvents();
    }

    ui::TMdiArea &Area() { return *form_->MdiClient(); }
    // The forms of the windows besides the panel.
    QList<QWidget *> Others()
    {
        QList<QWidget *> forms = Area().Children();
        forms.removeAll(panel_.data());
        return forms;
    }
    QList<views::TfrmGraph *> Graphs()
    {
        QList<views::TfrmGraph *> graphs = graphs_;
        graphs << form_->gRealTimeGraph.data();
        if (form_->gLoggerGraph)
            graphs << form_->gLoggerGraph.data();
        return graphs;
    }
    std::map<views::TfrmGraph *, int> ChartHeights()
    {
        std::map<views::TfrmGraph *, int> heights;
        for (views::TfrmGraph *graph : Graphs())
            heights[graph] = graph->GXSGraph1->height();
        return heights;
    }

    // The main window and the panel as they were, the panel's top left in
    // view. The area scrolls only as far as windows reach past it: in Tile
    // only to show the rest of a panel taller than the area.
    void ExpectTheMainWindowAndThePanelKept(bool scrolls = false)
    {
        QCoreApplication::processEvents();
        EXPECT_EQ(form_->size(), size_);
        ASSERT_FALSE(panel_.isNull());
        EXPECT_EQ(panel_->size(), panelSize_);
        const QRect visible = Area().viewport()->rect();
        const QRect panel = Area().SubWindowOf(panel_)->geometry();
        EXPECT_EQ(panel.topLeft(), QPoint(0, 0));
        if (scrolls)
            return;
        EXPECT_EQ(Area().horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(Area().verticalScrollBar()->maximum(),
                  std::max(panel.bottom() - visible.bottom(), 0));
    }
    // The part of the area reached by scrolling.
    QRect Scrolled()
    {
        return QRect(QPoint(0, 0),
                     Area().viewport()->size() + QSize(Area().horizontalScrollBar()->maximum(),
                                                       Area().verticalScrollBar()->maximum()));
    }

    // After Tile: every window whole in the visible client area, beside the
    // panel and beside each other; each form laid out at least at what it
    // needs, and where that is more than its window shows, scrolled in it.
    void ExpectTiled()
    {
        ExpectTheMainWindowAndThePanelKept();
        const QRect visible = Area().viewport()->rect();
        const QRect panel = Area().SubWindowOf(panel_)->geometry();
        const QList<QWidget *> forms = Others();
        for (QWidget *form : forms) {
            SCOPED_TRACE(form->windowTitle().toStdString());
            const QMdiSubWindow *sub = Area().SubWindowOf(form);
            EXPECT_TRUE(sub->isVisible() && !sub->isMinimized() && !sub->isShaded());
            EXPECT_TRUE(visible.contains(sub->geometry()))
                << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
            EXPECT_FALSE(panel.intersects(sub->geometry()));
            for (QWidget *other : forms)
                EXPECT_TRUE(other == form ||
                            !Area().SubWindowOf(other)->geometry().intersects(sub->geometry()))
                    << other->windowTitle().toStdString();
            const QSize least = ui::LeastFormSize(form, form->width());
            EXPECT_GE(form->width(), least.width());
            EXPECT_GE(form->height(), least.height());
            // What the window does not show of its form is reached by its
            // scroll bars.
            const auto *scroller =
                qobject_cast<QScrollArea *>(form->parentWidget()->parentWidget());
            ASSERT_NE(scroller, nullptr);
            const QSize shown = scroller->viewport()->size();
            EXPECT_EQ(scroller->horizontalScrollBar()->maximum(),
                      std::max(form->width() - shown.width(), 0));
            EXPECT_EQ(scroller->verticalScrollBar()->maximum(),
                      std::max(form->height() - shown.height(), 0));
        }
    }

    // After Cascade: every window inside the area with its caption bar (on
    // the small screen in the part reached by scrolling), at least half the
    // area high, its form shown whole.
    void ExpectCascaded(bool scrolls)
    {
        ExpectTheMainWindowAndThePanelKept(scrolls);
        const QRect area = Scrolled();
        const QRect panel = Area().SubWindowOf(panel_)->geometry();
        for (QWidget *form : Others()) {
            SCOPED_TRACE(form->windowTitle().toStdString());
            const QMdiSubWindow *sub = Area().SubWindowOf(form);
            EXPECT_TRUE(area.contains(sub->geometry()));
            EXPECT_FALSE(panel.intersects(sub->geometry()));
            EXPECT_GE(sub->height(), Area().viewport()->height() / 2);
            EXPECT_EQ(form->size(), form->parentWidget()->size()) << "not scrolled";
        }
        for (views::TfrmGraph *graph : Graphs())
            EXPECT_GE(graph->GXSGraph1->height(), ui::kUsableChartHeight)
                << graph->windowTitle().toStdString();
    }

    QSize size_;
    QPointer<QWidget> panel_;
    QSize panelSize_;
    QList<views::TfrmGraph *> graphs_;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Screens, MainArrangeTest,
                         ::testing::Values(QSize(1280, 900), QSize(800, 600)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST_P(MainArrangeTest, TileGivesTheRealTimeGraphAndTheLeqWindowWhatTheyNeed)
{
    ASSERT_EQ(Others().size(), 2);
    form_->MenuItem("Tile1")->trigger();
    ExpectTiled();
    for (views::TfrmGraph *graph : Graphs())
        EXPECT_GE(graph->GXSGraph1->height(), ui::kUsableChartHeight);
}

TEST_P(MainArrangeTest, TileShowsEveryWindowWholeAndCascadeGivesEachWhatItNeeds)
{
    OpenTheOthers();
    ASSERT_EQ(Others().size(), 6);
    ASSERT_EQ(Graphs().size(), 4);

    form_->MenuItem("Tile1")->trigger();
    ExpectTiled();
    const std::map<views::TfrmGraph *, int> tiled = ChartHeights();

    form_->MenuItem("Cascade1")->trigger();
    ExpectCascaded(GetParam().height() < 900);
    const std::map<views::TfrmGraph *, int> cascaded = ChartHeights();

    form_->MenuItem("Tile1")->trigger();
    ExpectTiled();
    // Each chart as high as after Cascade, before and after it.
    for (const auto &[graph, height] : ChartHeights()) {
        SCOPED_TRACE(graph->windowTitle().toStdString());
        EXPECT_GE(height, cascaded.at(graph));
        EXPECT_GE(tiled.at(graph), cascaded.at(graph));
    }
}
