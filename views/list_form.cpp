/*
 * Builds a widget holding a string grid with one fixed header row and one fixed header column,
 * attaches a form translation, and sizes the widget to its columns. The constructor calls FormShow
 * before FitColumns, so the header titles are already in the grid when the columns are fitted.
 * FormActivate passes activation on to the host.
 */
#include "views/list_form.h"

#include "controls/lang_form.h"
#include "controls/translation_data.h"
#include "i18n/base/lx_languages.h"
#include "i18n/lx_linked.h"
#include "platform/ui/string_grid.h"

#include <QVBoxLayout>

#include <algorithm>

namespace views {

namespace {
const char *const kTitles[] = {"No", "Date", "Time", "Value"};
} // namespace

TfrmList::TfrmList(TListHost &host, i18n::TlxLangDispatcher *dispatcher, QWidget *parent)
    : QWidget(parent), FHost(host)
{
    setObjectName(QStringLiteral("frmList"));
    // Qt deletes the widget once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Grid1 = new ui::TStringGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetColCount(Columns);
    Grid1->SetRowCount(InitialRows);
    Grid1->SetFixedRows(1);
    Grid1->SetFixedCols(1);
    Grid1->SetDefaultRowHeight(RowHeight);
    Grid1->SetOptions(ui::goRangeSelect | ui::goColSizing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid1);

    ui::TFormAdapter *form = ui::CreateFormComponent(this, "TfrmList");
    lxLangLinked_frmList = controls::LoadFormTranslation<i18n::TlxLangLinked>(
        form, dispatcher, i18n::kLanguageCount, controls::TranslationData("TfrmList"));
    lxLangLinked_frmList->SetName("lxLangLinked_frmList");

    FormShow();
    FitColumns({});
    // The window width is the sum of the column widths plus 40. For example, four columns of 80
    // give 360.
    int width = 40;
    for (int col = 0; col < Columns; ++col)
        width += Grid1->ColWidth(col);
    resize(width, 360);
}

void TfrmList::FormShow()
{
    // Writes the titles into row 0, the fixed header row. The loop runs four times, once for each
    // entry in kTitles.
    for (int col = 0; col < 4; ++col)
        Grid1->SetCell(col, 0, QString::fromLatin1(kTitles[col]));
}

void TfrmList::FitColumns(const std::vector<int> &rows)
{
    for (int col = 0; col < Grid1->ColCount(); ++col) {
        QStringList texts;
        // Only a row index above 0 adds that cell's text. The header row and any column beyond
        // rows.size() get an empty list.
        if (std::size_t(col) < rows.size() && rows[std::size_t(col)] > 0)
            texts << Grid1->Cell(col, rows[std::size_t(col)]);
        Grid1->FitColumn(col, texts);
    }
}

void TfrmList::FormActivate()
{
    FHost.ListActivated(*this);
}

} // namespace views
