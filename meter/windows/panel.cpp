/*
 * Builds the virtual front panel: a fixed-size picture with display labels and transparent
 * TKeyZone click areas placed over it. Each zone's clicked and doubleClicked signals reach a
 * handler through ui::GuardedSlot; the handler either sends a one-byte key through FHost.PanelKey
 * or shows a "not available" text. The host's status decoding calls DrawReading, SetMainDigits and
 * SetLabelVisible, which swap glyph pixmaps from FHost.Glyphs() and show or hide the indicators.
 * Dragging the picture moves the window or its MDI sub-window through eventFilter. A close runs
 * FormCloseQuery and then FormClose, and FClosed, shared with the destructor, makes
 * FHost.PanelClosed run once.
 */
#include "meter/windows/panel.h"

#include "controls/lang_form.h"
#include "controls/translation_data.h"
#include "i18n/base/lx_languages.h"
#include "i18n/lx_linked.h"
#include "platform/ui/app_application.h"
#include "platform/ui/jpeg/jpeg_picture.h"
#include "platform/ui/mdi_area.h"
#include "platform/ui/ui_services.h"
#include "resources/pictures.h"

#include <QCloseEvent>
#include <QFile>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace meter {

// Only paths ending in ".jpg" go through ui::TryJpegPicture, and its error text is dropped. Any
// other path is loaded by QPixmap directly, which gives a null pixmap when it cannot be read.
QPixmap PanelPicture(const char *resourcePath)
{
    const QString path = QString::fromLatin1(resourcePath);
    if (path.endsWith(QLatin1String(".jpg"))) {
        // Decoded once through libjpeg; a damaged picture leaves the panel blank.
        QImage image;
        QString error;
        if (ui::TryJpegPicture(path, image, error))
            return QPixmap::fromImage(image);
        return QPixmap();
    }
    return QPixmap(path);
}

// ---------------------------------------------------------------------------
// TKeyZone

TKeyZone::TKeyZone(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

bool TKeyZone::event(QEvent *event)
{
    // Returning true swallows the tool tip event, so QLabel never shows it, yet the tool tip text
    // stays set on the zone.
    if (event->type() == QEvent::ToolTip && !FShowHint)
        return true; // the hint is kept for the translation, not shown
    return QLabel::event(event);
}

void TKeyZone::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FPressed = true;
}

void TKeyZone::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press in this zone first. A release dragged off the zone only clears
    // FPressed, because the rect test below fails.
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    // The release that ends a double click is no click of its own.
    if (FAfterDoubleClick) {
        // Cleared here so the next ordinary click counts again.
        FAfterDoubleClick = false;
        return;
    }
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void TKeyZone::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // For a double click Qt delivers press, release, double click, release. The first release has
    // already emitted clicked, so FPressed and FAfterDoubleClick are set here and the final
    // release is consumed without a second click.
    FPressed = true;
    FAfterDoubleClick = true;
    emit doubleClicked();
}

// ---------------------------------------------------------------------------
// TfrmPanel

TfrmPanel::TfrmPanel(TPanelHost &host, QWidget *parent) : QWidget(parent), FHost(host)
{
    // Children are found later by these object names, through Control and findChild.
    setObjectName(QStringLiteral("frmPanel"));
    setWindowTitle(QStringLiteral("Control Panel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientWidth, ClientHeight);
    BuildControls();
    auto *form = ui::CreateFormComponent(this, "TfrmPanel");
    FLang = controls::LoadFormTranslation<i18n::TlxLangLinked>(
        form, FHost.LangDispatcher(), i18n::kLanguageCount, controls::TranslationData("TfrmPanel"));
    FLang->SetName("lxLangLinked_frmPanel");
    FormCreate();
}

TfrmPanel::~TfrmPanel()
{
    // A panel destroyed without a close (the main window going away) still
    // leaves the main window without a dangling panel.
    if (!FClosed) {
        // FormClose sets FClosed when a close goes through, so PanelClosed runs here only for a
        // panel that was never closed.
        FClosed = true;
        FHost.PanelClosed(this);
    }
}

QLabel *TfrmPanel::Picture(const char *name, int left, int top, int width, int height,
                           const QPixmap &pixmap)
{
    auto *image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(left, top, width, height);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A null pixmap leaves the label empty, which is how the hidden placeholders and LCDT1/LCDT2
    // are built.
    if (!pixmap.isNull())
        image->setPixmap(pixmap);
    return image;
}

QLabel *TfrmPanel::Text(const char *name, const QString &caption, int left, int top, int pixelSize,
                        bool bold)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->move(left, top);
    // The label is sized to its caption in this font, so callers give only the top-left position.
    label->adjustSize();
    return label;
}

TKeyZone *TfrmPanel::Zone(const char *name, int left, int top, int width, int height)
{
    auto *zone = new TKeyZone(this);
    zone->setObjectName(QString::fromLatin1(name));
    zone->setGeometry(left, top, width, height);
    return zone;
}

void TfrmPanel::BuildControls()
{
    const TDigitGlyphs &glyphs = FHost.Glyphs();
    imgPanel = Picture("imgPanel", 0, 0, 279, 618, PanelPicture(pictures::kPanelFront));
    // Tells Qt the label paints all of its own pixels, so nothing behind it is painted first.
    imgPanel->setAttribute(Qt::WA_OpaquePaintEvent);
    // Fixed battery symbol and the two fixed symbols that stay hidden.
    Picture("imgBat", 222, 89, 19, 9, PanelPicture(pictures::kBattery));
    Picture("imgAutoOff", 216, 236, 19, 9)->hide();
    Picture("Image15", 40, 236, 9, 9)->hide();
    Picture("Image9", 300, 620, 10, 10); // lies outside the client area

    const int digitLeft[4] = {74, 110, 146, 184};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "MainD" + std::to_string(i + 1);
        // Every digit starts as the blank glyph. The third digit sits one pixel higher, at 178
        // instead of 179.
        MainD[static_cast<size_t>(i)] = Picture(name.c_str(), digitLeft[i], i == 2 ? 178 : 179, 30,
                                                51, glyphs.gLargeDigits[BlankGlyph]);
    }
    imgPoint = Picture("imgPoint", 175, 216, 9, 13, PanelPicture(pictures::kDecimalPoint));

    const int clockLeft[6] = {124, 133, 149, 158, 172, 182};
    for (int i = 0; i < 6; ++i) {
        // Names run LCDT3 to LCDT8. LCDT1 and LCDT2 are built separately below.
        const std::string name = "LCDT" + std::to_string(i + 3);
        LCDT[static_cast<size_t>(i)] =
            Picture(name.c_str(), clockLeft[i], 159, 9, 15, glyphs.gSmallDigits[BlankGlyph]);
    }
    const int dateLeft[6] = {124, 133, 149, 158, 173, 181};
    const char *dateNames[6] = {"LCDA", "LCDB", "LCDC", "LCDD", "LCDE", "LCDF"};
    for (int i = 0; i < 6; ++i)
        LCDDate[static_cast<size_t>(i)] =
            Picture(dateNames[i], dateLeft[i], 144, 9, 15, glyphs.gSmallDigits[BlankGlyph]);
    const QPixmap colon = PanelPicture(pictures::kClockColon);
    Picture("Image2", 144, 162, 5, 8, colon);
    Picture("Image1", 167, 163, 5, 8, colon);
    const QPixmap dash = PanelPicture(pictures::kDateDash);
    Picture("Image16", 143, 150, 3, 2, dash);
    Picture("Image17", 167, 150, 3, 2, dash);
    // Both lie beyond ClientWidth 272, yet they still get the drag filter below.
    Picture("LCDT1", 319, 441, 9, 15);
    Picture("LCDT2", 332, 441, 9, 15);

    lblRangeLow = Text("lblRangeLow", QStringLiteral("30"), 40, 121, 13, true);
    lblRangeHigh = Text("lblRangeHigh", QStringLiteral("130"), 222, 121, 13, true);
    imgColorBar = Picture("imgColorBar", 60, 115, 154, 22, PanelPicture(pictures::kLevelBar));
    // Not opaque: a bar wider than its picture (above 130 dB) shows the
    // display behind it, never unpainted pixels.

    lblMAX = Text("lblMAX", QStringLiteral("MAX"), 119, 88, 11, true);
    lblMIN = Text("lblMIN", QStringLiteral("MIN"), 94, 88, 11, true);
    lblMAX->hide();
    lblMIN->hide();
    lblFAST = Text("lblFAST", QStringLiteral("FAST"), 150, 88, 11, true);
    lblSLOW = Text("lblSLOW", QStringLiteral("SLOW"), 181, 88, 11, true);
    lblSLOW->hide();
    lbldBA = Text("lbldBA", QStringLiteral("dBA"), 217, 179, 16, true);
    lbldBC = Text("lbldBC", QStringLiteral("dBC"), 216, 197, 16, true);
    lbldBC->hide();
    lblREC = Text("lblREC", QStringLiteral("REC"), 137, 233, 11, true);
    lblFULL = Text("lblFULL", QStringLiteral("FULL"), 166, 234, 11, true);
    lblREC->hide();
    lblFULL->hide();
    imgUNDER = Picture("imgUNDER", 56, 235, 36, 11, PanelPicture(pictures::kUnder));
    imgOVER = Picture("imgOVER", 203, 234, 30, 11, PanelPicture(pictures::kOver));
    imgUNDER->hide();
    imgOVER->hide();
    imgStart = Picture("imgStart", 48, 160, 11, 11, PanelPicture(pictures::kRecStart));
    imgPause = Picture("imgPause", 63, 159, 11, 11, PanelPicture(pictures::kRecPause));
    imgStop = Picture("imgStop", 76, 159, 11, 11, PanelPicture(pictures::kRecStop));
    imgStart->hide();
    imgPause->hide();
    imgStop->hide();
    imgLEQ = Picture("imgLEQ", 41, 213, 26, 12, PanelPicture(pictures::kModeLeq));
    imgSPL = Picture("imgSPL", 43, 199, 26, 12, PanelPicture(pictures::kModeSpl));
    imgLEQ->hide();
    imgSPL->hide();

    lblNoConnection = Text("lblNoConnection", QStringLiteral("No Connection"), 45, 98, 20, false);
    QPalette red = lblNoConnection->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblNoConnection->setPalette(red);
    lblNoConnection->hide();
    lblTime = Text("lblTime", QString(), 263, 104, 11, false);
    lblTime->hide();

    // Key zones over the pictured keys.
    struct ZoneDef {
        const char *name;
        int left, top, width, height;
        void (TfrmPanel::*click)();
        void (TfrmPanel::*dblClick)();
    };
    const ZoneDef zones[] = {
        {"btnSPL", 110, 290, 72, 39, &TfrmPanel::btnSPLClick, nullptr},
        {"btnTIME", 60, 327, 34, 90, &TfrmPanel::btnTIMEClick, nullptr},
        {"btnSET", 123, 343, 49, 48, &TfrmPanel::btnSETClick, nullptr},
        {"Label1", 188, 327, 41, 90, &TfrmPanel::Label1Click, &TfrmPanel::Label1DblClick},
        {"btnMaxMin", 110, 424, 66, 32, &TfrmPanel::btnMaxMinClick, &TfrmPanel::btnMaxMinDblClick},
        {"btnBK", 63, 508, 41, 45, &TfrmPanel::btnBKClick, nullptr},
        {"btnREC", 181, 508, 48, 45, &TfrmPanel::btnRECClick, nullptr},
        {"btnLevel", 530, 235, 51, 34, &TfrmPanel::btnLevelClick, nullptr},
        {"btnAC", 460, 167, 53, 31, &TfrmPanel::btnACClick, nullptr},
        {"btnFast", 488, 290, 49, 31, &TfrmPanel::btnFastClick, nullptr},
        {"btnUP", 631, 357, 36, 34, &TfrmPanel::btnUPClick, nullptr},
        {"btnDOWN", 390, 159, 40, 34, &TfrmPanel::btnDOWNClick, nullptr},
        {"btnPower", 520, 106, 48, 43, &TfrmPanel::btnPowerClick, nullptr},
    };
    for (const ZoneDef &z : zones) {
        TKeyZone *zone = Zone(z.name, z.left, z.top, z.width, z.height);
        auto click = z.click;
        // A key's handler shows its own errors: none may unwind through Qt.
        connect(zone, &TKeyZone::clicked, this, ui::GuardedSlot(this, click));
        // Only zones with a dblClick entry connect doubleClicked. On the other zones, a double
        // click still emits clicked once, on its first release.
        if (auto dbl = z.dblClick)
            connect(zone, &TKeyZone::doubleClicked, this, ui::GuardedSlot(this, dbl));
    }
    // Hint texts: only the MAX MIN zone shows its hint; the others carry
    // theirs for the translation without showing them.
    auto hint = [this](const char *name, const char *text) {
        // Control looks the zone up by object name, so each name passed here must be one of the
        // zones above.
        Control<TKeyZone>(name)->setToolTip(QString::fromLatin1(text));
    };
    hint("btnMaxMin", "single click to change MAX/MIN mode, double click  to cancel .");
    hint("Label1", "single click to start/pause LEQ, double click  to cancel .");
    hint("btnAC", "Frequency Weighting select button");
    hint("btnFast", "Time weighting select button");
    hint("btnPower", "Close Control Panel");
    // The other zones keep FShowHint false, so TKeyZone::event swallows their tool tips.
    Control<TKeyZone>("btnMaxMin")->SetShowHint(true);

    // Title-bar substitutes.
    auto *minimise = new QToolButton(this);
    minimise->setObjectName(QStringLiteral("SpeedButton1"));
    minimise->setGeometry(237, 1, 16, 14);
    minimise->setIcon(PanelPicture(pictures::kPanelMinimise));
    minimise->setIconSize(QSize(16, 14));
    minimise->setAutoRaise(true);
    connect(minimise, &QToolButton::clicked, this,
            ui::GuardedSlot(this, &TfrmPanel::SpeedButton1Click));
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("SpeedButton2"));
    closeButton->setGeometry(259, 1, 16, 14);
    closeButton->setIcon(PanelPicture(pictures::kPanelClose));
    closeButton->setIconSize(QSize(16, 14));
    closeButton->setAutoRaise(true);
    connect(closeButton, &QToolButton::clicked, this,
            ui::GuardedSlot(this, &TfrmPanel::SpeedButton2Click));

    // Created with a name only. Nothing here starts it or connects its timeout.
    MMATimer = new QTimer(this);
    MMATimer->setObjectName(QStringLiteral("MMATimer"));

    // The picture controls that move the window when dragged.
    imgPanel->installEventFilter(this);
    // These labels forward their mouse events to eventFilter, which moves the window.
    findChild<QLabel *>(QStringLiteral("Image9"))->installEventFilter(this);
    for (QLabel *l : MainD)
        l->installEventFilter(this);
    for (QLabel *l : LCDT)
        l->installEventFilter(this);
    for (QLabel *l : LCDDate)
        l->installEventFilter(this);
    for (const char *name : {"LCDT1", "LCDT2"})
        Control<QLabel>(name)->installEventFilter(this);
    // The key zones lie above the picture.
    for (TKeyZone *zone : findChildren<TKeyZone *>())
        zone->raise();
    // Raised after the zones, so the title-bar buttons stay on top of everything.
    minimise->raise();
    closeButton->raise();
}

// ---------------------------------------------------------------------------
// Display

void TfrmPanel::SetGlyph(QLabel *image, const QPixmap &glyph)
{
    // Guards label pointers that are still nullptr.
    if (image)
        image->setPixmap(glyph);
}

void TfrmPanel::SetMainDigits(int d1, int d2, int d3, int d4)
{
    const TDigitGlyphs &glyphs = FHost.Glyphs();
    const int digits[4] = {d1, d2, d3, d4};
    for (int i = 0; i < 4; ++i) {
        // Any value outside 0..DigitGlyphCount-1 becomes BlankGlyph. For example,
        // SetMainDigits(-1, 1, 2, 3) shows a blank first digit followed by 1 2 3.
        const int g = digits[i] >= 0 && digits[i] < DigitGlyphCount ? digits[i] : BlankGlyph;
        SetGlyph(MainD[static_cast<size_t>(i)], glyphs.gLargeDigits[static_cast<size_t>(g)]);
    }
}

void TfrmPanel::DrawClockField(int field, const TClockDigits &digits)
{
    const TDigitGlyphs &glyphs = FHost.Glyphs();
    // Fields up to ClockSeconds go to the clock labels, later fields to the date labels. field % 3
    // picks the pair within the row: field 4 gives first = 2, so images[2] and images[3] are
    // drawn.
    const auto &images = field <= ClockSeconds ? LCDT : LCDDate;
    const size_t first = static_cast<size_t>(field % 3) * 2;
    auto glyph = [&glyphs](int n) {
        // Digits outside 0..9 show the blank small glyph.
        return glyphs.gSmallDigits[static_cast<size_t>(n >= 0 && n < 10 ? n : BlankGlyph)];
    };
    SetGlyph(images[first], glyph(digits.tens));
    SetGlyph(images[first + 1], glyph(digits.units));
}

void TfrmPanel::DrawReading(const TStatusDisplay &d)
{
    lblREC->setVisible(d.lblREC);
    lbldBA->setVisible(d.lbldBA);
    lbldBC->setVisible(d.lbldBC);
    lblFAST->setVisible(d.lblFAST);
    lblSLOW->setVisible(d.lblSLOW);
    imgUNDER->setVisible(d.imgUNDER);
    imgOVER->setVisible(d.imgOVER);
    lblFULL->setVisible(d.lblFULL);
    imgStart->setVisible(d.imgStart);
    imgPause->setVisible(d.imgPause);
    imgStop->setVisible(d.imgStop);
    imgLEQ->setVisible(d.imgLEQ);
    imgSPL->setVisible(d.imgSPL);

    // Clock fields are redrawn only when the status marks them changed and not reset. The count is
    // capped at ClockFieldCount, which keeps the index into d.clock in range.
    if (d.clockChanged && !d.clockReset)
        for (int f = 0; f < d.clockFieldsDrawn && f < ClockFieldCount; ++f)
            DrawClockField(f, d.clock[static_cast<size_t>(f)]);

    SetMainDigits(d.MainD[0], d.MainD[1], d.MainD[2], d.MainD[3]);
    // The range labels are reset to 30 and 130 on every reading, whatever the status holds.
    lblRangeLow->setText(QStringLiteral("30"));
    lblRangeHigh->setText(QStringLiteral("130"));
    // Only the bar's width follows the status; its height stays as built.
    imgColorBar->resize(d.imgColorBarWidth, imgColorBar->height());
}

void TfrmPanel::SetLabelVisible(TPanelLabel label, bool visible)
{
    // There is no default case, so an unlisted value changes nothing.
    switch (label) {
    case TPanelLabel::lblNoConnection:
        lblNoConnection->setVisible(visible);
        break;
    case TPanelLabel::lblTime:
        lblTime->setVisible(visible);
        break;
    case TPanelLabel::lblMAX:
        lblMAX->setVisible(visible);
        break;
    case TPanelLabel::lblMIN:
        lblMIN->setVisible(visible);
        break;
    }
}

// ---------------------------------------------------------------------------
// Keys

void TfrmPanel::Key(uint8_t key)
{
    // Only OpenFailed shows a message, IDS_0 from the panel's translation. Other results are
    // silent here.
    if (FHost.PanelKey(key) == TKeyResult::OpenFailed)
        ui::ShowMessage(controls::StringById(FLang, "IDS_0"));
}

void TfrmPanel::NotAvailable()
{
    ui::ShowMessage(controls::StringById(FLang, "IDS_6"));
}

// ---------------------------------------------------------------------------
// Window

QWidget *TfrmPanel::MovableWindow()
{
    // Inside the MDI area the sub-window's frame has to move. Otherwise the panel itself is the
    // top-level window.
    if (auto *sub = ui::SubWindowHolding(this))
        return sub;
    return this;
}

void TfrmPanel::imgPanelMouseDown(QMouseEvent *event)
{
    // The left button drags the window as its title bar would; other buttons
    // do nothing.
    if (event->button() != Qt::LeftButton)
        return;
    FDragging = true;
    // Both points are global, so moving the window under the cursor does not shift the reference
    // point.
    FDragStart = event->globalPosition().toPoint();
    FWindowStart = MovableWindow()->pos();
}

bool TfrmPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press of any button on a filtered label is consumed here, though only the left
    // button starts a drag.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        imgPanelMouseDown(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        if (FDragging) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Example: a drag starts at global (100,100) with the window at (10,20). With the
            // cursor at (130,95), the window moves to (40,15).
            MovableWindow()->move(FWindowStart + mouse->globalPosition().toPoint() - FDragStart);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The release is not consumed; it falls through to QWidget::eventFilter.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            FDragging = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPanel::FormActivate()
{
    FHost.PanelActivated();
}

void TfrmPanel::SpeedButton1Click()
{
    auto *sub = ui::SubWindowHolding(this);
    // Outside the MDI area the panel minimises as a top-level window.
    if (!sub) {
        showMinimized();
        return;
    }
    // Minimised, the panel keeps a title bar to be found and restored by;
    // restored, it is without one again.
    const QRect normal = sub->geometry();
    // The frame comes back before minimising, and the geometry saved just above is restored once
    // the sub-window leaves the minimised state.
    sub->setWindowFlag(Qt::FramelessWindowHint, false);
    sub->showMinimized();
    // The single-shot connection is dropped after its first emission, whatever state that emission
    // reports.
    connect(
        sub, &QMdiSubWindow::windowStateChanged, this,
        [sub, normal](Qt::WindowStates, Qt::WindowStates now) {
            if (now & Qt::WindowMinimized)
                return;
            sub->setWindowFlag(Qt::FramelessWindowHint, true);
            sub->setGeometry(normal);
            sub->show();
        },
        Qt::SingleShotConnection);
}

bool TfrmPanel::FormCloseQuery()
{
    // A MaxMinTimer tick is drawing on the panel: let it finish first.
    for (int i = 0; i < 1000 && FHost.PanelUpdating(); ++i)
        ui::ProcessMessages();
    return true;
}

void TfrmPanel::FormClose()
{
    // FClosed is shared with the destructor, so PanelClosed is called at most once.
    if (FClosed)
        return;
    FClosed = true;
    FHost.PanelClosed(this);
}

void TfrmPanel::closeEvent(QCloseEvent *event)
{
    // A close query or close that fails keeps the panel open.
    bool agreed = false;
    const bool done = ui::Guarded([&] {
        agreed = FormCloseQuery();
        if (agreed)
            FormClose();
    });
    // Nothing runs after ignore, so the host is not told and the sub-window stays.
    if (!done || !agreed) {
        event->ignore();
        return;
    }
    event->accept();
    // Inside the main window the sub-window goes with it.
    if (auto *sub = ui::SubWindowHolding(this))
        if (!sub->property("nivoraClosing").toBool()) {
            // Closing the sub-window closes the panel again. This mark stops that second
            // closeEvent from queuing another close, while FClosed makes FormClose return early.
            sub->setProperty("nivoraClosing", true);
            // A zero-delay timer closes the sub-window after this event has been handled, not from
            // inside it.
            QTimer::singleShot(0, sub, &QWidget::close);
        }
}

} // namespace meter
