/*
 * Builds the program's main MDI window and drives it from start-up to close. The constructor
 * creates the menus, tool bar, status bar, timers and hidden controls, attaches the translation
 * dispatcher, then runs FormCreate, which applies the stored settings and language before the
 * window appears. FormShow runs once, on the first show: it creates the control panel, starts
 * MainTimer and places the real-time graph. The timer-sink and panel-host methods let the
 * measuring logic reach the window's controls by command, and each one does nothing when its
 * target is absent. A close goes through HandleClose, which asks every child window before any
 * closes, stops the runs, and hands over to FormClose to save the settings and close the device
 * once.
 */
#include "app/main_form.h"

#include "app/about_link.h"
#include "controls/lang_form.h"
#include "controls/translation_data.h"
#include "i18n/base/lx_languages.h"
#include "i18n/lx_comp.h"
#include "platform/ui/app_application.h"
#include "platform/ui/folders.h"
#include "platform/ui/locale_settings.h"
#include "platform/ui/mdi_area.h"
#include "platform/ui/message_later.h"
#include "platform/ui/qt_language.h"
#include "platform/ui/ui_services.h"
#include "resources/pictures.h"
#include "views/graph_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace app {

namespace {

// Object names of the Language menu's actions, in language order: entry i is the item for language
// number i + 1, so "French1" belongs to language 2.
const char *const kLanguageItems[] = {"English1", "French1",  "German1",  "Italian1",
                                      "Spanish1", "Swedish1", "Finnish1", "Danish1"};
// Adding a language without adding its menu item here stops the build instead of indexing past the
// table in BuildMenus or CheckLanguageItem.
static_assert(std::size(kLanguageItems) == i18n::kLanguageCount,
              "kLanguageItems (app/main_form.cpp) needs one menu item for each of the "
              "i18n::kLanguageCount languages");
// The Qt dialog texts follow the language index, so Qt's list has one code per language too.
static_assert(ui::kQtLanguageCodes.size() == i18n::kLanguageCount,
              "ui::kQtLanguageCodes (platform/ui/qt_language.h) needs one code for each of the "
              "i18n::kLanguageCount languages");

// A QMenu is also a QWidget, so the menu test must come before the widget test; a menu is switched
// through its menuAction so that its entry in the menu bar greys out. An object of any other type
// is left as it is.
void SetEnabled(QObject *object, bool on)
{
    if (auto *action = qobject_cast<QAction *>(object))
        action->setEnabled(on);
    else if (auto *menu = qobject_cast<QMenu *>(object))
        menu->menuAction()->setEnabled(on);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setEnabled(on);
}

// Same dispatch as SetEnabled, and for the same reason the QMenu test precedes the QWidget test,
// so a hidden menu also loses its entry in the menu bar.
void SetVisible(QObject *object, bool visible)
{
    if (auto *action = qobject_cast<QAction *>(object))
        action->setVisible(visible);
    else if (auto *menu = qobject_cast<QMenu *>(object))
        menu->menuAction()->setVisible(visible);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setVisible(visible);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TfrmMain::TfrmMain(usb::UsbDevice &device, QWidget *parent)
    : QMainWindow(parent), FLink(device), FTimerLogic(FLink, *this),
      FLeqRun(FLink, *this, &FTimerLogic), FRealTime(FTimerLogic, *this)
{
    // The initializers pass earlier members by reference, so the class must declare FLink before
    // FTimerLogic, and FTimerLogic before FLeqRun and FRealTime.
    FLink.SetMainTimer(this);
    // A message told while a link operation runs waits for its end (a LEQ
    // run's exchanges are its ticks, and between them a box may open).
    ui::SetMessageHold([this] { return FLink.Guard().Held() && !FLeqRun.Running(); });
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Nivora"));
    setWindowIcon(QIcon(QString::fromLatin1(pictures::kProgramIcon)));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    setFont(font);

    // The client area: the tool bar panel above the MDI client area.
    auto *client = new QWidget(this);
    // Zero margins and spacing let the tool bar panel and the MDI area meet each other and the
    // window's edges.
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(client);
    // BuildToolBar creates Panel1, so both builders must run before Panel1 is added to the layout
    // below.
    BuildMenus();
    BuildToolBar();
    layout->addWidget(Panel1);
    FMdiClient = new ui::TMdiArea(client);
    FMdiClient->setObjectName(QStringLiteral("MdiClient"));
    // The stretch factor of 1 gives all spare height to the MDI area, while Panel1 keeps its fixed
    // height.
    layout->addWidget(FMdiClient, 1);
    connect(FMdiClient, &ui::TMdiArea::childActivated, this, ui::GuardedSlot([this](QWidget *form) {
                // The panel is matched by identity before the casts are tried; a null form, or a
                // child that is neither a graph nor a list, is ignored.
                if (form && form == FPanel)
                    FPanel->FormActivate();
                else if (auto *graph = qobject_cast<views::TfrmGraph *>(form))
                    graph->FormActivate();
                else if (auto *list = qobject_cast<views::TfrmList *>(form))
                    list->FormActivate();
            }));
    // The status bar must exist before the resize below reads its size hint, and the timers before
    // FormShow starts MainTimer.
    BuildStatusBar();
    BuildTimers();
    BuildRealTime();
    BuildPrinting();

    // Hidden controls of the layout; Button1 and Button2 keep their handlers.
    auto *maskEdit = new QLineEdit(client);
    maskEdit->setObjectName(QStringLiteral("MaskEdit1"));
    // Qt mask: six required digits in pairs separated by colons, with '_' shown in empty
    // positions.
    maskEdit->setInputMask(QStringLiteral("99:99:99;_"));
    for (const char *name : {"Edit1", "Edit2"}) {
        auto *edit = new QLineEdit(client);
        edit->setObjectName(QString::fromLatin1(name));
        edit->hide();
    }
    maskEdit->hide();
    auto *button1 = new QPushButton(QStringLiteral("setup"), client);
    button1->setObjectName(QStringLiteral("Button1"));
    button1->hide();
    connect(button1, &QPushButton::clicked, this, ui::GuardedSlot(this, &TfrmMain::Button1Click));
    auto *button2 = new QPushButton(QStringLiteral("Button2"), client);
    button2->setObjectName(QStringLiteral("Button2"));
    button2->hide();
    connect(button2, &QPushButton::clicked, this, ui::GuardedSlot(this, &TfrmMain::Button2Click));
    auto *grid8 = new QTableWidget(client);
    grid8->setObjectName(QStringLiteral("Grid8"));
    grid8->hide();

    // ClientWidth and ClientHeight give the client area, so the heights of the menu bar and the
    // status bar are added to reach the window's outer size.
    resize(ClientWidth,
           ClientHeight + menuBar()->sizeHint().height() + StatusBar1->sizeHint().height());

    // The window's components: adapters for every named control, the
    // dispatcher and the translation component.
    ui::TFormAdapter *form = ui::CreateFormComponent(this, "TfrmMain");
    FDispatcher = new i18n::TlxLangDispatcher(form);
    FDispatcher->SetName("lxLangDispatcher1");
    FDispatcher->SetNumOfLanguages(i18n::kLanguageCount);
    // Language numbers start at 1; language 1 holds until FormCreate applies the stored index.
    FDispatcher->SetActiveLanguage(1);
    FLang = controls::LoadFormTranslation<i18n::TlxLang>(form, FDispatcher, i18n::kLanguageCount,
                                                         controls::TranslationData("TfrmMain"));
    FLang->SetName("lxLang_frmMain");

    // FormCreate comes last because it uses FDispatcher, the language menu items and the status
    // bar built above.
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // Set first, so that PanelClosed, which runs as the children are deleted below, leaves the
    // menu alone.
    FDestroying = true;
    // The hold callback captures this, so it is cleared before anything else is torn down.
    ui::SetMessageHold(nullptr);
    // The run and the timers stop before the child windows go, so no tick reaches a window that is
    // being deleted.
    FLeqRun.Stop();
    MainTimer->stop();
    MaxMinTimer->stop();
    // The child windows go first, while this window can still be told.
    delete FMdiClient;
    FMdiClient = nullptr;
    CloseSplash();
}

QAction *TfrmMain::MenuItem(const char *name) const
{
    return Control<QAction>(name);
}

QLabel *TfrmMain::StatusPanel(int index) const
{
    // Only panels 0 to 2 exist; any other index gives nullptr, which SetStatusText treats as
    // nothing to do.
    return index >= 0 && index < 3 ? FStatusPanels[static_cast<size_t>(index)] : nullptr;
}

void TfrmMain::BuildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [bar](const char *name, const char *caption) {
        QMenu *m = bar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // check: -1 no check mark, 0 unchecked, 1 checked. A click does not
    // toggle the mark by itself: the handlers set it. Every command's
    // handler shows its own errors (none may unwind through Qt's menus).
    auto item = [this](QMenu *m, const char *name, const char *caption,
                       void (TfrmMain::*handler)() = nullptr, int check = -1) {
        QAction *a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (check >= 0) {
            a->setCheckable(true);
            a->setChecked(check == 1);
            // Qt flips a checkable action's state before it emits triggered; this connection is
            // made before the handler's, so it runs first and undoes the flip, leaving the mark
            // for the handler to set.
            connect(a, &QAction::triggered, a, [a](bool checked) { a->setChecked(!checked); });
        }
        // Items without a handler, such as Print and Printer Setup, are created with no click
        // connection.
        if (handler)
            connect(a, &QAction::triggered, this, ui::GuardedSlot(this, handler));
        return a;
    };

    QMenu *file = menu("File1", "&File");
    item(file, "Open1", "&Open", &TfrmMain::Open1Click);
    item(file, "Save1", "&Save", &TfrmMain::Save1Click);
    item(file, "Print1", "&Print");
    item(file, "PrinterSetup1", "&Printer Setup");
    item(file, "Exit1", "E&xit", &TfrmMain::Exit1Click);

    QMenu *realTime = menu("RealTime1", "Real Time");
    // Run and Stop start disabled; CommandObject gives the timer logic access to them through
    // SetCommandEnabled.
    item(realTime, "Run1", "Run")->setEnabled(false);
    item(realTime, "Stop1", "Stop")->setEnabled(false);

    QMenu *dataLogger = menu("DataLogger1", "&Data Logger");
    item(dataLogger, "LoadData1", "Load SPL Data", &TfrmMain::LoadData1Click);
    item(dataLogger, "LoadLEQdata1", "Load LEQ data", &TfrmMain::LoadLEQdata1Click);
    item(dataLogger, "EraseMemory1", "Erase Memory", &TfrmMain::EraseMemory1Click);
    // Kept but hidden; FormShow hides it again.
    item(dataLogger, "Setup1", "Setup", &TfrmMain::Setup1Click)->setVisible(false);

    QMenu *view = menu("View1", "&View");
    item(view, "ControlPanel1", "&Control Panel", &TfrmMain::ControlPanel1Click, 1);
    item(view, "RealTimeGraph1", "Real Time &Graph", &TfrmMain::RealTimeGraph1Click, 1);

    QMenu *window = menu("Window1", "&Window");
    item(window, "Tile1", "&Tile", &TfrmMain::Tile1Click);
    item(window, "Cascade1", "&Cascade", &TfrmMain::Cascade1Click);

    // LEQ is a bare action on the menu bar, with no drop-down menu.
    QAction *leq = bar->addAction(QStringLiteral("LEQ"));
    leq->setObjectName(QStringLiteral("LEQ1"));
    connect(leq, &QAction::triggered, this, ui::GuardedSlot(this, &TfrmMain::LEQ1Click));

    QMenu *help = menu("Help1", "&Help");
    item(help, "Contents1", "&Contents", &TfrmMain::Contents1Click);
    item(help, "About1", "&About", &TfrmMain::About1Click);

    QMenu *language = menu("Language1", "Language");
    const char *captions[] = {"English", "French",  "German",  "Italian",
                              "Spanish", "Swedish", "Finnish", "Danish"};
    void (TfrmMain::*const handlers[])() = {&TfrmMain::English1Click, &TfrmMain::French1Click,
                                            &TfrmMain::German1Click,  &TfrmMain::Italian1Click,
                                            &TfrmMain::Spanish1Click, &TfrmMain::Swedish1Click,
                                            &TfrmMain::Finnish1Click, &TfrmMain::Danish1Click};
    static_assert(std::size(captions) == i18n::kLanguageCount,
                  "the Language menu's captions (TfrmMain::BuildMenus) need one for each of the "
                  "i18n::kLanguageCount languages");
    static_assert(std::size(handlers) == i18n::kLanguageCount,
                  "the Language menu's handlers (TfrmMain::BuildMenus, English1Click ..) need one "
                  "for each of the i18n::kLanguageCount languages");
    // English starts checked and every other language unchecked; FormCreate then calls
    // CheckLanguageItem to check the stored language.
    for (int i = 0; i < i18n::kLanguageCount; ++i)
        item(language, kLanguageItems[i], captions[i], handlers[i], i == 0 ? 1 : 0);
}

void TfrmMain::BuildToolBar()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(28);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    // One tool button: its object name (used by Control lookups and the connections below), tool
    // tip and icon path.
    struct ButtonDef {
        const char *name;
        const char *hint;
        const char *icon;
    };
    const ButtonDef buttons[] = {
        {"SpeedButton1", "Open File", pictures::kToolOpen},
        {"SpeedButton2", "Save to file", pictures::kToolSave},
        {"btnPrint", "Print", pictures::kToolPrint},
        {"btnDataLogger", "Data Logger", pictures::kToolDataLogger},
        {"btnOutputToGraph", "Output Tabular to graph", pictures::kToolOutputToGraph},
        {"btnRun", "", pictures::kToolRun},
        {"btnStop", "", pictures::kToolStop},
        {"SpeedButton8", "Help", pictures::kToolHelp},
    };
    for (const ButtonDef &b : buttons) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setIcon(QIcon(QString::fromLatin1(b.icon)));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(25, 25);
        button->setAutoRaise(true);
        row->addWidget(button);
    }
    // The buttons are found by object name, so these names must match the table above.
    connect(Control<QToolButton>("SpeedButton1"), &QToolButton::clicked, this,
            ui::GuardedSlot(this, &TfrmMain::Open1Click));
    connect(Control<QToolButton>("SpeedButton2"), &QToolButton::clicked, this,
            ui::GuardedSlot(this, &TfrmMain::Save1Click));
    connect(Control<QToolButton>("btnDataLogger"), &QToolButton::clicked, this,
            ui::GuardedSlot(this, &TfrmMain::LoadData1Click));
    Control<QToolButton>("SpeedButton8")->hide();
    // Enabled while a list window is active.
    Control<QToolButton>("btnOutputToGraph")->setEnabled(false);
    connect(Control<QToolButton>("SpeedButton8"), &QToolButton::clicked, this,
            ui::GuardedSlot(this, &TfrmMain::Contents1Click));
    // Hidden label after the buttons; the final stretch keeps the whole row left-aligned.
    auto *reset = new QLabel(QStringLiteral("RESET"), Panel1);
    reset->setObjectName(QStringLiteral("lbl_reset"));
    reset->hide();
    row->addWidget(reset);
    row->addStretch(1);
}

void TfrmMain::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
    // Widths in pixels of status panels 0, 1 and 2, the indices that StatusPanel accepts.
    const int widths[3] = {100, 150, 50};
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
        FStatusPanels[static_cast<size_t>(i)] = panel;
    }
}

void TfrmMain::BuildTimers()
{
    auto timer = [this](const char *name, int interval) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    // Intervals are in milliseconds: 500 for the poll and max/min timers, one minute for Timer1,
    // 40 for LEQ and one second for real time. None of them is started here.
    MainTimer = timer("MainTimer", 500);
    MaxMinTimer = timer("MaxMinTimer", 500);
    Timer1 = timer("Timer1", 60000);
    LEQTimer = timer("LEQTimer", 40);
    RealTime_Timer = timer("RealTime_Timer", 1000);
    // The ticks of the poll and of a measurement never wait for the user.
    connect(MainTimer, &QTimer::timeout, this, ui::TickSlot(this, &TfrmMain::MainTimerTimer));
    connect(MaxMinTimer, &QTimer::timeout, this,
            ui::GuardedSlot(this, &TfrmMain::MaxMinTimerTimer));
    connect(LEQTimer, &QTimer::timeout, this, ui::TickSlot(this, &TfrmMain::LEQTimerTimer));
}

// ---------------------------------------------------------------------------
// Start-up

void TfrmMain::FormCreate()
{
    FStartSettings = ReadStartSettings();
    gRealTimeRate = FStartSettings.Values.gRealTimeRate;
    gLanguageIndex = FStartSettings.Values.gLanguageIndex;
    // A stored index outside the languages leaves the program in language 1;
    // the index itself is kept and written back as it was.
    try {
        // For a stored index of 0 or 9, the dispatcher stays at language 1, but CheckLanguageItem
        // below then finds no i + 1 equal to the index and leaves every language item unchecked.
        FDispatcher->SetActiveLanguage(gLanguageIndex);
    } catch (const i18n::ELanguageError &) {
    }
    ui::SetQtDialogLanguage(gLanguageIndex);
    ShowSplash(FDispatcher);
    // The glyphs are reset and then loaded for each index from 0 to DigitGlyphCount - 1; a file
    // that cannot be read leaves a null QPixmap in that slot.
    FGlyphs = meter::TDigitGlyphs();
    for (int n = 0; n < meter::DigitGlyphCount; ++n) {
        FGlyphs.gLargeDigits[static_cast<size_t>(n)] = QPixmap(pictures::largeGlyphPath(n));
        FGlyphs.gSmallDigits[static_cast<size_t>(n)] = QPixmap(pictures::smallGlyphPath(n));
    }
    CheckLanguageItem(gLanguageIndex);
}

// index counts from 1: index 3 checks item 2, "German1", and unchecks all the others.
void TfrmMain::CheckLanguageItem(int index)
{
    for (int i = 0; i < i18n::kLanguageCount; ++i)
        MenuItem(kLanguageItems[i])->setChecked(i + 1 == index);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FShown limits FormShow to the first show, so later shows, such as a restore after
    // minimizing, do not create a second panel or restart the timer.
    if (!FShown) {
        FShown = true;
        ui::Guarded([this] { FormShow(); });
    }
}

void TfrmMain::FormShow()
{
    CreatePanel();
    gDataFolder = ui::MakeDataFolder();
    // The connection state decides both the panel's no-connection label and the text in status
    // panel 1.
    if (FTimerLogic.gConnected) {
        FPanel->SetLabelVisible(meter::TPanelLabel::lblNoConnection, false);
        SetStatusText(0, "");
        SetStatusText(1, "On Connection");
    } else {
        FPanel->SetLabelVisible(meter::TPanelLabel::lblNoConnection, true);
        SetStatusText(0, "");
        SetStatusText(1, StringById("IDS_24"));
    }
    FPanel->SetLabelVisible(meter::TPanelLabel::lblTime, true);
    SetCommandVisible(meter::TMeterCommand::DataLogger1, true);
    SetCommandVisible(meter::TMeterCommand::btnDataLogger, true);
    Delay(500);
    MainTimer->start();
    // The splash closes only after the panel exists and the poll has started.
    CloseSplash();
    CreateRealTimeGraph();
    PlaceRealTimeGraph();
    SetVisible(MenuItem("Setup1"), false);
    FPanel->SetMainDigits(1, 8, 8, 8);
    // Told over the window, once it is there.
    if (FStartSettings.SetAside.Oversized)
        connect(this, &TfrmMain::firstPainted, this,
                ui::GuardedSlot(this, &TfrmMain::TellSettingsSetAside),
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// Runs once, queued after the first paint, and only when the settings were set aside for being
// oversized. An empty Error means the move worked, so the message names the new file, AsideName;
// otherwise it names the original file and the system's reason.
void TfrmMain::TellSettingsSetAside()
{
    const rtl::TRegistrySetAside &aside = FStartSettings.SetAside;
    const QString file = QDir::toNativeSeparators(QFile::decodeName(aside.FileName.c_str()));
    if (aside.Error.empty())
        ui::ShowMessage(Text("IDS_236") + QLatin1Char('\n') +
                        QDir::toNativeSeparators(QFile::decodeName(aside.AsideName.c_str())));
    else
        ui::ShowMessage(Text("IDS_237") + QLatin1Char('\n') + file + QLatin1Char('\n') +
                        QString::fromLocal8Bit(aside.Error.c_str()));
}

void TfrmMain::CreatePanel()
{
    // The panel becomes a frameless MDI child placed at the top-left corner of the client area.
    auto *panel = new meter::TfrmPanel(*this);
    FPanel = panel;
    QMdiSubWindow *sub = FMdiClient->AddChild(panel, Qt::FramelessWindowHint);
    sub->move(0, 0);
}

// ---------------------------------------------------------------------------
// Close

bool TfrmMain::FormCloseQuery()
{
    // The window itself never objects; HandleClose asks this only after every child has agreed.
    return true;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A close that fails part way keeps the window open (its error shown).
    if (!ui::Guarded([&] { HandleClose(event); }))
        event->ignore();
}

void TfrmMain::HandleClose(QCloseEvent *event)
{
    // A text file being read into a list, or a list being graphed, keeps
    // the window open.
    if (FReadingText || FGraphingList) {
        event->ignore();
        return;
    }
    // An operation holding the link keeps the window open: its windows and
    // the link itself are in use. A LEQ run goes on while the windows are
    // asked, and ends only when the close goes ahead.
    if (FLink.Guard().Held() && !FLeqRun.Running()) {
        ui::ShowMessage(Text("IDS_140"));
        event->ignore();
        return;
    }
    // Every window that may ask is asked before any of them closes, so that
    // a Cancel leaves them all as they were (the runs going on).
    if (!FMdiClient->QueryCloseChildren() || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // All agreed: the runs stop, and what they added after a window's save
    // goes to the same file (the user chose to keep that data).
    FLeqRun.Stop();
    // Stops a running real-time measurement through the same path as the Stop button.
    if (gRealTimeRunning)
        btnStopClick();
    if (!FMdiClient->SaveAgreedChildren()) {
        event->ignore();
        return;
    }
    // event->accept() and FormClose are reached only when every child has saved and closed.
    if (!FMdiClient->CloseAllChildren()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

void TfrmMain::FormClose()
{
    // FClosing makes the saving and the device close happen at most once, even if close is
    // requested again.
    if (FClosing)
        return;
    FClosing = true;
    // What could not be saved is told once, with each file and the system's
    // reason, when it loses something changed in this run; the close goes on
    // so that the program can still end.
    const TCloseSave saved =
        SaveAtClose(FStartSettings, gRealTimeRate, gLanguageIndex, ui::WorkingFolder(gDataFolder));
    // Each failure kind maps to one message id; None leaves id null, so nothing is shown.
    const char *id = nullptr;
    switch (saved.Failure) {
    case TCloseSave::None:
        break;
    case TCloseSave::SettingsNotSaved:
        id = "IDS_230";
        break;
    case TCloseSave::LanguageNotSaved:
        id = "IDS_231";
        break;
    case TCloseSave::WorkingFolder:
        id = "IDS_233";
        break;
    case TCloseSave::LanguageFile:
        id = "IDS_234";
        break;
    case TCloseSave::OutOfStep:
        id = "IDS_235";
        break;
    }
    if (id)
        ui::ShowMessage(Text(id) + QLatin1Char('\n') + saved.Reasons);

    // The device is closed only after the link is idle and both timers are stopped, so no tick can
    // start an exchange on a closed device.
    FLink.WaitLinkIdle();
    MainTimer->stop();
    MaxMinTimer->stop();
    FLink.Device().UsbClose();

    // Resetting FGlyphs drops the loaded digit pixmaps.
    FGlyphs = meter::TDigitGlyphs();

    // The language set-up program reads the language file.
    if (gLanguageChanged && saved.LanguageKept) {
        const QString setup = LanguageSetupProgram();
        if (!setup.isEmpty())
            ui::Services().StartProgram(setup, QStringList());
    }
}

// ---------------------------------------------------------------------------
// Commands

void TfrmMain::Exit1Click()
{
    // The same close as the window's close box: settings, language file and
    // link are looked after, and child windows may still refuse.
    close();
}

void TfrmMain::Tile1Click()
{
    FMdiClient->Tile();
}

void TfrmMain::Cascade1Click()
{
    FMdiClient->Cascade();
}

void TfrmMain::About1Click()
{
    ShowAboutBox(FDispatcher, this);
}

void TfrmMain::Contents1Click()
{
    // The manual is looked for beside the program, then in the package's
    // documentation folder, and opened by the desktop, which says nothing
    // when the file is missing: then the program says where it looked. A
    // manual found that the desktop cannot open is named with what was asked
    // to open it.
    const QString name = QStringLiteral("MX4820_manual.pdf");
    // The first existing file wins: if the copy beside the program exists but cannot be opened,
    // IDS_213 is shown and the documentation folder is not tried.
    const QStringList places{ui::ProgramFile(name), ui::JoinPath(ui::DocumentationFolder(), name)};
    for (const QString &manual : places) {
        if (!QFileInfo(manual).isFile())
            continue;
        if (!ui::Services().OpenDocument(manual))
            ui::ShowMessage(Text("IDS_213") + QLatin1Char('\n') + QDir::toNativeSeparators(manual));
        return;
    }
    ui::ShowMessage(Text("IDS_212") + QLatin1Char('\n') +
                    QDir::toNativeSeparators(places.join(QLatin1Char('\n'))));
}

void TfrmMain::ControlPanel1Click()
{
    // A panel that still exists is brought back; otherwise a new one is created and its menu item
    // checked again, the mark PanelClosed cleared.
    if (FPanel) {
        FMdiClient->Restore(FPanel);
        return;
    }
    CreatePanel();
    MenuItem("ControlPanel1")->setChecked(true);
}

void TfrmMain::LanguageClick(int index)
{
    // A failing window translation must not leave the menu and the index
    // behind; it is shown once the language is recorded.
    std::exception_ptr failure;
    try {
        // index counts from 1, as in CheckLanguageItem.
        FDispatcher->SetActiveLanguage(index);
    } catch (...) {
        failure = std::current_exception();
    }
    CheckLanguageItem(index);
    ui::SetQtDialogLanguage(index);
    // Choosing French (2) while gLanguageIndex is 1 sets gLanguageChanged, asks for a restart and
    // stores 2; choosing the current language again shows nothing.
    if (index != gLanguageIndex) {
        gLanguageChanged = true;
        ui::ShowMessage(
            QStringLiteral("You have changed the language, please restart the program."));
    }
    gLanguageIndex = index;
    // The rethrow comes only after the menu, the Qt dialogs and gLanguageIndex all hold the new
    // language.
    if (failure)
        std::rethrow_exception(failure);
}

// ---------------------------------------------------------------------------
// Timer sink

void TfrmMain::SetStatusText(int panel, const std::string &text)
{
    if (QLabel *label = StatusPanel(panel))
        label->setText(FLang ? ui::CharsetToQString(text, FLang->ActiveCharset())
                             : ui::AnsiToQString(text));
}

std::string TfrmMain::StringById(const std::string &id)
{
    // Before the translation is loaded every id gives an empty string.
    return FLang ? FLang->GetStringById(id) : std::string();
}

QObject *TfrmMain::CommandObject(meter::TMeterCommand command) const
{
    // Maps each command to its button, menu item or menu. tbntClr belongs to the real-time graph,
    // so it is null while no graph exists, and the setters below then do nothing.
    switch (command) {
    case meter::TMeterCommand::btnRun:
        return Control<QToolButton>("btnRun");
    case meter::TMeterCommand::Run1:
        return MenuItem("Run1");
    case meter::TMeterCommand::btnStop:
        return Control<QToolButton>("btnStop");
    case meter::TMeterCommand::Stop1:
        return MenuItem("Stop1");
    case meter::TMeterCommand::btnDataLogger:
        return Control<QToolButton>("btnDataLogger");
    case meter::TMeterCommand::DataLogger1:
        return Control<QMenu>("DataLogger1");
    case meter::TMeterCommand::tbntClr:
        return gRealTimeGraph ? gRealTimeGraph->tbntClr : nullptr;
    }
    return nullptr;
}

void TfrmMain::SetCommandVisible(meter::TMeterCommand command, bool visible)
{
    if (QObject *o = CommandObject(command))
        SetVisible(o, visible);
}

void TfrmMain::SetCommandEnabled(meter::TMeterCommand command, bool enabled)
{
    if (QObject *o = CommandObject(command))
        SetEnabled(o, enabled);
}

void TfrmMain::SetPanelLabelVisible(meter::TPanelLabel label, bool visible)
{
    // The user can close the panel while the timers still run; PanelClosed clears FPanel, and
    // these drawing calls are then skipped.
    if (FPanel)
        FPanel->SetLabelVisible(label, visible);
}

void TfrmMain::DrawReading(const meter::TStatusDisplay &display)
{
    if (FPanel)
        FPanel->DrawReading(display);
}

void TfrmMain::DrawBlankDigits()
{
    if (FPanel)
        FPanel->SetMainDigits(meter::BlankGlyph, meter::BlankGlyph, meter::BlankGlyph,
                              meter::BlankGlyph);
}

void TfrmMain::SetMaxMinTimerEnabled(bool enabled)
{
    if (enabled)
        MaxMinTimer->start();
    else
        MaxMinTimer->stop();
}

void TfrmMain::SetMainTimerEnabled(bool enabled)
{
    if (enabled)
        MainTimer->start();
    else
        MainTimer->stop();
}

// ---------------------------------------------------------------------------
// Panel host

void TfrmMain::PanelActivated()
{
    // Output to graph applies only to a list window, so activating the panel disables it.
    Control<QToolButton>("btnOutputToGraph")->setEnabled(false);
}

void TfrmMain::PanelClosed(meter::TfrmPanel *panel)
{
    // FPanel is cleared when the closing panel is the current one or FPanel is already null; a
    // different panel closing leaves the current one in place.
    if (FPanel == panel || FPanel.isNull())
        FPanel = nullptr;
    // During destruction the menu is not touched, because FDestroying is set before the children
    // are deleted.
    if (!FDestroying)
        MenuItem("ControlPanel1")->setChecked(false);
}

// ---------------------------------------------------------------------------
// First paint (start-up measurement)

bool TfrmMain::event(QEvent *event)
{
    // The base class handles the event first; the first paint then emits firstPainted once, which
    // FormShow's queued single-shot connection waits for.
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !FPainted) {
        FPainted = true;
        emit firstPainted();
    }
    return result;
}

} // namespace app
