/*
 * Builds the main window and routes its controls to the device dialogues. The constructor creates
 * the DeviceSession and the exchange objects built from it, builds the menu, the pages, the bottom
 * bar and the status bar, and then wires the page buttons by objectName. Every dialogue started
 * from the window goes through runExchange. runExchange refuses a click while the guard is busy or
 * the line is in use, runs the dialogue inside an ExchangeGuard scope, and then refreshes the
 * status bar and the exchange state. Enabled and shown state is recomputed from the exchange
 * objects' flags after each click, on the guard's change signal and every 200 ms. A close is held
 * back while a dialogue runs.
 */
#include "main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "binding/setting_binder.h"
#include "editor/wireless_page.h"
#include "exchanges/clock_exchange.h"
#include "exchanges/config_read.h"
#include "exchanges/config_write.h"
#include "exchanges/connection.h"
#include "exchanges/foreign_format.h"
#include "exchanges/key_capture.h"
#include "exchanges/port_list.h"
#include "exchanges/remote_exchanges.h"
#include "exchanges/reply_timers.h"
#include "exchanges/sensor_registration.h"
#include "exchanges/sensor_table.h"
#include "exchanges/signal_check.h"
#include "exchanges/thermo_capture.h"
#include "files/config_file.h"
#include "loader/firmware_file.h"
#include "loader/loader_entry.h"
#include "pages/page_factory.h"
#include "terminal/terminal_window.h"
#include "window/gui_ui.h"
#include "window/maker_panel.h"
#include "window/page_tree.h"

namespace karvelon::app {
namespace {

// Minimum widths of the five status bar panels, indexed by panel.
constexpr int kStatusPanelWidths[5] = {250, 200, 80, 80, 50};
// The dialogues' state is shown on the widgets this often besides after every click: replies
// arrive from the event loop.
constexpr int kStateRefreshMs = 200;

// Reads the std::string as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

MainWindow::MainWindow(Clock& clock, SerialPort& port, PortEnumerator& ports, WindowOptions options,
                       QWidget* parent)
    : QMainWindow(parent), clock_(clock), options_(std::move(options)) {
    setObjectName(QStringLiteral("Form1"));
    QString caption = QString::fromUtf8(kCaption);
    if (options_.demo) caption += QStringLiteral("  —  демонстрация: виртуальный контроллер");
    setWindowTitle(caption);

    // The ui and the session come first, because every object below is built from *session_, and
    // several are also built from *replyTimers_. remotes_, sensorTable_ and sensorRegistration_
    // are also built from controls_, the flags that applyEnabling reads.
    ui_ = new GuiUi(clock_, guard_, this);
    session_ = std::make_unique<DeviceSession>(clock_, *ui_, port, ports, options_.programFolder);
    replyTimers_ = std::make_unique<ReplyTimers>(*session_);
    foreignFormat_ = std::make_unique<ForeignFormatWatch>(*session_);
    connection_ = std::make_unique<Connection>(*session_);
    portList_ = std::make_unique<PortList>(*session_);
    remotes_ = std::make_unique<RemoteExchanges>(*session_, *replyTimers_, controls_);
    sensorTable_ = std::make_unique<SensorTable>(*session_, controls_);
    sensorRegistration_ = std::make_unique<SensorRegistration>(*session_, *replyTimers_, controls_);
    signalCheck_ = std::make_unique<SignalCheck>(*session_);
    thermoCapture_ = std::make_unique<ThermoCapture>(*session_);
    keyCapture_ = std::make_unique<KeyCapture>(*session_, *replyTimers_);
    loaderEntry_ = std::make_unique<loader::LoaderEntry>(*session_, *replyTimers_);
    // The loader's connection text becomes the text refreshStatus passes as connectedText.
    loaderEntry_->onConnected = [this](const std::string& panel1) { connection_->statusPanel1 = panel1; };

    // In this order because buildCentralArea creates pages_ and binder_, which wireExchangeButtons
    // searches, and buildStatusBar creates the panels that refreshStatus fills at the end of this
    // constructor.
    buildMenu();
    buildCentralArea();
    buildStatusBar();
    wireExchangeButtons();

    replyTimers_->onStatusTick = [this] { statusTick(); };
    // When the idle port is closed, the write and read flags are set again; applyEnabling turns
    // them into enabled buttons and actions.
    replyTimers_->onIdleClosed = [this] {
        controls_.BitBtn2 = true;
        controls_.BitBtn3 = true;
    };
    session_->Gauge1.onChange = [this](const Gauge& g) {
        // repaint paints at once instead of queueing an update for the event loop.
        gauge_->setRange(0, g.max());
        gauge_->setValue(g.position());
        gauge_->setVisible(g.visible());
        gauge_->repaint();
    };
    connect(&guard_, &ExchangeGuard::changed, this, [this] {
        applyEnabling();
        // Each change of the guard recomputes the enabling; once the guard is free, a close that
        // was refused in closeEvent is retried.
        if (!guard_.busy() && closePending_) {
            // The dialogue that held the close back has returned; close from the event loop,
            // not from inside its handler.
            QTimer::singleShot(0, this, [this] {
                // Checked again because another dialogue may have started, or the flag may have
                // been cleared, before the timer fires.
                if (guard_.busy() || !closePending_) return;
                closePending_ = false;
                close();
            });
        }
    });
    connect(ui_, &GuiUi::panelChanged, this, [this] { applyEnabling(); });

    // Without a second port there is no terminal; toggleTerminal, applyEnabling and closeEvent all
    // check for null.
    if (options_.comPort2 != nullptr) {
        terminal_ = std::make_unique<TerminalWindow>(*session_, *options_.comPort2);
        terminal_->setTerminalLog(&foreignFormat_->Memo_Terminal);
        terminal_->hide();
    }

    // Parented to the window, so the timer stops and goes with it.
    auto* stateRefresh = new QTimer(this);
    connect(stateRefresh, &QTimer::timeout, this, [this] { showExchangeState(); });
    stateRefresh->start(kStateRefreshMs);

    // Start-up: the first node selected shows the controller picture.
    tree_->setCurrentItem(tree_->topLevelItem(0));
    // Runs after the tree selection above, so the first state shown belongs to the page that
    // selection chose.
    refreshStatus();
    showExchangeState();
    resize(1180, 760);
}

MainWindow::~MainWindow() {
    // The callbacks below capture this; they are cleared so that nothing calls into a window that
    // is being destroyed while session_ and replyTimers_ go after this body.
    terminal_.reset();
    // The binder lets go of the registry's listener before the settings go.
    binder_.reset();
    session_->Gauge1.onChange = nullptr;
    replyTimers_->onStatusTick = nullptr;
    replyTimers_->onIdleClosed = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    loadAction_ = file->addAction(QStringLiteral("Загрузить конфигурацию из файла"), this, [this] { loadClick(); });
    loadAction_->setObjectName(QStringLiteral("N3"));
    loadAction_->setShortcut(Qt::Key_F3);
    saveAction_ = file->addAction(QStringLiteral("Сохранить конфигурацию в файл"), this, [this] { saveClick(); });
    saveAction_->setObjectName(QStringLiteral("N4"));
    saveAction_->setShortcut(Qt::Key_F2);
    defaultsAction_ = file->addAction(QStringLiteral("Конфигурация по умолчанию"), this, [this] { defaultsClick(); });
    file->addSeparator();
    file->addAction(QStringLiteral("Выход"), this, [this] { close(); });

    QMenu* device = menuBar()->addMenu(QStringLiteral("Обмен с устройством"));
    connectAction_ = device->addAction(QStringLiteral("Соединить"), this,
                                       [this] { runExchange([this] { connection_->BitBtn1Click(); }); });
    connectAction_->setShortcut(Qt::Key_F5);
    writeAction_ = device->addAction(QStringLiteral("Записать параметры"), this, [this] { writeClick(); });
    readAction_ = device->addAction(QStringLiteral("Считать параметры"), this, [this] { readClick(); });
    autoPortAction_ = device->addAction(QStringLiteral("Автоматическое определение COM-порта"), this,
                                        [this] { runExchange([this] { portList_->H1Click(); }, Needs::NoBlockingDialogue); });
    autoPortAction_->setObjectName(QStringLiteral("H1"));
    autoPortAction_->setCheckable(true);
    autoPortAction_->setChecked(true);
    device->addAction(QStringLiteral("Программировать ключи"));
    QAction* compare = device->addAction(QStringLiteral("Сравнить конфигурацию"));
    compare->setEnabled(false);

    QMenu* about = menuBar()->addMenu(QStringLiteral("О программе"));
    QAction* help = about->addAction(QStringLiteral("Справка"));
    help->setShortcut(Qt::Key_F1);
    about->addAction(QStringLiteral("О производителе"), this, [this] {
        makerPanel_->show();
        makerPanel_->raise();
    });
    about->addAction(QStringLiteral("Страница техподдержки..."), this,
                     [] { QDesktopServices::openUrl(supportPageUrl()); });

    // The terminal window comes and goes with Ctrl+Alt+X, from either window.
    auto* terminal = new QAction(this);
    terminal->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
    // The application-wide context lets the shortcut fire from the terminal window too; addAction
    // below attaches it to this window so that it is active at all.
    terminal->setShortcutContext(Qt::ApplicationShortcut);
    connect(terminal, &QAction::triggered, this, [this] { toggleTerminal(); });
    addAction(terminal);
}

void MainWindow::buildCentralArea() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* middle = new QHBoxLayout;
    outer->addLayout(middle, 1);

    tree_ = new QTreeWidget(central);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setFixedWidth(210);
    fillPageTree(*tree_);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { TreeView1Change(item); });
    middle->addWidget(tree_);

    // The pages, with the message panel and the maker panel over them.
    auto* pageArea = new QWidget(central);
    auto* grid = new QGridLayout(pageArea);
    grid->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(pageArea);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    EditorModel& model = session_->config.model();
    // The binder exists before the pages, so each page is bound as soon as it is added.
    binder_ = std::make_unique<SettingBinder>(model, session_->config.rules());
    for (int i = 0; i < kPageCount; ++i) {
        QWidget* page = buildPage(i, model, pages_);
        // A page index that buildPage leaves empty gets a placeholder, so stack indices keep
        // matching page numbers.
        if (page == nullptr) page = new QWidget(pages_);
        pages_->addWidget(page);
        binder_->bind(page);
    }
    grid->addWidget(pages_, 0, 0);
    // The message panel and the maker panel share grid cell (0,0) with the pages, so they lie
    // centred over them; both start hidden.
    grid->addWidget(ui_->panel(), 0, 0, Qt::AlignCenter);
    ui_->panel()->setParent(pageArea);
    ui_->panel()->hide();
    makerPanel_ = new MakerPanel(pageArea);
    grid->addWidget(makerPanel_, 0, 0, Qt::AlignCenter);
    makerPanel_->hide();
    middle->addWidget(pageArea, 1);

    buildBottomBar();
    outer->addWidget(buttonBar_);
    setCentralWidget(central);
}

void MainWindow::buildBottomBar() {
    buttonBar_ = new QWidget(this);
    buttonBar_->setObjectName(QStringLiteral("Panel3"));
    auto* bar = new QHBoxLayout(buttonBar_);
    bar->setContentsMargins(0, 0, 0, 0);

    portCombo_ = new QComboBox(buttonBar_);
    portCombo_->setObjectName(QStringLiteral("ComboBox1"));
    portCombo_->setMinimumWidth(160);
    portCombo_->hide();
    // activated fires only on a user's choice, so refilling the list in showExchangeState never
    // starts a port change.
    connect(portCombo_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { runExchange([this, index] { portList_->ComboBox1Change(index); }); });
    bar->addWidget(portCombo_);

    gauge_ = new QProgressBar(buttonBar_);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    // Replaced by Gauge1's own range as soon as its onChange runs.
    gauge_->setRange(0, 24);
    gauge_->setValue(0);
    gauge_->setVisible(false);
    bar->addWidget(gauge_, 1);
    bar->addStretch();

    const auto addButton = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), buttonBar_);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(110);
        bar->addWidget(b);
        return b;
    };
    writeButton_ = addButton("BitBtn2", "Запись");
    readButton_ = addButton("BitBtn3", "Чтение");
    connectButton_ = addButton("BitBtn1", "Соединить");
    exitButton_ = addButton("BitBtn4", "Выход");
    connect(writeButton_, &QPushButton::clicked, this, [this] { writeClick(); });
    connect(readButton_, &QPushButton::clicked, this, [this] { readClick(); });
    connect(connectButton_, &QPushButton::clicked, this,
            [this] { runExchange([this] { connection_->BitBtn1Click(); }); });
    connect(exitButton_, &QPushButton::clicked, this, [this] { close(); });
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(bar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(kStatusPanelWidths[i]);
        // Panels 2 and 3 are centred; the others keep the default alignment.
        if (i == 2 || i == 3) label->setAlignment(Qt::AlignCenter);
        // The last panel takes what is left.
        bar->addWidget(label, i == 4 ? 1 : 0);
        statusPanels_[i] = label;
    }
}

// Every button on the pages that starts a dialogue, by control name. A page that has no
// such control simply has nothing wired.
void MainWindow::wireExchangeButtons() {
    // Each hook ties one control name to the action its click starts.
    struct Hook {
        QString name;
        std::function<void(bool checked)> click;
        // False for what ends or tidies up a dialogue already running (cancels, closes).
        bool startsExchange = true;
    };
    std::vector<Hook> hooks = {
        {"Button_YrSignal", [this](bool) { signalCheck_->start(); }},
        {"Rec_Pylt", [this](bool down) { remotes_->registration.Rec_PyltClick(down); }},
        {"Button32", [this](bool) { remotes_->registration.Button32Click(); }, false},
        {"DelPylt", [this](bool) { remotes_->deletion.DelPyltClick(); }},
        {"BitBtn11", [this](bool) { sensorTable_->BitBtn11Click(); }},
        {"BitBtn12", [this](bool) { sensorTable_->BitBtn12Click(); }},
        {"BitBtn13", [this](bool) { sensorTable_->BitBtn13Click(); }, false},
        {"BitBtn10", [this](bool) { sensorTable_->BitBtn10Click(); }, false},
        {"BP_WritePylt", [this](bool) { sensorRegistration_->start(); }},
        {"Button37", [this](bool) { sensorRegistration_->cancel(); }, false},
        {"Button19", [this](bool) { keyCapture_->cancel(); }, false},
        {"BitBtn9", [this](bool) { connection_->identification.BitBtn9Click(); }},
        {"BitBtn7", [this](bool) { firmwareFileClick(); }},
        {"BitBtn6", [this](bool) { firmwareWriteClick(); }},
    };
    // Temperature sensors 1..6: Button1..Button6.
    for (int k = 1; k <= 6; ++k)
        hooks.push_back({QStringLiteral("Button%1").arg(k), [this, k](bool) { thermoCapture_->start(k); }});
    // TM keys 1..15: Button7..Button16 for keys 1..10, Button23..Button26 for 11..14, Button17 for 15.
    for (int k = 1; k <= 15; ++k) {
        // Worked through: key 3 gives Button9, key 11 gives Button23, key 14 gives Button26 and
        // key 15 gives Button17.
        const int button = k <= 10 ? k + 6 : (k <= 14 ? k + 12 : 17);
        hooks.push_back({QStringLiteral("Button%1").arg(button), [this, k](bool) { keyCapture_->start(k); }});
    }

    for (const Hook& hook : hooks) {
        // findChild searches every page recursively and takes the first widget with that name; a
        // missing name is skipped.
        auto* button = pages_->findChild<QAbstractButton*>(hook.name);
        if (button == nullptr) continue;
        // Copied into the connection, because hook refers into a vector that is gone once this
        // function returns.
        const auto click = hook.click;
        if (hook.startsExchange) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, click](bool checked) { runExchange([&] { click(checked); }); });
        } else {
            // These clicks bypass the guard and the busy-line test, so a cancel still works while
            // a dialogue is waiting; the state is shown again at once.
            connect(button, &QAbstractButton::clicked, this, [this, click](bool checked) {
                click(checked);
                showExchangeState();
            });
        }
    }

    // A click on "Синхронизировать с компьютером" takes the computer's clock at once, either way.
    if (auto* sync = pages_->findChild<QAbstractButton*>(QStringLiteral("CB_Sinhronize_PC"))) {
        // Not routed through runExchange: it only changes the settings and does not touch the
        // port.
        connect(sync, &QAbstractButton::clicked, this,
                [this] { CB_Sinhronize_PCClick(session_->config.model().general, computerTime()); });
    }
}

// ---------------------------------------------------------------------------------------------
// Pages

int MainWindow::currentPage() const { return pages_->currentIndex(); }

QWidget* MainWindow::control(const QString& name) const {
    if (QWidget* w = findChild<QWidget*>(name)) return w;
    return nullptr;
}

void MainWindow::showPage(int index) {
    // An index outside the stack is ignored.
    if (index >= 0 && index < pages_->count()) pages_->setCurrentIndex(index);
}

void MainWindow::TreeView1Change(QTreeWidgetItem* item) {
    if (item == nullptr) return;
    // The page id stored on the item becomes a kind and an index. bp_interface receives them with
    // the model and returns the page to show; when it returns none, the stack stays where it is.
    const PageTarget target = targetOfPageId(item->data(0, kPageIdRole).toInt());
    if (const auto page = bp_interface(session_->config.model(), *ui_, target.kind, target.index)) showPage(*page);
}

// ---------------------------------------------------------------------------------------------
// Exchanges

bool MainWindow::lineBusy() const {
    // Only these four modes count as a quiet line; any other mode, including any mode not listed
    // here, counts as busy.
    switch (session_->session.mode) {
        case mode::PortClosed:
        case mode::Idle:
        case mode::Terminal:
        case mode::Nothing:
            return false;
        default:
            return true;
    }
}

void MainWindow::runExchange(const std::function<void()>& dialogue, Needs needs) {
    // A click that reached the window while a blocking dialogue lets it breathe, or one that
    // would talk over a dialogue still waiting for the device's answers.
    if (guard_.busy() || (needs == Needs::QuietLine && lineBusy())) {
        // A toggle button the click flipped goes back to what its dialogue says.
        showExchangeState();
        // The refused click runs nothing, so the status bar is not refreshed.
        return;
    }
    EditorModel& m = session_->config.model();
    // Kept from before the dialogue for the comparison below.
    const int inputOnScreen = m.wireless.CurrentWirelessInput;
    {
        // The scope holds the guard only while dialogue() runs, so the refreshes below see it free
        // again.
        ExchangeGuard::Scope running(guard_);
        dialogue();
    }
    // A read, a file load or the defaults put the editor back with no wireless input on
    // screen. If page 5 is still showing, its input is loaded again from the new record, so the
    // page never shows values that belong to no input (and would be lost at the next switch).
    if (inputOnScreen != 0 && m.wireless.CurrentWirelessInput == 0 && currentPage() == kWirelessInputPage)
        bp_interface(m, *ui_, 1, inputOnScreen);
    refreshStatus();
    showExchangeState();
}

void MainWindow::readClick() {
    // The ConfigRead lives only for this click; its outcome is dropped here.
    runExchange([this] { ConfigRead(*session_).Button36Click(); });
}

void MainWindow::writeClick() {
    runExchange([this] {
        ConfigWrite write(*session_);
        // Lets the write update the status bar while it runs, before runExchange's own refresh
        // afterwards.
        write.refreshStatus = [this] { refreshStatus(); };
        write.Button35Click();
    });
}

void MainWindow::loadClick() {
    runExchange([this] {
        FileChoice choice;
        choice.title = "Загрузить конфигурацию из файла";
        // A cancelled chooser returns no path and nothing is loaded.
        if (const auto path = ui_->chooseFile(choice)) loadConfigurationFile(session_->config, *path);
    }, Needs::NoBlockingDialogue);
}

void MainWindow::saveClick() {
    runExchange([this] {
        FileChoice choice;
        choice.save = true;
        choice.title = "Сохранить конфигурацию в файл";
        if (const auto path = ui_->chooseFile(choice)) saveConfigurationFile(session_->config, *path);
    }, Needs::NoBlockingDialogue);
}

void MainWindow::defaultsClick() {
    runExchange([this] {
        // If the reset is not confirmed, the page, the tree and the model are all left as they
        // were.
        if (!session_->config.rules().resetToDefaultsIfConfirmed()) return;
        // The editor starts over on the first page.
        EditorModel& m = session_->config.model();
        bp_interface(m, *ui_, 0, 0);
        for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
            if (targetOfPageId((*it)->data(0, kPageIdRole).toInt()) == PageTarget{0, 0}) {
                // The tree's signals are blocked so that selecting the item does not run
                // TreeView1Change and bp_interface a second time.
                const QSignalBlocker quiet(tree_);
                tree_->setCurrentItem(*it);
                break;
            }
        }
        showPage(0);
    }, Needs::NoBlockingDialogue);
}

// "Открыть": the firmware file into Edit2.
void MainWindow::firmwareFileClick() {
    // Only a file chooser; the port is not used, and the path goes into Edit2 only when the
    // control exists.
    auto* edit2 = pages_->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    FileChoice choice;
    choice.title = "Открыть";
    if (const auto path = ui_->chooseFile(choice); path && edit2 != nullptr) edit2->setText(q(*path));
}

// "Сменить прошивку в приборе": the file in Edit2 (or one chosen now) prepared, then the loader.
void MainWindow::firmwareWriteClick() {
    auto* edit2 = pages_->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    // The callback prepares the blocks from the name in Edit2 and then writes that name back to
    // Edit2, so the field shows the name the preparation ended with.
    loaderEntry_->BitBtn6Click([this, edit2]() -> std::optional<loader::BlockCommands> {
        std::string name = edit2 != nullptr ? edit2->text().toStdString() : std::string();
        auto blocks = loader::Program_HARD(*ui_, name, options_.programFolder);
        if (edit2 != nullptr) edit2->setText(q(name));
        return blocks;
    });
}

// ---------------------------------------------------------------------------------------------
// State on screen

void MainWindow::applyEnabling() {
    const bool busy = guard_.busy();
    // A notice holds the tree, the pages and the button bar; the sensor table's panel, which
    // lies on the wireless input page, holds the tree and the button bar.
    const bool notice = ui_->panelShown();
    // A running dialogue disables everything below; the write, read and connect buttons also need
    // a quiet line, even when the bar itself is enabled.
    const bool held = notice || sensorTable_->Panel_BP_Datchik;
    tree_->setEnabled(controls_.TreeView1 && !held && !busy);
    pages_->setEnabled(controls_.PageControl1 && !notice && !busy);
    buttonBar_->setEnabled(controls_.Panel3 && !held && !busy);
    const bool quiet = !lineBusy();
    writeButton_->setEnabled(controls_.BitBtn2 && quiet);
    readButton_->setEnabled(controls_.BitBtn3 && quiet);
    connectButton_->setEnabled(connection_->connectEnabled && quiet);

    // The terminal's buttons work the port by themselves.
    if (terminal_ != nullptr) terminal_->setEnabled(!busy);

    // The file actions and the port search are checked only against the guard, as runExchange
    // checks them.
    for (QAction* a : {loadAction_, saveAction_, defaultsAction_, autoPortAction_}) a->setEnabled(!busy);
    // The menu's "Соединить" stays usable when the button is left disabled after a connection.
    connectAction_->setEnabled(!busy && quiet);
    writeAction_->setEnabled(!busy && quiet && controls_.BitBtn2);
    readAction_->setEnabled(!busy && quiet && controls_.BitBtn3);
}

void MainWindow::showExchangeState() {
    // Each helper looks its control up by name every time and does nothing when no page has it.
    const auto setVisible = [this](const char* name, bool on) {
        if (QWidget* w = pages_->findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(on);
    };
    const auto setText = [this](const char* name, const std::string& text) {
        QWidget* w = pages_->findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text() != q(text)) label->setText(q(text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->text() != q(text)) edit->setText(q(text));
        }
    };
    const auto setToggle = [this](const char* name, const ToggleButton& t) {
        if (auto* b = pages_->findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            // Blocked so that putting the button back does not emit its signals.
            const QSignalBlocker quiet(b);
            if (b->isCheckable()) b->setChecked(t.down);
            b->setEnabled(t.enabled);
        }
    };

    // The connect button and the port list.
    connectButton_->setText(q(connection_->connectCaption));
    autoPortAction_->setChecked(portList_->H1Checked);
    portCombo_->setVisible(portList_->comboVisible);
    QStringList ports;
    for (const std::string& p : session_->ComboBox1) ports << q(p);
    QStringList shown;
    for (int i = 0; i < portCombo_->count(); ++i) shown << portCombo_->itemText(i);
    // Cleared and refilled only when the list differs, so on most 200 ms ticks the combo's current
    // item is left alone.
    if (ports != shown) {
        const QSignalBlocker quiet(portCombo_);
        portCombo_->clear();
        portCombo_->addItems(ports);
    }

    // "Параметры прибора".
    const DeviceInfo& info = connection_->identification.labels;
    setText("Label_Param_Pribor", info.DeviceName);
    setText("Label_Param_Modify", info.FirmwareDate);
    setText("Label_Param_Apparat", info.FirmwareVersion);
    setText("Label_Param_Program", info.ModuleInfo);

    // "GSM": the signal level.
    const SignalDisplay& signal = signalCheck_->display();
    if (auto* g = pages_->findChild<QProgressBar*>(QStringLiteral("Gauge_Signal"))) g->setValue(signal.Gauge_Signal);
    setText("Label_Signal", signal.Label_Signal);
    if (auto* b = pages_->findChild<QWidget*>(QStringLiteral("Button_YrSignal")))
        b->setStyleSheet(signal.buttonRed ? QStringLiteral("color: red;") : QString());

    // Remotes.
    const RemotePage& rp = remotes_->page;
    setText("Label_Status_Pylt", rp.Label_Status_Pylt);
    setText("Label_ColPylt", rp.Label_ColPylt);
    setText("Label_INFO_PYLT", rp.Label_INFO_PYLT);
    setVisible("Panel_RegPult", rp.Panel_RegPult);
    setToggle("Rec_Pylt", rp.Rec_Pylt);
    setToggle("DelPylt", rp.DelPylt);

    // The wireless input page's sensor table and registration, the key reading panel.
    setVisible("Panel_BP_Datchik", sensorTable_->Panel_BP_Datchik);
    // The input's panel is also a setting: the sensor table only ever holds it further.
    if (QWidget* w = pages_->findChild<QWidget*>(QStringLiteral("Panel_BP0")))
        w->setEnabled(sensorTable_->Panel_BP0 && session_->config.model().wireless.page.page.enabled());
    setVisible("Panel_REG_BP_Datchik", sensorRegistration_->Panel_REG_BP_Datchik);
    setVisible("Panel_keyRead", keyCapture_->Panel_keyRead);
    // The key rows, not the page: the waiting panel's "Отмена" lies beside them.
    if (QWidget* keys = pages_->findChild<QWidget*>(QStringLiteral("TabSheet5"))) keys->setEnabled(keyCapture_->TabSheet5);

    // Called last, so every state refresh also recomputes the enabling from the flags just
    // applied.
    applyEnabling();
}

void MainWindow::refreshStatus() {
    StatusBar::Inputs in;
    in.connectedText = connection_->statusPanel1;
    in.loaderBlock = loaderEntry_->transfer().LoaderBlockIndex;
    // Seconds since local midnight, from the computer's clock.
    in.secondsOfDay = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    const auto texts = statusBar_.texts(*session_, in);
    // Only panels whose text changed are set.
    for (int i = 0; i < 5; ++i) {
        const QString t = q(texts[static_cast<std::size_t>(i)]);
        if (statusPanels_[i]->text() != t) statusPanels_[i]->setText(t);
    }
    statusBar()->repaint();
}

QString MainWindow::statusText(int panel) const {
    // An index outside 0..4 gives an empty string.
    return panel >= 0 && panel < 5 ? statusPanels_[panel]->text() : QString();
}

void MainWindow::statusTick() {
    GeneralSettings& g = session_->config.model().general;
    // The setting takes the computer's time only while syncing with the computer is switched on.
    if (g.syncWithPc.value()) followComputerClock(g, computerTime());
    refreshStatus();
    // While a notice is shown and the port is connected, the panel is repainted on every tick.
    if (ui_->panelShown() && session_->ComPort1.Connected()) ui_->panel()->repaint();
    showExchangeState();
}

// ---------------------------------------------------------------------------------------------
// Terminal and shutdown

void MainWindow::toggleTerminal() {
    if (terminal_ != nullptr) terminal_->toggleVisible();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is ignored here and retried from the guard's change handler in the constructor.
    if (guard_.busy()) {
        // Closing now would pull the window from under the dialogue still running in it.
        closePending_ = true;
        event->ignore();
        return;
    }
    if (session_->ComPort1.Connected()) {
        try {
            // When the port is still connected at close, its speed is set back to 38400 first.
            session_->ComPort1.SetBaudRate(BaudRate::br38400);
        } catch (const PortError&) {
            // The program is ending; a port that refuses its speed changes nothing now.
        }
    }
    // The terminal window is hidden with the main window so that it does not stay on screen after
    // it.
    if (terminal_ != nullptr) terminal_->hide();
    event->accept();
}

}  // namespace karvelon::app
