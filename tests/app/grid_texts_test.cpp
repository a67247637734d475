// Every grid of the program shows its titles and the texts the program
// writes into it whole, in each of the eight languages: the LEQ table of a
// run, the lists of text files, the "DataLogger" window's data-set grid and
// its statistics, the LEQ-record list and the erase list of marks, with
// dates of a two-digit month and day. CMakeLists.txt runs the tests again at
// a scale factor of 2 (app_grid_texts_scale2).
#include "tests/app/main_window_test.h"

#include "chart/control/gxsgraph.h"
#include "platform/ui/string_grid.h"
#include "platform/usb/sim/logger_image_builder.h"
#include "views/data_capture.h"
#include "views/graph_window.h"
#include "views/leq_form.h"
#include "views/list_form.h"
#include "views/small_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const char *const kLanguageItems[] = {"English1", "French1",  "German1",  "Italian1",
                                      "Spanish1", "Swedish1", "Finnish1", "Danish1"};

// 28/12/2026 22:58:58: two-digit day, month and hour.
const rtl::TDateTime kLate = rtl::EncodeDate(2026, 12, 28) + rtl::EncodeTime(22, 58, 58, 0);

// Where a title or a text of a grid does not show whole, one line each:
// "column c, row r: text (needs n, has m)". What a text needs is the view's own measure of
// its cell (the delegate's size hint and the grid line), and of its title
// the header's size hint.
std::string Cut(const ui::TStringGrid &grid)
{
    QStringList cut;
    const QHeaderView *header = grid.horizontalHeader();
    const auto note = [&](int col, int row, int needs, int has) {
        if (needs > has)
            cut << QStringLiteral("column %1, row %2: \"%3\" (needs %4, has %5)")
                       .arg(col)
                       .arg(row)
                       .arg(grid.Cell(col, row))
                       .arg(needs)
                       .arg(has);
    };
    for (int col = 0; col < grid.ColCount(); ++col) {
        const int has = header->sectionSize(col);
        if (grid.FixedRows() > 0)
            note(col, 0, header->sectionSizeHint(col), has);
        for (int row = 1; row < grid.RowCount(); ++row)
            if (!grid.Cell(col, row).isEmpty())
                note(col, row,
                     grid.sizeHintForIndex(grid.model()->index(row - 1, col)).width() +
                         (grid.showGrid() ? 1 : 0),
                     has);
    }
    return cut.join(QLatin1Char('\n')).toStdString();
}

// Whether a read-only box shows its text whole: the width its contents
// leave for the text (less the line edit's margin of 2 on each side).
bool Whole(const QLineEdit &box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    return box.fontMetrics().horizontalAdvance(box.text()) <= contents.width() - 4;
}

class GridTextsTest : public MainWindowTest {
protected:
    void StartIn(int language)
    {
        form_.reset();
        meter_.SetMeterTime(kLate);
        Start();
        Tick(); // the meter is found
        form_->MenuItem(kLanguageItems[language - 1])->trigger();
    }
    // A LEQ run of 10 s, its table filled by the LEQ timer.
    views::TfrmLEQ *RunLeq()
    {
        form_->MenuItem("LEQ1")->trigger();
        views::TfrmLEQ *leq = form_->gLeqForm();
        if (!leq)
            return nullptr;
        leq->cmbTimeSelect->setCurrentIndex(0);
        leq->btnLEQ->click();
        for (int ticks = 0; form_->Control<QTimer>("LEQTimer")->isActive() && ticks < 400;
             ++ticks) {
            form_->LEQTimerTimer();
            clock_.Advance(40);
        }
        return leq;
    }
    // A download of one set that starts late on the 28th of December.
    views::TfrmGraph *Download()
    {
        usb::TLoggerImageBuilder image;
        usb::TLoggerSetSpec set;
        set.DateBytes = {0x26, 0x12, 0x28, 0x22, 0x58, 0x58};
        set.Interval = 60;
        for (int k = 0; k < 12; ++k)
            set.Samples.push_back(uint16_t(1288 - k));
        image.AddSet(set);
        meter_.SetLoggerImage(image.Build());
        form_->LoadData1Click();
        return form_->gLoggerGraph;
    }

    TDayFirstSettings dayFirst_;
};

TEST_F(GridTextsTest, EveryGridShowsItsTitlesAndTextsWholeInEveryLanguage)
{
    Write(File("points.txt"), "28/12/2026\t22:58:58\t128.8\r\n");
    Write(File("records.txt"), "128.8\t28/12/2026 22:58:58\t00:01:00\tdBC\tSLOW\t\r\n");
    Write(File("table.txt"), "28/12/2026\t22:58:58\t128.8\t128.8\t\r\n");
    for (int language = 1; language <= 8; ++language) {
        SCOPED_TRACE(kLanguageItems[language - 1]);
        StartIn(language);

        views::TfrmLEQ *leq = RunLeq();
        ASSERT_NE(leq, nullptr);
        ASSERT_GT(leq->LEQGrid->RowCount(), 5);
        EXPECT_EQ(leq->LEQGrid->Cell(1, 1), QStringLiteral("28/12/2026"));
        EXPECT_EQ(Cut(*leq->LEQGrid), "") << "the LEQ table";
        EXPECT_GE(leq->LEQGrid->viewport()->width(), leq->LEQGrid->horizontalHeader()->length())
            << "every column in view at the window's first size";

        for (const char *name : {"points.txt", "records.txt", "table.txt"}) {
            views::TfrmList *list = form_->OpenTextFile(File(name));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(Cut(*list->Grid1), "") << name;
        }

        views::TfrmGraph *logger = Download();
        ASSERT_NE(logger, nullptr);
        ASSERT_EQ(logger->Grid2->Cell(1, 1).left(2), QStringLiteral("28"));
        EXPECT_EQ(Cut(*logger->Grid2), "") << "the data-set grid";
        EXPECT_GE(logger->Grid2->viewport()->width(), logger->Grid2->horizontalHeader()->length())
            << "every column of the data-set grid in view";
        for (QLineEdit *box : logger->findChildren<QLineEdit *>()) {
            if (box->objectName().startsWith(QLatin1String("txt")) && !box->text().isEmpty()) {
                EXPECT_TRUE(Whole(*box))
                    << box->objectName().toStdString() << ": " << box->text().toStdString();
            }
        }

        usb::SimLeqRecord record;
        record.levelTenths = 1288;
        record.time = kLate;
        record.periodCode = 11;
        meter_.SetLeqRecords({record, record});
        form_->MenuItem("LoadLEQdata1")->trigger();
        ASSERT_NE(views::gDataCaptureForm, nullptr);
        EXPECT_EQ(views::gDataCaptureForm->Grid1->Cell(1, 1), QStringLiteral("128.8"));
        EXPECT_EQ(Cut(*views::gDataCaptureForm->Grid1), "") << "the LEQ-record list";

        for (std::int32_t k : {5, 6}) {
            logger->GXSGraph1->SetGraphAnnotationType(k, k == 5 ? 2 : 0);
            logger->GXSGraph1->SetGraphAnnotationText(k, u"peak");
            logger->GXSGraph1->SetGraphAnnotationX(k, kLate);
            logger->GXSGraph1->SetGraphAnnotationY(k, 128.0);
        }
        logger->SetAnnotationCount(6);
        std::string eraseCut = "<not shown>";
        views::TModalRunnerScope runner([&](QDialog &d) {
            eraseCut = Cut(*dynamic_cast<views::TfrmDelAnno &>(d).StringGrid1);
            return ui::mrCancel;
        });
        logger->ToolButton13Click();
        EXPECT_EQ(eraseCut, "") << "the erase list";
    }
}

} // namespace
