// Tile and Cascade of the MDI client area in what the main window's own
// windows do not bring about (the app's arrange test takes those): a form
// larger than the area, more windows than the area holds, the fixed-size
// child partly out of view, minimised and maximised windows, the order of
// the cascade.
#include "platform/ui/mdi_area.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

using namespace ui;

namespace {

// The area in a window of its own, as the main window holds it.
struct Host {
    Host()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        area = new TMdiArea(&window);
        layout->addWidget(area);
        window.resize(1000, 700);
        window.show();
    }
    QMdiSubWindow *Add(const QString &caption, QSize size, QSize minimum = QSize())
    {
        auto *form = new QWidget;
        form->setWindowTitle(caption);
        form->resize(size);
        if (minimum.isValid())
            form->setMinimumSize(minimum);
        return area->AddChild(form);
    }
    QRect Visible() const { return area->viewport()->rect(); }

    QWidget window;
    TMdiArea *area = nullptr;
};

const std::pair<const char *, void (TMdiArea::*)()> kArrangements[] = {
    {"Tile", &TMdiArea::Tile}, {"Cascade", &TMdiArea::Cascade}};

} // namespace

TEST(MdiArrange, AFormLargerThanItsTileScrollsInItsWindowInCascadeTheAreaScrolls)
{
    Host host;
    QMdiSubWindow *big = host.Add("Big", QSize(400, 300), QSize(1600, 1200));
    QMdiSubWindow *small = host.Add("Small", QSize(200, 150));
    EXPECT_LT(host.window.minimumSizeHint().width(), 1000);

    host.area->Tile();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.window.size(), QSize(1000, 700));
    EXPECT_EQ(host.area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(host.area->verticalScrollBar()->maximum(), 0);
    for (QMdiSubWindow *sub : {big, small})
        EXPECT_TRUE(host.Visible().contains(sub->geometry())) << sub->windowTitle().toStdString();
    // The big form keeps its size; its window's scroll bars reach all of it.
    const QWidget *form = host.area->Children().front();
    EXPECT_EQ(form->size(), QSize(1600, 1200));
    const auto *scroller = qobject_cast<QScrollArea *>(big->widget());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 1600 - scroller->viewport()->width());
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 1200 - scroller->viewport()->height());

    // Cascade gives the big one what it needs: the area scrolls, and the
    // window that fits is placed where the scroll bars leave it whole.
    host.area->Cascade();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.window.size(), QSize(1000, 700));
    EXPECT_EQ(form->size(), scroller->viewport()->size()) << "not scrolled";
    EXPECT_EQ(big->pos(), QPoint(0, 0)) << "its caption bar first";
    EXPECT_GT(host.area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(host.area->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(host.Visible().contains(small->geometry()));
}

TEST(MdiArrange, TileMakesTheAreaScrollOnlyWhenNotEvenTheCaptionBarsFit)
{
    Host host;
    QList<QMdiSubWindow *> subs;
    // Whether the windows, tiled, lie in the visible area.
    const auto tileFits = [&] {
        const QSize window = host.window.size();
        host.area->Tile();
        QCoreApplication::processEvents();
        EXPECT_EQ(host.window.size(), window);
        const QRect scrolled(QPoint(0, 0), host.Visible().size() +
                                               QSize(host.area->horizontalScrollBar()->maximum(),
                                                     host.area->verticalScrollBar()->maximum()));
        for (QMdiSubWindow *sub : subs) {
            EXPECT_TRUE(scrolled.contains(sub->geometry()));
            EXPECT_GE(sub->width(), sub->minimumSizeHint().width());
            EXPECT_GE(sub->height(), sub->minimumSizeHint().height());
            for (QMdiSubWindow *other : subs)
                EXPECT_TRUE(other == sub || !other->geometry().intersects(sub->geometry()));
        }
        return scrolled == host.Visible();
    };
    for (int i = 0; i < 12; ++i)
        subs << host.Add(QString::number(i), QSize(500, 400), QSize(400, 300));
    EXPECT_TRUE(tileFits()) << "twelve windows scroll their forms";
    host.window.resize(400, 200);
    EXPECT_TRUE(tileFits()) << "twelve caption bars fit";
    const int captionBar = subs[0]->minimumSizeHint().height();
    EXPECT_LT(captionBar, 40);
    for (int i = 12; i < 40; ++i)
        subs << host.Add(QString::number(i), QSize(500, 400), QSize(400, 300));
    EXPECT_FALSE(tileFits()) << "forty do not";
}

TEST(MdiArrange, TileKeepsEachChartAsHighAsCascadeUntilItsWindowShowsItSo)
{
    Host host;
    QList<QMdiSubWindow *> subs;
    QList<QWidget *> charts;
    for (int i = 0; i < 4; ++i) {
        auto *form = new QWidget;
        form->setWindowTitle(QString::number(i));
        auto *layout = new QVBoxLayout(form);
        auto *fields = new QWidget;
        fields->setMinimumSize(600, 60); // two windows a row, in two rows
        layout->addWidget(fields);
        charts << new QWidget;
        MarkChart(charts.back());
        layout->addWidget(charts.back(), 1);
        form->resize(500, 400);
        subs << host.area->AddChild(form);
    }
    host.area->Cascade();
    QList<int> cascaded;
    for (const QWidget *chart : charts)
        cascaded << chart->height();
    EXPECT_GT(cascaded.front(), kUsableChartHeight);

    host.area->Tile();
    QCoreApplication::processEvents();
    for (int i = 0; i < subs.size(); ++i) {
        EXPECT_TRUE(host.Visible().contains(subs[i]->geometry()));
        EXPECT_GE(charts[i]->height(), cascaded[i]);
    }
    // A window made high enough to show its chart so lets it follow its
    // height again.
    subs[0]->setGeometry(host.Visible());
    subs[0]->resize(subs[0]->width(), 300);
    QCoreApplication::processEvents();
    EXPECT_LT(charts[0]->height(), cascaded[0]);
    EXPECT_GE(charts[0]->height(), kUsableChartHeight);
    // One that never was keeps it.
    subs[1]->resize(subs[1]->width(), 300);
    EXPECT_GE(charts[1]->height(), cascaded[1]);
}

TEST(MdiArrange, TheFixedChildIsMadeWholeMinimisedOnesStayMaximisedOnesAreRestored)
{
    Host host;
    auto *form = new QWidget;
    form->setFixedSize(272, 613);
    QMdiSubWindow *panel = host.area->AddChild(form, Qt::FramelessWindowHint);
    QList<QMdiSubWindow *> subs;
    subs << host.Add("Graph", QSize(780, 560), QSize(300, 190))
         << host.Add("LEQ", QSize(560, 420), QSize(380, 250))
         << host.Add("DataLogger", QSize(900, 560), QSize(600, 190))
         << host.Add("List", QSize(260, 360), QSize(100, 100));
    QMdiSubWindow *minimised = host.Add("Minimised", QSize(300, 200));
    minimised->showMinimized();
    const QRect iconic = minimised->geometry();

    for (const auto &[name, arrange] : kArrangements) {
        SCOPED_TRACE(name);
        panel->move(-30, 200); // partly out of view
        subs[0]->showMaximized();
        host.area->setActiveSubWindow(subs[1]);
        (host.area->*arrange)();
        const QRect area = host.Visible();
        EXPECT_EQ(area.size(), host.area->size()) << "no scroll bars";
        EXPECT_EQ(panel->geometry(), QRect(0, area.height() - 613, 272, 613))
            << "moved only as far as it takes to show it whole";
        EXPECT_EQ(minimised->geometry(), iconic);
        QList<int> tops;
        for (QMdiSubWindow *sub : subs) {
            SCOPED_TRACE(sub->windowTitle().toStdString());
            EXPECT_FALSE(sub->isMaximized());
            EXPECT_TRUE(area.contains(sub->geometry()));
            EXPECT_GE(sub->x(), 272) << "beside the panel";
            tops << sub->y();
            for (QMdiSubWindow *other : subs)
                EXPECT_TRUE(arrange == &TMdiArea::Cascade || other == sub ||
                            !other->geometry().intersects(sub->geometry()));
        }
        if (arrange == &TMdiArea::Cascade) {
            // Caption bars one below the other; the active window stays
            // active, last and on top.
            EXPECT_EQ(QSet<int>(tops.begin(), tops.end()).size(), subs.size());
            EXPECT_EQ(host.area->activeSubWindow(), subs[1]);
            EXPECT_EQ(subs[1]->y(), *std::max_element(tops.begin(), tops.end()));
        }
    }
}
