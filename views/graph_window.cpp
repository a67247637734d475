/*
 * Builds and runs one graph window: a wrapping tool bar, a data-set grid shown only in the
 * data-logger role, whole-graph statistics, the chart with a floating readout label, and a slider
 * whose two thumbs are cursors A and B with statistics for the points between them. ReadLevels
 * pulls the chart's X and Y arrays; UpdateGraphStatistics fills the fields and resets the slider,
 * then Slider1ValueChange1 draws the two cursor lines. Dragging a line moves a cursor through
 * DragCursor and SetCursor. Closing runs closeEvent, then FormCloseQuery, then FormClose, which
 * reports unsaved marks and the close to the TGraphHost. gAnnotationMode is shared by all graph
 * windows.
 */
#include "views/graph_window.h"

#include "chart/control/gxsgraph.h"
#include "controls/lang_form.h"
#include "controls/translation_data.h"
#include "i18n/base/lx_languages.h"
#include "i18n/lx_linked.h"
#include "platform/chartlib/chart_ids.h"
#include "platform/chartlib/render/chart_render.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/app_application.h"
#include "platform/ui/component_adapters.h"
#include "platform/ui/cursor.h"
#include "platform/ui/locale_settings.h"
#include "platform/ui/mdi_area.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/ui_services.h"
#include "resources/pictures.h"
#include "views/chart_records.h"
#include "views/flow_layout.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace views {

// -99 means the plain pointer. The value is shared by every graph window, and each window's
// FormShow sets it back.
int gAnnotationMode = -99;
// These QPointers turn null by themselves when their window is deleted.
QPointer<TfrmGraph> gLeqCurveGraph;
QPointer<TfrmGraph> gLeqGraph;

namespace {

// The largest rate txtSamplingRateChange passes to the host; any larger entry is ignored.
constexpr double kMaxSamplingRate = 86400.0;
// The height of both the slider panel and the slider itself.
constexpr int kSliderHeight = 22;

WideString Wide(const QString &text)
{
    return text.toStdU16String();
}

// A read-only field wide enough for the texts it will hold.
QLineEdit *Field(QWidget *parent, const char *name, const QStringList &samples)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    // The field is as wide as its widest sample plus 14 pixels: samples 60 and 48 pixels wide give
    // 74.
    int width = 0;
    for (const QString &s : samples)
        width = std::max(width, edit->fontMetrics().horizontalAdvance(s));
    edit->setFixedWidth(width + 14);
    return edit;
}

QLabel *Caption(QWidget *parent, const char *name, const char *text)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A labelled group of fields that the flow layout keeps together; an at sign
// stands between a value and its time.
QWidget *Group(QWidget *parent, QLabel *label, std::initializer_list<QWidget *> fields)
{
    auto *group = new QWidget(parent);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    label->setParent(group);
    row->addWidget(label);
    bool first = true;
    for (QWidget *field : fields) {
        if (!first)
            row->addWidget(new QLabel(QStringLiteral("@"), group));
        first = false;
        field->setParent(group);
        row->addWidget(field);
    }
    return group;
}

// A named panel with a layout of its own (no margins).
template <class Layout> QWidget *Panel(QWidget *parent, const char *name, Layout *&layout)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    // The layout is handed back through the reference so that the caller can fill the panel.
    layout = new Layout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// Sum, count, maximum and minimum of the levels of points first .. last.
// Points without a reading (the null level) are left out; the first of equal
// extremes wins.
struct TLevels {
    double sum = 0;
    int count = 0;
    float maximum = 0, minimum = 0;
    int maxIndex = 0, minIndex = 0;
};
// The extremes start from the sentinels passed in, and strict comparisons keep the first of equal
// values. With levels 50, null, 70, 70 and sentinels -9999/9999, the result is sum 190, count 3,
// maximum 70 at index 2 and minimum 50 at index 0. When count is 0, both indexes stay 0.
template <class Level>
TLevels SummariseLevels(int first, int last, float maximum, float minimum, Level level)
{
    TLevels r;
    r.maximum = maximum;
    r.minimum = minimum;
    for (int i = first; i <= last; ++i) {
        const float v = level(i);
        if (v == kNullLevel)
            continue;
        r.sum += v;
        ++r.count;
        if (v > r.maximum) {
            r.maximum = v;
            r.maxIndex = i;
        }
        if (v < r.minimum) {
            r.minimum = v;
            r.minIndex = i;
        }
    }
    return r;
}

QStringList LevelSamples()
{
    // These widths are only for sizing the level fields.
    return {QStringLiteral("-8888.8"), QStringLiteral("9999.0")};
}

void SetBoxText(QComboBox *box, const QString &text)
{
    // An editable box shows any text. A list can only select one of its items, so a text it does
    // not hold leaves the current choice as it is.
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    // A list shows only its items: a text it does not hold leaves the choice.
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

// ---- texts -----------------------------------------------------------------------------------

QString LevelText(double db)
{
    // The rtl helpers produce ANSI text; each text helper here converts it for Qt.
    return ui::AnsiToQString(rtl::LevelText(db));
}

QString DateTimeText(rtl::TDateTime dt)
{
    return ui::AnsiToQString(rtl::DateTimeToStr(dt));
}

QString TimeText(rtl::TDateTime dt)
{
    return ui::AnsiToQString(rtl::TimeToStr(dt));
}

rtl::TDateTime RoundUpTime(rtl::TDateTime dt)
{
    return rtl::RoundDisplaySeconds(dt);
}

void RedrawChart(GXSGraph &chart)
{
    // The arguments are zeroed first, then the image is reset and only after that invalidated, so
    // the repaint draws the reset image.
    chart.SetGXnarg1(0);
    chart.SetGXnarg2(0);
    chart.SetGXactions(sgResetImage);
    chart.SetGXactions(sgInvalidateImage);
}

// ---- construction ----------------------------------------------------------------------------

TfrmGraph::TfrmGraph(TGraphHost &host, TGraphRole role, QObject *owner)
    : QWidget(nullptr), FHost(host), FRole(role)
{
    setObjectName(QStringLiteral("frmGraph"));
    resize(780, 560);

    // The data sets sit left of a column holding the statistics, the chart panel and the cursor
    // statistics; only the chart panel and that column stretch.
    BuildToolBar();
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    body->addWidget(BuildDataSets());
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(BuildGraphStatistics());
    column->addWidget(BuildGraphPanel(), 1);
    column->addWidget(BuildCursorStatistics());
    body->addLayout(column, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(ToolBar1);
    layout->addLayout(body, 1);

    // When the owner goes, this window goes too, through the MDI sub-window holding it if there is
    // one. deleteLater defers the deletion until control returns to the event loop.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] {
            if (QMdiSubWindow *sub = ui::SubWindowHolding(this))
                sub->deleteLater();
            else
                deleteLater();
        });

    FForm = ui::CreateFormComponent(this, "TfrmGraph");
    lxLangLinked_frmGraph = controls::LoadFormTranslation<i18n::TlxLangLinked>(
        FForm, host.LangDispatcher(), i18n::kLanguageCount, controls::TranslationData("TfrmGraph"));
    lxLangLinked_frmGraph->SetName("lxLangLinked_frmGraph");
    // The form is read: its chart takes up the stored values at once, shown or not.
    GXSGraph1->Loaded();
    // FormCreate reads titles through StringById, which uses lxLangLinked_frmGraph, so it must run
    // after the translation is loaded.
    FormCreate();
}

TfrmGraph::~TfrmGraph()
{
    // The chart's events must not reach a window that is going.
    if (GXSGraph1) {
        // Every handler captures this; clearing them stops calls into a half-destroyed window.
        GXSGraph1->OnMouseMove = nullptr;
        GXSGraph1->OnMouseUp = nullptr;
        GXSGraph1->OnVertLineAnnotHotSpot = nullptr;
        GXSGraph1->OnClick = nullptr;
        GXSGraph1->OnDataHotSpot = nullptr;
        GXSGraph1->OnGraphAnnotHotSpot = nullptr;
        GXSGraph1->OnZoomIn = nullptr;
        GXSGraph1->OnZoomOut = nullptr;
        GXSGraph1->OnHorzScroll = GXSGraph1->OnVertScroll = nullptr;
        GXSGraph1->OnCustomizeDlg = nullptr;
    }
    if (Slider1)
        Slider1->OnValueChange1 = Slider1->OnValueChange2 = nullptr;
}

void TfrmGraph::BuildToolBar()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The bar wraps in a narrow window rather than cutting its buttons off.
    auto *row = new TFlowLayout(ToolBar1, 1, 1);
    row->setContentsMargins(2, 2, 2, 0);
    // Makes a 26-pixel auto-raise button with a 20-pixel icon; checkable buttons keep their state.
    auto tool = [this, row](const char *name, const char *hint, const char *icon, bool checkable) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromLatin1(hint));
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(26, 26);
        button->setAutoRaise(true);
        button->setCheckable(checkable);
        row->addWidget(button);
        return button;
    };
    // The optional name lets a separator be kept and hidden later, as tbntSep3 is.
    auto separator = [this, row](const char *name = nullptr) {
        auto *line = new QFrame(ToolBar1);
        if (name)
            line->setObjectName(QString::fromLatin1(name));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedSize(8, 24);
        row->addWidget(line);
        return line;
    };
    auto button = [this, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };

    ToolButton1 = tool("ToolButton1", "Toggle Graph Statistic", pictures::kGraphStatistics, true);
    ToolButton2 =
        tool("ToolButton2", "Toggle Line Cursor Statistic", pictures::kGraphCursorStatistics, true);
    ToolButton1->setChecked(true);
    ToolButton2->setChecked(true);
    separator();
    ToolButton4 = tool("ToolButton4", "Normal Cursor", pictures::kGraphNormalCursor, true);
    ToolButton9 = tool("ToolButton9", "Text", pictures::kGraphText, true);
    ToolButton5 = tool("ToolButton5", "Draw A Cross On Graph", pictures::kGraphCross, true);
    // Two groups of check buttons on one tool bar, one button down in each:
    // the three modes, and the two views.
    auto group = [this](std::initializer_list<QToolButton *> buttons) {
        // QButtonGroup is exclusive by default, so checking one button in a group unchecks the
        // others.
        auto *g = new QButtonGroup(this);
        for (QToolButton *b : buttons)
            g->addButton(b);
    };
    group({ToolButton4, ToolButton9, ToolButton5});
    ToolButton4->setChecked(true);
    ToolButton13 = tool("ToolButton13", "Erase Annotation", pictures::kGraphErase, false);
    separator();
    UndoZoom = tool("UndoZoom", "Undo Zoom", pictures::kGraphUndoZoom, false);
    UndoZoom->setEnabled(false);
    ToolButton6 = tool("ToolButton6", "Color", pictures::kGraphColor, true);
    ToolButton7 = tool("ToolButton7", "Monochrome", pictures::kGraphMonochrome, true);
    group({ToolButton6, ToolButton7});
    // The view buttons stay hidden, but their group and handler still work.
    ToolButton6->hide();
    ToolButton7->hide();
    separator();
    Button1 = button("Button1", "Graph Option");
    bunCalLEQ = button("bunCalLEQ", "CAL Leq");
    Button2 = button("Button2", "Export Statistic");
    tbntSep3 = separator("tbntSep3");
    tbntClr = tool("tbntClr", "Clear", pictures::kGraphClear, false);
    // Both stay hidden until tbntClrClick shows them.
    tbntSep3->hide();
    tbntClr->hide();

    // Every handler runs guarded: an exception it raises is shown, not passed to Qt.
    auto onClick = [this](QAbstractButton *b, void (TfrmGraph::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                ui::GuardedSlot([this, handler](bool) { (this->*handler)(); }));
    };
    onClick(ToolButton1, &TfrmGraph::ToolButton1Click);
    onClick(ToolButton2, &TfrmGraph::ToolButton2Click);
    onClick(tbntClr, &TfrmGraph::tbntClrClick);
    onClick(ToolButton4, &TfrmGraph::ToolButton4Click);
    onClick(ToolButton9, &TfrmGraph::ToolButton9Click);
    onClick(ToolButton5, &TfrmGraph::ToolButton5Click);
    onClick(ToolButton13, &TfrmGraph::ToolButton13Click);
    onClick(UndoZoom, &TfrmGraph::UndoZoomClick);
    // Both view buttons call one handler, which reads only ToolButton7.
    onClick(ToolButton6, &TfrmGraph::ToolButton7Click);
    onClick(ToolButton7, &TfrmGraph::ToolButton7Click);
    onClick(Button1, &TfrmGraph::Button1Click);
    onClick(bunCalLEQ, &TfrmGraph::bunCalLEQClick);
    onClick(Button2, &TfrmGraph::Button2Click);
}

QWidget *TfrmGraph::BuildGraphStatistics()
{
    TFlowLayout *flow = nullptr;
    // A flow layout, so the labelled groups wrap to the next line in a narrow window.
    pnlGraphStatistic = Panel(this, "pnlGraphStatistic", flow);
    flow->setContentsMargins(4, 2, 4, 2);
    QWidget *p = pnlGraphStatistic;

    txtStartTime = Field(p, "txtStartTime", ui::DateTimeSamples());
    QHBoxLayout *rateRow = nullptr;
    pnlSamplingRate = Panel(p, "pnlSamplingRate", rateRow);
    txtSamplingRate = new QComboBox(pnlSamplingRate);
    txtSamplingRate->setObjectName(QStringLiteral("txtSamplingRate"));
    // Typed text is never added to the items (NoInsert); the handler only reads it.
    txtSamplingRate->setEditable(true);
    txtSamplingRate->setInsertPolicy(QComboBox::NoInsert);
    txtSamplingRate->setMinimumWidth(
        txtSamplingRate->fontMetrics().horizontalAdvance(QStringLiteral("88888.8")) + 36);
    rateRow->addWidget(txtSamplingRate);
    // Only the real-time window's box is the user's (SetSamplingRateList).
    pnlSamplingRate->setEnabled(false);
    const auto rateChange =
        ui::GuardedSlot([this](const QString &text) { txtSamplingRateChange(text); });
    // Choosing an item and typing both reach the same handler.
    connect(txtSamplingRate, &QComboBox::textActivated, this, rateChange);
    connect(txtSamplingRate->lineEdit(), &QLineEdit::textEdited, this, rateChange);

    // Sized for an 8-digit point count.
    txtDataNo = Field(p, "txtDataNo", {QStringLiteral("88888888")});
    txtAvgAll = Field(p, "txtAvgAll", LevelSamples());
    txtMax = Field(p, "txtMax", LevelSamples());
    txtMaxTime = Field(p, "txtMaxTime", ui::DateTimeSamples());
    txtMin = Field(p, "txtMin", LevelSamples());
    txtMinTime = Field(p, "txtMinTime", ui::DateTimeSamples());

    flow->addWidget(Group(p, Caption(p, "Label1", "Start Time:"), {txtStartTime}));
    flow->addWidget(Group(p, Caption(p, "Label2", "Sampling Rate:"), {pnlSamplingRate}));
    flow->addWidget(Group(p, Caption(p, "Label3", "DataNo:"), {txtDataNo}));
    flow->addWidget(Group(p, Caption(p, "Label4", "Avg.:"), {txtAvgAll}));
    flow->addWidget(Group(p, Caption(p, "Label5", "Maximum:"), {txtMax, txtMaxTime}));
    flow->addWidget(Group(p, Caption(p, "Label6", "Minimum:"), {txtMin, txtMinTime}));
    return pnlGraphStatistic;
}

QWidget *TfrmGraph::BuildDataSets()
{
    QVBoxLayout *layout = nullptr;
    pnlDataSets = Panel(this, "pnlDataSets", layout);
    layout->setContentsMargins(2, 2, 0, 2);
    Grid2 = new ui::TStringGrid(pnlDataSets);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    // Eight columns; row 0 holds the titles and row 1 starts empty.
    Grid2->SetColCount(8);
    Grid2->SetFixedRows(1);
    Grid2->SetRowCount(2);
    Grid2->SetOptions(ui::goRowSelect);
    layout->addWidget(Grid2);
    pnlDataSets->setFixedWidth(405);
    // Only the data-logger window shows its data sets.
    pnlDataSets->setVisible(FRole == TGraphRole::DataLogger);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ChangeDateTime1 = PopupMenu1->addAction(ui::QtCaption(QStringLiteral("Change Date & Time")));
    ChangeDateTime1->setObjectName(QStringLiteral("ChangeDateTime1"));
    Grid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Grid2->viewport()->mapToGlobal(pos)); });
    connect(ChangeDateTime1, &QAction::triggered, this,
            ui::GuardedSlot([this](bool) { ChangeDateTime1Click(); }));
    // The grid runs its handlers guarded itself.
    connect(Grid2, &ui::TStringGrid::cellClicked, this, [this](int, int) { Grid2Click(); });
    return pnlDataSets;
}

QWidget *TfrmGraph::BuildGraphPanel()
{
    QVBoxLayout *layout = nullptr;
    pnlGraph = Panel(this, "pnlGraph", layout);
    GXSGraph1 = new GXSGraph(pnlGraph);
    GXSGraph1->setObjectName(QStringLiteral("GXSGraph1"));
    // Applies the stored form values to the chart before any other set-up.
    GXSGraph1->ApplyGraphFormValues();
    ui::MarkChart(GXSGraph1); // Tile and Cascade keep it high enough to read
    layout->addWidget(GXSGraph1);

    Panel12 = new QLabel(pnlGraph);
    Panel12->setObjectName(QStringLiteral("Panel12"));
    Panel12->setFrameShape(QFrame::Panel);
    Panel12->setFrameShadow(QFrame::Raised);
    Panel12->setAutoFillBackground(true);
    Panel12->setMargin(2);
    Panel12->hide(); // shown with its first readout
    // Raised above the chart so it stays visible once shown.
    Panel12->raise();
    // The mouse goes through it to the chart under it.
    Panel12->setAttribute(Qt::WA_TransparentForMouseEvents);

    GXSGraph1->OnMouseMove = [this](QObject *sender, TShiftState, int x, int y) {
        // The event's coordinates are dropped; GXSGraph1MouseMove reads the chart's own MousePoint
        // record.
        GXSGraph1MouseMove(sender, x, y);
    };
    GXSGraph1->OnMouseUp = [this](QObject *sender, TMouseButton, TShiftState, int, int) {
        GXSGraph1MouseUp(sender);
    };
    GXSGraph1->OnVertLineAnnotHotSpot = [this](QObject *sender, std::int32_t dbl,
                                               std::int32_t index) {
        GXSGraph1VertLineAnnotHotSpot(sender, dbl, index);
    };
    WireMarks();
    // Resize and leave events of these widgets reach eventFilter.
    GXSGraph1->installEventFilter(this);
    pnlGraph->installEventFilter(this);
    return pnlGraph;
}

QWidget *TfrmGraph::BuildCursorStatistics()
{
    QVBoxLayout *layout = nullptr;
    pnlStatistic = Panel(this, "pnlStatistic", layout);
    layout->setSpacing(2);

    pnlSlider = new QWidget(pnlStatistic);
    pnlSlider->setObjectName(QStringLiteral("pnlSlider"));
    pnlSlider->setFixedHeight(kSliderHeight);
    Slider1 = new controls::Tslider2(pnlSlider);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // An empty range until UpdateGraphStatistics sets it from the point count.
    Slider1->SetMin(0);
    Slider1->SetMax(0);
    Slider1->SetValue1(0);
    Slider1->SetValue2(0);
    Slider1->SetTrackWidth(5);
    Slider1->SetThumbHeight(16);
    Slider1->SetTrackColor(palette().color(QPalette::Base));
    Slider1->setGeometry(0, 0, 200, kSliderHeight);
    Slider1->OnValueChange1 = [this](QObject *sender) { Slider1ValueChange1(sender); };
    // Moving either thumb runs the same handler, which reads both values.
    Slider1->OnValueChange2 = Slider1->OnValueChange1;
    pnlSlider->installEventFilter(this);
    layout->addWidget(pnlSlider);

    auto *fields = new QWidget(pnlStatistic);
    auto *flow = new TFlowLayout(fields);
    flow->setContentsMargins(4, 0, 4, 2);
    txtCursorA = Field(fields, "txtCursorA", LevelSamples());
    txtCursorATime = Field(fields, "txtCursorATime", ui::DateTimeSamples());
    txtCursorB = Field(fields, "txtCursorB", LevelSamples());
    txtCursorBTime = Field(fields, "txtCursorBTime", ui::DateTimeSamples());
    txtMaxAB = Field(fields, "txtMaxAB", LevelSamples());
    txtMaxABTime = Field(fields, "txtMaxABTime", ui::DateTimeSamples());
    txtMinAB = Field(fields, "txtMinAB", LevelSamples());
    txtMinABTime = Field(fields, "txtMinABTime", ui::DateTimeSamples());
    txtAvgAB = Field(fields, "txtAvgAB", LevelSamples());
    flow->addWidget(
        Group(fields, Caption(fields, "Label7", "Cursor A:"), {txtCursorA, txtCursorATime}));
    flow->addWidget(
        Group(fields, Caption(fields, "Label8", "Cursor B:"), {txtCursorB, txtCursorBTime}));
    flow->addWidget(
        Group(fields, Caption(fields, "Label9", "Max.Between A and B:"), {txtMaxAB, txtMaxABTime}));
    flow->addWidget(Group(fields, Caption(fields, "Label10", "Min.Between A and B:"),
                          {txtMinAB, txtMinABTime}));
    flow->addWidget(Group(fields, Caption(fields, "Label11", "Avg. Between A and B:"), {txtAvgAB}));
    layout->addWidget(fields);
    return pnlStatistic;
}

// ---- window events ---------------------------------------------------------------------------

void TfrmGraph::FormCreate()
{
    // Columns 0 to 6 take titles IDS_0 to IDS_6; column 7 has the fixed title "LEVEL".
    for (int c = 0; c <= 6; ++c)
        Grid2->SetCell(c, 0, StringById(("IDS_" + std::to_string(c)).c_str()));
    Grid2->SetCell(7, 0, QStringLiteral("LEVEL"));
    const int widths[8] = {25, 60, 60, 40, 40, 40, 40, 60};
    for (int c = 0; c < 8; ++c)
        Grid2->SetColWidth(c, widths[c]);
    for (int c = 0; c < Grid2->ColCount(); ++c)
        Grid2->SetCell(c, 1, QString());
    // The widths above are the smallest. A set's start may be corrected to
    // any date after the download: the date column holds the widest.
    FitDataSetGrid({{QStringLiteral("4000")},
                    ui::DateSamples(),
                    {QStringLiteral("88:88:88")},
                    {QStringLiteral("88:88")},
                    {},
                    {QStringLiteral("dBA"), QStringLiteral("dBC")},
                    {QStringLiteral("FAST"), QStringLiteral("SLOW")},
                    {QStringLiteral("30-130")}});
}

void TfrmGraph::FitDataSetGrid(const std::vector<QStringList> &texts)
{
    int total = 0;
    for (int c = 0; c < Grid2->ColCount(); ++c) {
        // Columns with no sample list are fitted to their titles only.
        Grid2->FitColumn(c, size_t(c) < texts.size() ? texts[size_t(c)] : QStringList());
        total += Grid2->ColWidth(c);
    }
    const int chrome =
        2 * Grid2->frameWidth() + Grid2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // The panel only widens, by the columns plus both frames, a scroll bar and 8 pixels: columns
    // of 420, frame 1 and a 16-pixel bar give 446, which replaces 405.
    pnlDataSets->setFixedWidth(std::max(pnlDataSets->width(), total + chrome));
}

void TfrmGraph::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only, guarded so that an exception is reported.
    if (!FShown) {
        FShown = true;
        ui::Guarded([this] { FormShow(); });
    }
}

void TfrmGraph::FormShow()
{
    ToolButton6->setChecked(true);
    GXSGraph1->SetArrowCursor(1);
    gAnnotationMode = -99;
    // The item list is rebuilt from kSamplingRates while the typed text is kept. A list box shows
    // no choice afterwards.
    const QString text = txtSamplingRate->currentText();
    txtSamplingRate->clear();
    for (double rate : kSamplingRates)
        txtSamplingRate->addItem(LevelText(rate));
    if (txtSamplingRate->isEditable())
        txtSamplingRate->setEditText(text);
    else
        txtSamplingRate->setCurrentIndex(-1);
}

void TfrmGraph::FormActivate()
{
    FHost.GraphActivated(*this);
}

bool TfrmGraph::DataUnsaved() const
{
    // Only this window's own mark counts: the logger mark in the data-logger role, the real-time
    // mark in the real-time role; any other role is never unsaved.
    return (FRole == TGraphRole::DataLogger && FHost.LoggerUnsaved()) ||
           (FRole == TGraphRole::RealTime && FHost.RealTimeUnsaved());
}

bool TfrmGraph::ChangedSinceAgreed()
{
    // For the real-time window, any answer at the last close query counts as agreed; for the
    // others, only "No" does.
    if (FRole == TGraphRole::RealTime)
        return !FAsked && DataUnsaved();
    return !FDataGivenUp && DataUnsaved();
}

bool TfrmGraph::SaveAgainBeforeClose()
{
    // A new save is needed only after a real-time query answered "Yes" that saved the data, and
    // only if samples marked them unsaved again since then.
    if (FRole != TGraphRole::RealTime || !FSavedAtQuery || !FHost.RealTimeUnsaved())
        return true;
    if (!FHost.SaveGraphWindowAgain(*this))
        return false;
    // The mark is cleared only after a successful save; a failed save leaves it set and returns
    // false.
    FHost.SetRealTimeUnsaved(false);
    return true;
}

bool TfrmGraph::FormCloseQuery()
{
    // Each question belongs to the window whose data it is about; "Yes" saves
    // this window, and a cancelled or failed save keeps it open.
    auto ask = [this](const char *id) {
        FAsked = true;
        return ui::MessageDlg(StringById(id), ui::mtConfirmation, ui::mbYesNoCancel);
    };
    // Reset at every query, so answers from an earlier, cancelled close carry no weight.
    FDataGivenUp = false;
    FAsked = false;
    FSavedAtQuery = false;
    // "Yes" saves, and a failed or cancelled save keeps the window open with the mark still set;
    // "No" gives the data up; "Cancel" keeps the window open.
    if (FRole == TGraphRole::DataLogger && FHost.LoggerUnsaved()) {
        const ui::TModalResult answer = ask("IDS_10");
        if (answer == ui::mrYes) {
            if (!FHost.SaveGraphWindow(*this))
                return false;
            FHost.SetLoggerUnsaved(false);
        } else if (answer == ui::mrNo) {
            FDataGivenUp = true;
        } else {
            return false;
        }
    }
    if (FRole == TGraphRole::RealTime && FHost.RealTimeUnsaved()) {
        const ui::TModalResult answer = ask("IDS_12");
        if (answer == ui::mrYes) {
            // Cleared before the save: a sample that comes while the file is
            // chosen or written (the text formats show a progress window)
            // marks the data unsaved again, and the program's close saves
            // it to the same file once the run has stopped.
            FHost.SetRealTimeUnsaved(false);
            if (!FHost.SaveGraphWindow(*this)) {
                // The mark cleared before the save is restored, so the data still count as
                // unsaved.
                FHost.SetRealTimeUnsaved(true);
                return false;
            }
            FSavedAtQuery = true;
        } else if (answer == ui::mrNo) {
            FDataGivenUp = true;
        } else {
            return false;
        }
        // No: the data go when the window closes (FormClose); a close of the
        // program that is cancelled later keeps them, and asks again.
    }
    return true;
}

void TfrmGraph::FormClose()
{
    // The unsaved marks are cleared before GraphClosed, which lets go of the window.
    if (FRole == TGraphRole::DataLogger)
        FHost.SetLoggerUnsaved(false);
    if (FRole == TGraphRole::RealTime)
        FHost.SetRealTimeUnsaved(false);
    FHost.GraphClosed(*this);
}

void TfrmGraph::closeEvent(QCloseEvent *event)
{
    // A question or save that fails keeps the window open.
    event->ignore();
    ui::Guarded([this, event] {
        if (FHost.WindowInUse(*this)) {
            ui::ShowMessage(StringById("IDS_140"));
            return;
        }
        // When ui::CloseAgreed is true, the questions are skipped.
        if (!ui::CloseAgreed(this) && !FormCloseQuery())
            return;
        event->accept();
        // Runs only after the close has been accepted.
        FormClose();
    });
}

bool TfrmGraph::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // The chart lays its plot out in its own resize handling, which runs
        // after this filter: the slider follows once that is done.
        if (watched == GXSGraph1 || watched == pnlSlider)
            QTimer::singleShot(0, this, &TfrmGraph::FormResize);
        if (watched == pnlGraph)
            pnlGraphResize();
    }
    if (event->type() == QEvent::Leave && watched == GXSGraph1)
        HideReadout();
    return QWidget::eventFilter(watched, event);
}

void TfrmGraph::FormResize()
{
    AlignSlider();
}

void TfrmGraph::pnlGraphResize()
{
    PlaceReadout();
}

void TfrmGraph::PlaceReadout()
{
    const auto plot =
        ReadChartRecord<chartlib::ChartRect>(GXSGraph1->GethObject(), chartlib::prop::PlotRect);
    // Placed one pixel inside the plot's top-left corner, in the graph panel's coordinates.
    Panel12->move(GXSGraph1->pos() + QPoint(plot.left + 1, plot.top + 1));
}

void TfrmGraph::HideReadout()
{
    Panel12->hide();
}

void TfrmGraph::AlignSlider()
{
    const auto plot =
        ReadChartRecord<chartlib::ChartRect>(GXSGraph1->GethObject(), chartlib::prop::PlotRect);
    // The plot's left edge relative to the slider panel: with the chart at x 10 in the window,
    // plot.left 60 and the panel at x 5, the result is 65. The width is the plot's width, never
    // negative.
    const int left =
        GXSGraph1->mapTo(this, QPoint(plot.left, 0)).x() - pnlSlider->mapTo(this, QPoint(0, 0)).x();
    Slider1->setGeometry(left, 0, std::max(0, plot.right - plot.left), pnlSlider->height());
}

void TfrmGraph::Grid2Click()
{
    const int top = Grid2->Selection().Top;
    // Row 0 holds the titles, so row r is data set r-1; an empty row names no set.
    if (!Grid2->Cell(1, top).isEmpty())
        FHost.ShowDataSet(top - 1);
}

void TfrmGraph::ChangeDateTime1Click()
{
    const int top = Grid2->Selection().Top;
    if (!Grid2->Cell(1, top).isEmpty())
        FHost.ChangeDataSetTime(top - 1);
}

QString TfrmGraph::StringById(const char *id) const
{
    return controls::StringById(lxLangLinked_frmGraph, id);
}

// ---- statistics ------------------------------------------------------------------------------

void TfrmGraph::ClearGraphStatistics()
{
    for (QLineEdit *edit :
         {txtStartTime, txtDataNo, txtAvgAll, txtMax, txtMaxTime, txtMin, txtMinTime})
        edit->clear();
    // Only an editable box is blanked; a list keeps its choice.
    if (txtSamplingRate->isEditable())
        txtSamplingRate->setEditText(QString());
}

// Both arrays are sized to the chart's point count and filled in one call each. The result counts
// points up to the first X of 0.0: 200 points with 37 filled give 37.
int TfrmGraph::ReadLevels(std::vector<double> &x, std::vector<float> &y) const
{
    const chartlib::HCHART h = GXSGraph1->GethObject();
    const int points = std::max(0, GXSGraph1->GetPoints());
    x.assign(static_cast<std::size_t>(points), 0.0);
    y.assign(static_cast<std::size_t>(points), 0.0f);
    if (points > 0) {
        chartlib::ChartGetProperty(h, chartlib::prop::XDataII, std::span<double>(x));
        chartlib::ChartGetProperty(h, chartlib::prop::YData, std::span<float>(y));
    }
    // Points after the first unfilled one (X 0.0) are capacity, not data.
    return int(std::find(x.begin(), x.end(), 0.0) - x.begin());
}

void TfrmGraph::UpdateGraphStatistics()
{
    std::vector<double> x;
    std::vector<float> y;
    const int n = ReadLevels(x, y);
    // Kept for other members of the window to read.
    FPointsInUse = n;

    ClearGraphStatistics();
    if (n > 0) {
        const double first = x[0], last = x[size_t(n - 1)];
        txtStartTime->setText(DateTimeText(RoundUpTime(first)));
        // The mean spacing in seconds: 11 points spanning 20 seconds give 2.0. A single point
        // gives 0.
        const double interval = n > 1 ? (last - first) * rtl::SecsPerDay / (n - 1) : 0.0;
        SetBoxText(txtSamplingRate, LevelText(interval));
        txtDataNo->setText(QString::number(n));

        // Null points (no reading) count as points but not as levels.
        const TLevels levels =
            SummariseLevels(0, n - 1, -9999.0f, 9999.0f, [&y](int i) { return y[size_t(i)]; });
        if (levels.count > 0) {
            txtAvgAll->setText(LevelText(levels.sum / levels.count));
            txtMax->setText(LevelText(levels.maximum));
            txtMaxTime->setText(DateTimeText(RoundUpTime(x[size_t(levels.maxIndex)])));
            txtMin->setText(LevelText(levels.minimum));
            txtMinTime->setText(DateTimeText(RoundUpTime(x[size_t(levels.minIndex)])));
        }
    }

    // The slider under the plot, its thumbs a third and two thirds in. The
    // cursors follow once, from the final values, even when none changed.
    AlignSlider();
    // While set, the slider's change handler stores the thumbs without redrawing, so the four
    // setters below cause no partial updates.
    FSettingSlider = true;
    Slider1->SetMin(0);
    Slider1->SetMax(std::max(0, n - 1));
    Slider1->SetValue1(n / 3);
    // n = 10 gives a range of 0 to 9 with thumbs at 3 and 6. The product 2n is computed in 64
    // bits.
    Slider1->SetValue2(int((2 * std::int64_t(n)) / 3));
    FSettingSlider = false;
    // Called once with the final values, whether or not any setter fired the handler.
    Slider1ValueChange1(Slider1);
}

void TfrmGraph::Slider1ValueChange1(QObject *)
{
    // Stored even while the slider is being set, so the indexes always match the thumbs.
    FCursorA = Slider1->Value1();
    FCursorB = Slider1->Value2();
    if (FSettingSlider)
        return;
    // A maximum of 0 or less means one point or none.
    if (Slider1->Maximum() <= 0) {
        // One point or none: no cursors to show.
        ClearCursors();
        RedrawChart(*GXSGraph1);
        return;
    }
    ShowCursor(0);
    ShowCursor(1);
    UpdateCursorStatistics();
    pnlSlider->update();
    RedrawChart(*GXSGraph1);
}

void TfrmGraph::ShowCursor(int k)
{
    const int index = k == 0 ? FCursorA : FCursorB;
    // Uses subset 0 and draws vertical line annotation k at the point's X, labelled with the time
    // and level.
    const double x = GXSGraph1->GetXDataII(0, index);
    const float level = GXSGraph1->GetYData(0, index);
    const rtl::TDateTime t = RoundUpTime(x);
    (k == 0 ? txtCursorA : txtCursorB)->setText(LevelText(level));
    (k == 0 ? txtCursorATime : txtCursorBTime)->setText(DateTimeText(t));
    GXSGraph1->SetVertLineAnnotation(k, x);
    GXSGraph1->SetVertLineAnnotationText(k, Wide(QStringLiteral("|t") + TimeText(t) +
                                                 QLatin1Char('\n') + LevelText(level) +
                                                 QStringLiteral("dB")));
}

void TfrmGraph::ClearCursors()
{
    for (QLineEdit *edit : {txtCursorA, txtCursorATime, txtCursorB, txtCursorBTime, txtMaxAB,
                            txtMaxABTime, txtMinAB, txtMinABTime, txtAvgAB})
        edit->clear();
    // Lines at X 0.0 lie before every date-time scale: nothing is drawn.
    for (int k = 0; k < 2; ++k) {
        GXSGraph1->SetVertLineAnnotation(k, 0.0);
        GXSGraph1->SetVertLineAnnotationText(k, WideString());
    }
}

void TfrmGraph::UpdateCursorStatistics()
{
    const int lo = std::min(FCursorA, FCursorB);
    // Order-independent, with the upper end clamped to the last point: A 8 and B 3 on 6 points
    // give points 3 to 5.
    const int hi = std::min(std::max(FCursorA, FCursorB), GXSGraph1->GetPoints() - 1);
    const TLevels levels = SummariseLevels(std::max(0, lo), hi, -99999.0f, 99999.0f,
                                           [this](int i) { return GXSGraph1->GetYData(0, i); });
    for (QLineEdit *edit : {txtMaxAB, txtMaxABTime, txtMinAB, txtMinABTime, txtAvgAB})
        edit->clear();
    if (levels.count == 0)
        return;
    txtMaxAB->setText(LevelText(levels.maximum));
    txtMinAB->setText(LevelText(levels.minimum));
    txtAvgAB->setText(LevelText(levels.sum / levels.count));
    // The times as stored, not rounded.
    txtMaxABTime->setText(DateTimeText(GXSGraph1->GetXDataII(0, levels.maxIndex)));
    txtMinABTime->setText(DateTimeText(GXSGraph1->GetXDataII(0, levels.minIndex)));
}

// ---- mouse readout and cursor drag -----------------------------------------------------------

void TfrmGraph::GXSGraph1MouseMove(QObject *, int, int)
{
    const chartlib::HCHART h = GXSGraph1->GethObject();
    const auto mouse = ReadChartRecord<chartlib::PointRecord>(h, chartlib::prop::MousePoint);
    // The hit test must come first so that HotSpotData reflects the point under the pointer.
    chartlib::ChartHitTest(h, mouse.x, mouse.y);
    const auto plot = ReadChartRecord<chartlib::ChartRect>(h, chartlib::prop::PlotRect);
    const auto hot = ReadChartRecord<chartlib::HotSpotRecord>(h, chartlib::prop::HotSpotData);
    std::int32_t axis = 0, px = mouse.x, py = mouse.y;
    double dataX = 0, dataY = 0;
    chartlib::ChartConvertPoint(h, &axis, &px, &py, &dataX, &dataY, 0, 0, 0);

    // Outside the plot the readout is hidden and no cursor is dragged.
    if (mouse.x < plot.left || mouse.x > plot.right || mouse.y < plot.top ||
        mouse.y > plot.bottom) {
        HideReadout();
        return;
    }
    Panel12->setText(LevelText(dataY) + QStringLiteral("dB@") + TimeText(dataX));
    Panel12->adjustSize();
    PlaceReadout();
    Panel12->show();

    // On a cursor line nothing moves: the line is where the pointer is.
    if (hot.type == chartlib::hotspot::VertLineAnnotation)
        return;
    // When both flags are set, only cursor A moves.
    if (FDragCursorA) {
        if (DragCursor(0, dataX)) {
            UpdateCursorStatistics();
            SetCursorA(dataY);
        }
    } else if (FDragCursorB) {
        if (DragCursor(1, dataX)) {
            UpdateCursorStatistics();
            SetCursorB(dataY);
        }
    }
}

bool TfrmGraph::DragCursor(int k, double dataX)
{
    // Steps the index one point at a time toward the pointer until it reaches a point at or past
    // dataX, or the end of the range. With the line at x(4) and the pointer between x(6) and x(7),
    // it stops at 7. The result is false when nothing moves.
    std::int32_t &cursor = k == 0 ? FCursorA : FCursorB;
    const int last = Slider1->Maximum();
    const double line = GXSGraph1->GetVertLineAnnotation(k);
    auto x = [this](int i) { return GXSGraph1->GetXDataII(0, i); };
    if (line < dataX && cursor < last) {
        while (x(cursor) < dataX && cursor < last)
            ++cursor;
    } else if (line > dataX && cursor > 0) {
        while (x(cursor) > dataX && cursor > 0)
            --cursor;
    } else {
        return false;
    }
    return true;
}

void TfrmGraph::SetCursorA(double dataY)
{
    SetCursor(0, dataY);
}

void TfrmGraph::SetCursorB(double dataY)
{
    SetCursor(1, dataY);
}

void TfrmGraph::SetCursor(int k, double dataY)
{
    const int index = k == 0 ? FCursorA : FCursorB;
    // The thumb follows the index, so the slider matches the dragged line.
    if (k == 0)
        Slider1->SetValue1(index);
    else
        Slider1->SetValue2(index);
    Slider1->update();

    // The pointer snaps onto the line.
    const chartlib::HCHART h = GXSGraph1->GethObject();
    std::int32_t axis = 0, px = 0, py = 0;
    double dx = GXSGraph1->GetXDataII(0, index), dy = dataY;
    // With the last argument 1, data values go in and pixels come out; the pointer moves only when
    // the conversion succeeds.
    if (chartlib::ChartConvertPoint(h, &axis, &px, &py, &dx, &dy, 0, 0, 1))
        ui::SetCursorPos(GXSGraph1->mapToGlobal(QPoint(px, py)));

    ShowCursor(k);
    RedrawChart(*GXSGraph1);
}

void TfrmGraph::GXSGraph1VertLineAnnotHotSpot(QObject *, std::int32_t, std::int32_t nIndex)
{
    // The drag flags set here are cleared by GXSGraph1MouseUp.
    if (nIndex == 0)
        FDragCursorA = true;
    else if (nIndex == 1)
        FDragCursorB = true;
}

void TfrmGraph::GXSGraph1MouseUp(QObject *)
{
    FDragCursorA = FDragCursorB = false;
}

// ---- tool bar --------------------------------------------------------------------------------

void TfrmGraph::ToolButton1Click()
{
    pnlGraphStatistic->setVisible(ToolButton1->isChecked());
    // Showing or hiding the panel moves the graph panel, so the readout is placed again.
    pnlGraphResize();
}

void TfrmGraph::ToolButton2Click()
{
    const bool down = ToolButton2->isChecked();
    pnlStatistic->setVisible(down);
    // The cursor lines are shown and hidden with their statistics.
    GXSGraph1->SetShowVertLineAnnotations(down);
    RedrawChart(*GXSGraph1);
}

void TfrmGraph::tbntClrClick()
{
    setWindowTitle(QString::fromLatin1(kRealTimeCaption));
    tbntSep3->show();
    tbntClr->show();
    const rtl::TDateTime now = rtl::GetClock().Now();
    // A 30-second span expressed in days and held at float precision; the chart gets 200 points,
    // with Y from 30 to 130.
    const double span = double(float(30.0 / rtl::SecsPerDay));
    FHost.SetupGraph(*GXSGraph1, 1, 200, now, now + span, 30.0f, 130.0f);
    GXSGraph1->SetXDataII(0, -1, 0.0);
    GXSGraph1->SetYData(0, -1, 0.0f);
    FHost.RealTimeGraphCleared(*this);
    // Marks from slot 3 up are moved to 0.0 and the count drops to 3, so new marks reuse those
    // slots.
    for (int k = 3; k <= FAnnotationCount; ++k) {
        GXSGraph1->SetGraphAnnotationX(k, 0.0);
        GXSGraph1->SetGraphAnnotationY(k, 0.0);
    }
    FAnnotationCount = 3;
    UpdateGraphStatistics();
    RedrawChart(*GXSGraph1);
}

// ---- sampling rate ---------------------------------------------------------------------------

int TfrmGraph::SamplingRateIndex(double rate)
{
    // The first limit above the rate picks the item: 0.5 gives 0, 2 gives 1, 5 gives 2, and 31
    // gives -1.
    const double limits[6] = {1.5, 2.5, 5.5, 10.5, 20.5, 30.5};
    for (int i = 0; i < 6; ++i)
        if (rate < limits[i])
            return i;
    return -1;
}

void TfrmGraph::SelectSamplingRate(double rate)
{
    const int index = SamplingRateIndex(rate);
    // An index outside the box's items leaves the choice unchanged.
    if (index >= 0 && index < txtSamplingRate->count())
        txtSamplingRate->setCurrentIndex(index);
}

void TfrmGraph::SetSamplingRateList()
{
    // From here on the box is a list only, and it becomes usable.
    txtSamplingRate->setEditable(false);
    pnlSamplingRate->setEnabled(true);
}

void TfrmGraph::txtSamplingRateChange(const QString &text)
{
    // Only the real-time window uses the box's value.
    if (FRole != TGraphRole::RealTime)
        return;
    if (FHost.RealTimeRunning()) {
        // While a run is going, the box goes back to the running rate.
        SelectSamplingRate(FHost.RealTimeRate());
        ui::ShowMessage(QStringLiteral("Can not change Sampling Rate while Real-Time is running."));
        return;
    }
    double rate = 0;
    if (!rtl::TryStrToFloat(ui::QStringToAnsi(text), rate))
        return;
    // Unparsable, non-finite, zero, negative and over-limit rates are dropped without a message.
    if (!std::isfinite(rate) || rate <= 0 || rate > kMaxSamplingRate)
        return;
    FHost.SetRealTimeRate(rate);
}

} // namespace views
