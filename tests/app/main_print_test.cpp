// File > Print and Printer Setup of the main window, printed to PDF files
// and read back with poppler's tools.
#include "tests/app/main_window_test.h"

#include "chart/control/gxsgraph.h"
#include "platform/chartlib/render/chart_output.h"
#include "platform/ui/mdi_area.h"
#include "platform/ui/printer.h"
#include "platform/ui/string_grid.h"
#include "tests/support/pdf_reader.h"
#include "views/data_capture.h"
#include "views/graph_window.h"
#include "views/leq_form.h"
#include "views/list_form.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The chart's customise dialog answered by the test (the tabs it offered
// are kept); its print dialog goes to the scripted UI services, as the
// program's does.
class TestChartDialogs : public chartlib::ChartDialogs {
public:
    QStringList tabs;
    bool ExecDialog(QDialog &dialog) override
    {
        // Collects the titles of a QTabWidget named "tabs", if the dialog has one, and then
        // answers false for every dialog, so the customise dialog is recorded but never accepted.
        if (auto *t = dialog.findChild<QTabWidget *>(QStringLiteral("tabs")))
            for (int i = 0; i < t->count(); ++i)
                tabs << t->tabText(i);
        return false;
    }
    // The QPrinter argument is ignored: the dialog is run on the shared ui::Printer() through the
    // scripted services, so each test's AnswerPrintDialog decides the outcome and the output file.
    bool ExecPrintDialog(QPrinter &) override { return ui::ExecutePrintDialog(ui::Printer()); }
    bool DefaultPrinter(QPrinter &) override { return true; }
    bool SaveFileName(const QString &, const QString &, QString &, int &) override { return false; }
    QAction *ExecMenu(QMenu &, const QPoint &) override { return nullptr; }
};

class MainPrintTest : public MainWindowTest {
protected:
    // The chart dialogs, the page size and the meter content are all set before Start(), so the
    // window is created with them; A4 portrait keeps the printable height that the graph test
    // measures fixed.
    MainPrintTest()
    {
        chartlib::SetChartDialogs(&dialogs_);
        ui::Printer().SetPageSize(QPageSize(QPageSize::A4));
        ui::Printer().SetOrientation(ui::poPortrait);
        pdf_ = dir_.path() + "/printout.pdf";
        meter_.LoadSampleContent();
        Start();
        Tick();
    }
    // Undoes the process-wide state that the constructor set, so a later test neither sees these
    // dialogs nor prints into this test's temporary file.
    ~MainPrintTest() override
    {
        chartlib::SetChartDialogs(nullptr);
        ui::Printer().SetOutputFileName(QString());
    }

    // Printing acts on whichever MDI child is active, so each test activates its window before
    // calling this.
    void Print() { form_->Control<QToolButton>("btnPrint")->click(); }

    // The LEQ window, active, with rows measurements in its table.
    views::TfrmLEQ *LeqWindow(int rows)
    {
        // Row 0 of the grid is the header, hence rows + 1. For i = 3 the row is "3", "09/03/2024",
        // "09:00:03", "63.5", "70.1"; i % 10 keeps SPL at one digit, so i = 10 would give "60.5".
        form_->MenuItem("LEQ1")->trigger();
        views::TfrmLEQ *leq = form_->gLeqForm();
        // Returns nullptr when the menu item did not create the LEQ form, so callers assert on the
        // result.
        if (!leq)
            return nullptr;
        ui::TStringGrid &grid = *leq->LEQGrid;
        grid.SetRowCount(rows + 1);
        for (int i = 1; i <= rows; ++i)
            grid.SetRowTexts(i, {QString::number(i), QStringLiteral("09/03/2024"),
                                 QStringLiteral("09:00:%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("6%1.5").arg(i % 10), QStringLiteral("70.1")});
        form_->MdiClient()->Activate(leq);
        return leq;
    }

    TestChartDialogs dialogs_;
    QString pdf_;
};

TEST_F(MainPrintTest, SetupIsThereFromTheStartAndThePanelAndRecordListPrintNothing)
{
    // Printer Setup works with no measurement window open; the panel and the data capture form
    // then print nothing: no print dialog is run and no chart is customised.
    form_->MenuItem("PrinterSetup1")->trigger();
    EXPECT_EQ(services_.CallsOf(ui::TUICallKind::PrinterSetupDialog).size(), 1u);

    form_->MdiClient()->Activate(form_->gPanel());
    form_->MenuItem("Print1")->trigger();
    form_->MenuItem("LoadLEQdata1")->trigger();
    ASSERT_NE(views::gDataCaptureForm, nullptr);
    form_->MdiClient()->Activate(views::gDataCaptureForm);
    ASSERT_EQ(form_->MdiClient()->ActiveChild(), views::gDataCaptureForm);
    form_->MenuItem("Print1")->trigger();
    EXPECT_TRUE(services_.CallsOf(ui::TUICallKind::PrintDialog).empty());
    EXPECT_TRUE(dialogs_.tabs.isEmpty());
}

TEST_F(MainPrintTest, TheLeqTablePrintsAllItsColumnsOneRowALine)
{
    ASSERT_NE(LeqWindow(3), nullptr);
    // A cancelled dialog comes first, so the file's absence shows that nothing was written.
    services_.AnswerPrintDialog(false, pdf_);
    Print();
    EXPECT_FALSE(QFile::exists(pdf_)) << "a cancelled dialog prints nothing";

    services_.AnswerPrintDialog(true, pdf_);
    Print();
    // Asserted only after printing, so a machine without poppler still runs the cancel check
    // above.
    ASSERT_TRUE(testsupport::PdfToolsInstalled());
    // A date of ten characters keeps a blank before the time.
    EXPECT_EQ(testsupport::PdfPageLines(pdf_, 1),
              (QStringList{"No Date TIME SPL Leq", "1 09/03/2024 09:00:01 61.5 70.1",
                           "2 09/03/2024 09:00:02 62.5 70.1", "3 09/03/2024 09:00:03 63.5 70.1"}));
    EXPECT_EQ(ui::Printer().Title(), QStringLiteral("LEQ"));
    EXPECT_TRUE(services_.MessageTexts().isEmpty());
}

TEST_F(MainPrintTest, APrintoutThatCannotBeWrittenSaysSo)
{
    ASSERT_NE(LeqWindow(2), nullptr);
    // The "gone" folder is never created, so the write fails and the failure message has to name
    // this path.
    const QString missing = dir_.path() + "/gone/printout.pdf";
    services_.AnswerPrintDialog(true, missing);
    Print();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(
        services_.MessageTexts(),
        QStringList{
            QStringLiteral("The printout could not be written to the file %1.").arg(missing)});
}

TEST_F(MainPrintTest, PrintingOverAnEarlierFileAsksFirst)
{
    // As a save dialog asks: No keeps the earlier printout, Yes replaces it;
    // grids and graphs alike.
    QWidget *leq = LeqWindow(2);
    ASSERT_NE(leq, nullptr);
    // The same overwrite rules are checked for a grid window and for the graph. Each pass writes
    // the earlier file again, because the Yes answer of the previous pass replaced it.
    for (QWidget *window : {leq, static_cast<QWidget *>(form_->gRealTimeGraph)}) {
        Write(pdf_, "earlier printout");
        form_->MdiClient()->Activate(window);
        // Clears the calls, so MessageTexts holds only this pass's question.
        services_.ClearCalls();
        services_.AnswerPrintDialog(true, pdf_);
        services_.AnswerMessage(ui::mrNo);
        Print();
        EXPECT_EQ(Read(pdf_), QByteArray("earlier printout"));
        EXPECT_EQ(services_.MessageTexts(),
                  QStringList{pdf_ + " already exists.\nDo you want to replace it?"});
        services_.AnswerPrintDialog(true, pdf_);
        services_.AnswerMessage(ui::mrYes);
        Print();
        EXPECT_TRUE(Read(pdf_).startsWith("%PDF"));
        // Zero pending answers shows that each Print asked exactly one print dialog and one
        // message.
        EXPECT_EQ(services_.PendingAnswers(), 0u);
    }
}

TEST_F(MainPrintTest, AGraphIsCustomisedWithoutFourPagesThenPrintedWithItsCurve)
{
    views::TfrmGraph *graph = form_->gRealTimeGraph;
    ASSERT_NE(graph, nullptr);
    GXSGraph &chart = *graph->GXSGraph1;
    // 400 points, 5 s apart from the axis minimum (5 / SecsPerDay of a day each), so they span
    // 1995 s. Y swings 80 ± 30 with a period of about 126 points.
    const rtl::TDateTime start = chart.GetManualMinX();
    for (int i = 0; i < 400; ++i) {
        chart.SetXDataII(0, i, start + i * 5.0 / rtl::SecsPerDay);
        chart.SetYData(0, i, static_cast<float>(80 + 30 * std::sin(i / 20.0)));
    }
    views::RedrawChart(chart);
    form_->MdiClient()->Activate(graph);

    services_.AnswerPrintDialog(true, pdf_);
    Print();
    // The customise dialog offers only three tabs, yet all four allow flags are still set
    // afterwards, so the reduced dialog leaves the chart's own settings as they were.
    EXPECT_EQ(dialogs_.tabs, (QStringList{"Color", "Style", "Axis"}));
    EXPECT_TRUE(chart.GetAllowPage1() && chart.GetAllowPage2() && chart.GetAllowSubsetsPage() &&
                chart.GetAllowFontPage());
    ASSERT_EQ(services_.CallsOf(ui::TUICallKind::PrintDialog).size(), 1u);

    ASSERT_TRUE(testsupport::PdfToolsInstalled());
    ASSERT_EQ(testsupport::PdfPageCount(pdf_), 1);
    // At 72 dpi one image pixel is one point of the page.
    const QImage page = testsupport::PdfPageImage(pdf_, 1, 72);
    ASSERT_FALSE(page.isNull());
    // The yellow curve of the default look, on its black plotting area.
    int yellow = 0, black = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Each comparison adds 0 or 1, counting yellowish pixels (curve) and near-black pixels
            // (plot area).
            yellow += c.red() > 180 && c.green() > 180 && c.blue() < 100;
            black += c.red() < 40 && c.green() < 40 && c.blue() < 40;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_GT(black, 10000);
}

TEST_F(MainPrintTest, AListPrintsItsTitlesAndRows)
{
    // The paging is the grid printout's (tests of grid_printout).
    Write(dir_.path() + "/list.txt", "r1\t40.5\r\nr2\t41.5\r\n");
    views::TfrmList *list = form_->OpenTextFile(dir_.path() + "/list.txt");
    ASSERT_NE(list, nullptr);
    form_->MdiClient()->Activate(list);

    services_.AnswerPrintDialog(true, pdf_);
    Print();
    ASSERT_TRUE(testsupport::PdfToolsInstalled());
    EXPECT_EQ(testsupport::PdfPageLines(pdf_, 1),
              (QStringList{"No Date Time Value", "1 r1 40.5", "2 r2 41.5"}));
    // The job title is the window title, which for a text file is its full path.
    EXPECT_EQ(testsupport::PdfTitle(pdf_).toStdString(), (dir_.path() + "/list.txt").toStdString())
        << "the job is named after the window";
}

TEST_F(MainPrintTest, AGraphJobIsTitledByItsWindowAndFillsThePageWhateverItsHeight)
{
    // A graph from a window 100 pixels high, which scrolls its chart at the
    // chart's least height.
    views::TfrmGraph *graph = form_->gRealTimeGraph;
    ASSERT_NE(graph, nullptr);
    graph->setWindowTitle(dir_.path() + "/set2.GHF");
    // A window only 100 px high, whose chart is held at its least height (checked below), must
    // still print across the page.
    form_->MdiClient()->SetChildGeometry(graph, QRect(0, 0, 600, 100));
    ASSERT_EQ(form_->MdiClient()->SubWindowOf(graph)->height(), 100);
    ASSERT_LE(graph->GXSGraph1->height(), ui::kUsableChartHeight);
    form_->MdiClient()->Activate(graph);
    services_.AnswerPrintDialog(true, pdf_);
    Print();

    ASSERT_TRUE(testsupport::PdfToolsInstalled());
    EXPECT_EQ(testsupport::PdfTitle(pdf_).toStdString(), (dir_.path() + "/set2.GHF").toStdString());
    // The chart, its time axis included, over the printable height of the
    // page in the orientation the print dialog had.
    const QImage page = testsupport::PdfPageImage(pdf_, 1, 36);
    ASSERT_FALSE(page.isNull());
    const QRectF printable = ui::Printer().QtPrinter().pageLayout().paintRect(QPageLayout::Point);
    // At 36 dpi a point is half a pixel: for example, a printable height of 800 pt is 400 px, so
    // the ink must span at least 320 px.
    EXPECT_GE(testsupport::InkBounds(page).height(), 0.8 * printable.height() * 36 / 72);
    // The time axis's "Time" label shows that the axis was printed along with the chart.
    EXPECT_NE(testsupport::PdfPageLines(pdf_, 1).join(' ').indexOf(QStringLiteral("Time")), -1);
}

} // namespace
