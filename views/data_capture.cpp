/*
 * Shows LEQ records in a string grid: a title row from LeqRecordTitles and a fixed first column
 * that numbers the data rows. The constructor builds the grid, loads the window's translation
 * component, runs FormShow to fill titles and fit columns, then sizes the window to the columns.
 * gDataCaptureForm is cleared on close or destruction only while it still points at this window.
 * closeEvent refuses the close with a translated message while the link guard says the window is
 * in use.
 */
#include "views/data_capture.h"

#include "controls/lang_form.h"
#include "controls/translation_data.h"
#include "i18n/base/lx_languages.h"
#include "i18n/lx_linked.h"
#include "meter/leq_record.h"
#include "meter/link_guard.h"
#include "platform/ui/app_application.h"
#include "platform/ui/locale_settings.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/ui_services.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace views {

// Cleared by FormClose and the destructor only when it still names the window going away, so
// another window's entry is kept.
TfrmDataCapture *gDataCaptureForm = nullptr;

namespace {

// FormShow indexes LeqRecordTitles and LeqRecordWidths by grid column, so the two column counts
// must agree.
static_assert(TfrmDataCapture::Columns == LeqRecordColumns);

} // namespace

TfrmDataCapture::TfrmDataCapture(i18n::TlxLangDispatcher *dispatcher, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDataCapture"));
    setWindowTitle(QStringLiteral("LEQ"));
    Grid1 = new ui::TStringGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetColCount(Columns);
    Grid1->SetRowCount(Rows);
    Grid1->SetFixedRows(1);
    Grid1->SetFixedCols(1);
    Grid1->SetOptions(ui::goRangeSelect | ui::goColSizing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid1);

    auto *form = ui::CreateFormComponent(this, "TfrmDataCapture");
    lxLangLinked_frmDataCapture = controls::LoadFormTranslation<i18n::TlxLangLinked>(
        form, dispatcher, i18n::kLanguageCount, controls::TranslationData("TfrmDataCapture"));
    lxLangLinked_frmDataCapture->SetName("lxLangLinked_frmDataCapture");

    // Visible from creation: the show handler runs while the window is made.
    FormShow();
    // The width is the sum of the fitted columns plus 40 pixels; for example, columns totalling
    // 500 give a 540-pixel-wide window.
    int width = 0;
    for (int c = 0; c < Columns; ++c)
        width += Grid1->ColWidth(c);
    resize(width + 40, 420);
}

TfrmDataCapture::~TfrmDataCapture()
{
    if (gDataCaptureForm == this)
        gDataCaptureForm = nullptr;
}

void TfrmDataCapture::FormShow()
{
    for (int c = 0; c < Columns; ++c) {
        Grid1->SetCell(c, 0, QString::fromLatin1(LeqRecordTitles[c]));
        // A width of 0 or less leaves the grid's width for that column unchanged.
        if (LeqRecordWidths[c] > 0)
            Grid1->SetColWidth(c, LeqRecordWidths[c]);
    }
    for (int r = 1; r < Rows; ++r)
        Grid1->SetCell(0, r, QString::asprintf("%02d", r));
    // The widths above are the smallest: a column takes its title and the
    // longest text a record gives it whole.
    const QStringList samples[Columns] = {{QStringLiteral("100")},
                                          {QStringLiteral("----"), QStringLiteral("8888.8")},
                                          ui::DateTimeSamples(),
                                          {QStringLiteral("88:88:88")},
                                          {QStringLiteral("dBA"), QStringLiteral("dBC")},
                                          {QStringLiteral("FAST"), QStringLiteral("SLOW")}};
    // Each column is widened to the widest of its title and its samples; the sample lists are in
    // column order.
    for (int c = 0; c < Columns; ++c)
        Grid1->FitColumn(c, samples[c]);
}

void TfrmDataCapture::FormClose()
{
    // Set first so that closeEvent runs FormClose only once for this window.
    FClosed = true;
    if (gDataCaptureForm == this)
        gDataCaptureForm = nullptr;
}

void TfrmDataCapture::closeEvent(QCloseEvent *event)
{
    // When Guarded returns false, because the body did not run to its end, the close is ignored
    // and the window stays open.
    const bool done = ui::Guarded([&] {
        // The LEQ-record load writes into this window between its blocks.
        if (!meter::TLinkGuard::Instance().CanClose(this)) {
            // IDS_140 is the translated text that tells the user the window cannot close yet.
            ui::ShowMessage(controls::StringById(lxLangLinked_frmDataCapture, "IDS_140"));
            event->ignore();
            return;
        }
        event->accept();
        if (!FClosed)
            FormClose();
    });
    if (!done)
        event->ignore();
}

} // namespace views
