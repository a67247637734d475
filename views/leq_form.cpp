/*
 * The LEQ window builds its controls and grid in the constructor, loads its translated strings and
 * then sizes the columns. Start and Stop go to the TLeqHost, which writes the rows while a run
 * goes and marks the table changed through TableChanged. Save writes the grid as tab-separated
 * text, and FormCloseQuery, SaveTableAs and SaveAgainBeforeClose share the flags FAsked,
 * FSavedAtQuery, FTableUnsaved and the file FSavedFile to ask about a table only once per close.
 * Graph reads the rows back through the grid parsers into points and fills a new graph window's
 * chart. FClosed lets the host hear of the close once, from FormClose or from the destructor.
 */
#include "views/leq_form.h"

#include "views/graph_host.h"
#include "views/graph_window.h"
#include "views/grid_points.h"

#include "chart/control/gxsgraph.h"
#include "controls/lang_form.h"
#include "controls/translation_data.h"

#include "i18n/base/lx_languages.h"
#include "i18n/lx_linked.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/streams.h"
#include "platform/ui/app_application.h"
#include "platform/ui/locale_settings.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/ui_services.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace views {

namespace {

// Smallest pixel widths of the number, date, time, SPL and Leq columns; FormCreate may widen them
// with FitColumn.
constexpr int kColumnWidths[TfrmLEQ::ColumnCount] = {65, 75, 100, 75, 75};

QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Read-only, since only the run writes these boxes.
QLineEdit *MakeBox(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(90);
    return edit;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const char *caption, QWidget *buddy)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// One row of the table as a point of both curves.
struct TLeqPoint {
    // Date-time read from cells 1 and 2 of the row.
    rtl::TDateTime x = 0;
    // Level from column 3.
    float spl = 0;
    // Running Leq from column 4.
    float leq = 0;
};

} // namespace

const std::vector<TLeqPeriod> &LeqPeriods()
{
    // Built once on first call; the combo box adds the items in this order, so a combo index is an
    // index here. "Manual" has the same 86400 seconds as "24 hours".
    static const std::vector<TLeqPeriod> periods = {
        {"10 sec", 10},      {"1 minute", 60},     {"5 minutes", 300}, {"10 minutes", 600},
        {"15 minutes", 900}, {"30 minutes", 1800}, {"1 hour", 3600},   {"8 hour", 28800},
        {"24 hours", 86400}, {"Manual", 86400},
    };
    return periods;
}

QByteArray LeqTableText(const ui::TStringGrid &grid)
{
    QByteArray text;
    // Row 0 (the header) and column 0 (the number) are left out. Every cell gets a trailing TAB,
    // so a row with cells A, B, C, D gives "A\tB\tC\tD\t\r\n", in UTF-8.
    for (int row = 1; row < grid.RowCount(); ++row) {
        for (int col = 1; col < grid.ColCount(); ++col) {
            text += grid.Cell(col, row).toUtf8();
            text += '\t';
        }
        text += "\r\n";
    }
    return text;
}

TfrmLEQ::TfrmLEQ(TLeqHost &host, i18n::TlxLangDispatcher *dispatcher, QWidget *parent)
    : QWidget(parent), FHost(host)
{
    setObjectName(QStringLiteral("frmLEQ"));
    setWindowTitle(QStringLiteral("LEQ"));
    // An accepted close deletes the window and so runs the destructor; FClosed then keeps the host
    // from being told twice.
    setAttribute(Qt::WA_DeleteOnClose);

    cmbTimeSelect = new QComboBox(this);
    cmbTimeSelect->setObjectName(QStringLiteral("cmbTimeSelect"));
    // A list to choose from, never typed into: one period is always chosen.
    cmbTimeSelect->setEditable(false);
    for (const TLeqPeriod &p : LeqPeriods())
        cmbTimeSelect->addItem(QString::fromLatin1(p.text));
    cmbTimeSelect->setCurrentIndex(0);
    Label1 = MakeLabel(this, "Label1", "Period", cmbTimeSelect);
    btnLEQ = MakeButton(this, "btnLEQ", "Start");
    Button1 = MakeButton(this, "Button1", "Stop");
    Button2 = MakeButton(this, "Button2", "Save");
    Button3 = MakeButton(this, "Button3", "Graph");

    edtLEQValue = MakeBox(this, "edtLEQValue");
    edtTimeLeft = MakeBox(this, "edtTimeLeft");
    edtLEQrate = MakeBox(this, "edtLEQrate");
    Label2 = MakeLabel(this, "Label2", "Leq (dB)", edtLEQValue);
    Label3 = MakeLabel(this, "Label3", "Time left", edtTimeLeft);
    Label4 = MakeLabel(this, "Label4", "Readings", edtLEQrate);
    edtLEQrate->hide();
    Label4->hide();

    LEQGrid = new ui::TStringGrid(this);
    LEQGrid->setObjectName(QStringLiteral("LEQGrid"));
    LEQGrid->SetColCount(ColumnCount);
    // The grid starts with its header row only, so TableUnsaved is false and Graph finds cell
    // (1,1) empty until a run writes rows.
    LEQGrid->SetFixedRows(1);
    LEQGrid->SetFixedCols(1);
    LEQGrid->SetRowCount(1);
    LEQGrid->SetOptions(ui::goRowSelect);

    // The table at the left; the period, the buttons and the two boxes in a
    // column at its right, each label above its control.
    auto *side = new QVBoxLayout;
    side->addWidget(Label1);
    side->addWidget(cmbTimeSelect);
    side->addSpacing(6);
    for (QPushButton *b : {btnLEQ, Button1, Button2, Button3})
        side->addWidget(b);
    side->addSpacing(12);
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, edtLEQValue, Label3, edtTimeLeft,
                                                       Label4, edtLEQrate})
        side->addWidget(w);
    side->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(LEQGrid, 1);
    layout->addLayout(side);

    connect(btnLEQ, &QPushButton::clicked, this, ui::GuardedSlot(this, &TfrmLEQ::btnLEQClick));
    connect(Button1, &QPushButton::clicked, this, ui::GuardedSlot(this, &TfrmLEQ::Button1Click));
    connect(Button2, &QPushButton::clicked, this, ui::GuardedSlot(this, &TfrmLEQ::Button2Click));
    connect(Button3, &QPushButton::clicked, this, ui::GuardedSlot(this, &TfrmLEQ::Button3Click));

    // The translation is loaded before FormCreate, because FormCreate reads its header texts
    // through Text.
    ui::TFormAdapter *form = ui::CreateFormComponent(this, "TfrmLEQ");
    lxLangLinked_frmLEQ = controls::LoadFormTranslation<i18n::TlxLangLinked>(
        form, dispatcher, i18n::kLanguageCount, controls::TranslationData("TfrmLEQ"));
    lxLangLinked_frmLEQ->SetName("lxLangLinked_frmLEQ");
    FormCreate();
    // Every column in view, with room for the vertical scroll bar.
    int gridWidth =
        2 * LEQGrid->frameWidth() + LEQGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Summed after FormCreate, so the widths include any widening by FitColumn.
    for (int col = 0; col < ColumnCount; ++col)
        gridWidth += LEQGrid->ColWidth(col);
    LEQGrid->setMinimumWidth(gridWidth);
    resize(sizeHint().width(), 420);
}

TfrmLEQ::~TfrmLEQ()
{
    // Destroyed without a close (the main window going away): the run and
    // the main window's pointer still go with the window.
    if (!FClosed) {
        FClosed = true;
        FHost.LeqFormClosed(this);
    }
}

QString TfrmLEQ::Text(const char *id) const
{
    // Needs lxLangLinked_frmLEQ, which the constructor sets before the first call.
    return controls::StringById(lxLangLinked_frmLEQ, id);
}

void TfrmLEQ::FormCreate()
{
    LEQGrid->SetCell(0, 0, Text("IDS_1"));
    LEQGrid->SetCell(1, 0, Text("IDS_2"));
    LEQGrid->SetCell(2, 0, Text("IDS_3"));
    LEQGrid->SetCell(3, 0, QStringLiteral("SPL"));
    LEQGrid->SetCell(4, 0, QStringLiteral("Leq"));
    for (int col = 0; col < ColumnCount; ++col)
        LEQGrid->SetColWidth(col, kColumnWidths[col]);
    // The widths above are the smallest: a column takes the longest text
    // the run writes into it (a day's count of seconds, a date, a time, a
    // level) whole in the grid's font.
    const QStringList levels{QStringLiteral("888.8")};
    const QStringList samples[ColumnCount] = {
        {QStringLiteral("88888")}, ui::DateSamples(), ui::TimeSamples(), levels, levels};
    for (int col = 0; col < ColumnCount; ++col)
        LEQGrid->FitColumn(col, samples[col]);
}

void TfrmLEQ::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only, not on each later show of the window.
    if (!FShown) {
        FShown = true;
        ui::Guarded([this] { FormShow(); });
    }
}

void TfrmLEQ::FormShow()
{
    cmbTimeSelect->setCurrentIndex(0);
}

int TfrmLEQ::PeriodSeconds() const
{
    const auto &periods = LeqPeriods();
    const int index = cmbTimeSelect->currentIndex();
    // An out-of-range index, such as -1 with nothing chosen, falls back to the first period, 10
    // seconds.
    if (index < 0 || index >= static_cast<int>(periods.size()))
        return periods.front().seconds;
    return periods[static_cast<size_t>(index)].seconds;
}

void TfrmLEQ::btnLEQClick()
{
    // A new run empties the table.
    if (!FormCloseQuery())
        return;
    FHost.LeqStart(this, PeriodSeconds());
}

void TfrmLEQ::Button1Click()
{
    FHost.LeqStop();
}

bool TfrmLEQ::SaveTable(const QString &fileName, QString *error) const
{
    const QByteArray text = LeqTableText(*LEQGrid);
    std::string reason;
    // The name is encoded for the local file system, and the reason comes back in local 8-bit
    // text.
    if (rtl::TryWriteFileAtomically(QFile::encodeName(fileName).toStdString(), text.constData(),
                                    static_cast<size_t>(text.size()), &reason))
        return true;
    if (error)
        *error = QString::fromLocal8Bit(reason.c_str());
    return false;
}

void TfrmLEQ::Button2Click()
{
    SaveTableAs();
}

bool TfrmLEQ::SaveTableAs()
{
    // The dialog starts in the host's folder, adds "txt" and asks before overwriting; a cancelled
    // dialog returns false and changes nothing.
    ui::TFileDialog dialog;
    dialog.Kind = ui::TFileDialogKind::Save;
    dialog.DefaultExt = QStringLiteral("txt");
    dialog.InitialDir = FHost.LeqSaveFolder();
    dialog.Options |= ui::ofOverwritePrompt;
    if (!ui::Services().ExecuteFileDialog(dialog))
        return false;
    QString error;
    if (!SaveTable(dialog.FileName, &error)) {
        // The %s in IDS_7 becomes the native path, and the reason follows on a new line.
        ui::ShowMessage(
            Text("IDS_7").replace(QStringLiteral("%s"), QDir::toNativeSeparators(dialog.FileName)) +
            QLatin1Char('\n') + error);
        return false;
    }
    // FSavedFile is kept for SaveAgainBeforeClose, which writes later rows to the same file.
    FTableUnsaved = false;
    FSavedFile = dialog.FileName;
    return true;
}

bool TfrmLEQ::SaveAgainBeforeClose()
{
    // Only when the close query's Yes saved the table and rows came since is there anything to
    // write; otherwise it goes on with true.
    if (!FSavedAtQuery || !TableUnsaved())
        return true;
    QString error;
    if (!SaveTable(FSavedFile, &error)) {
        ui::ShowMessage(
            Text("IDS_7").replace(QStringLiteral("%s"), QDir::toNativeSeparators(FSavedFile)) +
            QLatin1Char('\n') + error);
        return false;
    }
    FTableUnsaved = false;
    return true;
}

bool TfrmLEQ::TableUnsaved() const
{
    // The flag alone is not enough: a table with only its header row counts as saved.
    return FTableUnsaved && LEQGrid->RowCount() > 1;
}

bool TfrmLEQ::FormCloseQuery()
{
    // Reset on every query, so ChangedSinceAgreed and SaveAgainBeforeClose follow the latest
    // answer only.
    FAsked = false;
    FSavedAtQuery = false;
    if (!TableUnsaved())
        return true;
    FAsked = true;
    // Yes goes on only if the dialog save worked; No goes on without saving; Cancel or any other
    // result keeps the window.
    switch (ui::MessageDlg(Text("IDS_8"), ui::mtConfirmation, ui::mbYesNoCancel)) {
    case ui::mrYes:
        FSavedAtQuery = SaveTableAs();
        return FSavedAtQuery;
    case ui::mrNo:
        return true;
    default:
        return false;
    }
}

void TfrmLEQ::Button3Click()
{
    // An empty date cell in the first data row means the table has no rows to plot.
    if (LEQGrid->Cell(1, 1).isEmpty()) {
        ui::ShowMessage(Text("IDS_6"));
        return;
    }
    // Data rows only, the header excluded.
    const int rows = LEQGrid->RowCount() - 1;
    auto *graph = new TfrmGraph(FHost.LeqGraphHost(), TGraphRole::LeqPlot, this);
    views::gLeqGraph = graph;
    // Graph windows already destroyed are dropped here, since their QPointer is null.
    std::erase_if(FGraphs, [](const QPointer<TfrmGraph> &g) { return g.isNull(); });
    FGraphs.emplace_back(graph);
    graph->setWindowTitle(QStringLiteral("Leq"));
    // The window is shown before any data is read, so a bad date-time below leaves it empty.
    FHost.ShowLeqGraph(graph);

    rtl::TDateTime first = 0, last = 0;
    QString text;
    // Because the || stops at the first failure, text names the first row when that row fails, and
    // the last row otherwise.
    if (!GridRowDateTime(*LEQGrid, 1, first, &text) ||
        !GridRowDateTime(*LEQGrid, rows, last, &text)) {
        ui::Services().ShowException(InvalidDateTimeText(text));
        return; // the empty window stays
    }
    // Only rows that read back whole become points: a second without
    // readings has no levels, and a point without them would stand in the
    // middle of the curves at 0 dB.
    std::vector<TLeqPoint> points;
    for (int row = 1; row <= rows; ++row) {
        TLeqPoint p;
        if (GridRowDateTime(*LEQGrid, row, p.x, nullptr) &&
            GridCellLevel(*LEQGrid, 3, row, p.spl) && GridCellLevel(*LEQGrid, 4, row, p.leq))
            points.push_back(p);
    }

    GXSGraph &chart = *graph->GXSGraph1;
    // Two curves, one slot per point that read back, an x range from the first to the last row
    // (whether or not those rows became points) and a y range of 30 to 130 dB.
    FHost.LeqGraphHost().SetupGraph(chart, 2, static_cast<int>(points.size()), first, last, 30.0f,
                                    130.0f);
    chart.SetSubsetLabels(0, u"SPL");
    chart.SetSubsetLabels(1, u"Leq");
    // The levels in black and the Leq in red; on a black plotting area (the
    // default look) a black curve could not be seen, so the levels keep the
    // look's own yellow there.
    const GXColor black = GXSGraph::GXargb(255, 0, 0, 0);
    chart.SetSubsetColors(0, chart.GetGraphBackColor() == black ? GXSGraph::GXargb(255, 255, 255, 0)
                                                                : black);
    chart.SetSubsetColors(1, GXSGraph::GXargb(255, 255, 0, 0));
    graph->bunCalLEQ->setEnabled(false);
    // Both curves share the same x value at each index.
    for (size_t i = 0; i < points.size(); ++i) {
        const auto j = static_cast<int32_t>(i);
        chart.SetXDataII(0, j, points[i].x);
        chart.SetXDataII(1, j, points[i].x);
        chart.SetYData(0, j, points[i].spl);
        chart.SetYData(1, j, points[i].leq);
    }

    graph->UpdateGraphStatistics();
    // The rows are one per second.
    graph->txtSamplingRate->setEditText(QStringLiteral("1"));
    // These chart actions come after all data is set, so the chart is rebuilt from the new points.
    chart.SetGXactions(sgReinitAndReset);
    chart.SetGXnarg1(0);
    chart.SetGXnarg2(0);
    chart.SetGXactions(sgResetImage);
    chart.SetGXactions(sgInvalidateImage);
}

void TfrmLEQ::closeEvent(QCloseEvent *event)
{
    // A question answered Cancel, or a save that fails, keeps the window.
    event->ignore();
    ui::Guarded([this, event] {
        // A window already closed, or one the program's close has already agreed, closes without
        // the question.
        if (!FClosed && !ui::CloseAgreed(this) && !FormCloseQuery())
            return;
        event->accept();
        FormClose();
    });
}

void TfrmLEQ::FormClose()
{
    // The same guard as in the destructor, so the host hears of the close once.
    if (FClosed)
        return;
    FClosed = true;
    FHost.LeqFormClosed(this);
    // Graph windows already destroyed are skipped through their null QPointer.
    for (const QPointer<TfrmGraph> &graph : FGraphs)
        if (graph)
            graph->close();
}

} // namespace views
