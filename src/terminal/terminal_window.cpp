// The core's headers come before Qt's: Qt's keyword macros would clash with their names.
#include "config/cp1251.h"
#include "exchanges/device_session.h"
#include "link/port_discovery.h"
#include "link/serial_port.h"
#include "terminal/terminal_view.h"
#include "terminal/terminal_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace karvelon {

namespace {

// Each button gets an object name for lookup, and auto-default is turned off so none becomes a
// default button.
QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TerminalWindow::TerminalWindow(DeviceSession& session, SerialPort& comPort2, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), s_(session), comPort2_(comPort2) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Терминал"));

    command_ = new QLineEdit(this);
    command_->setObjectName(QStringLiteral("Memo_Command"));
    QPushButton* send = button("Button27", QStringLiteral("Отправить"), this);
    QPushButton* clearCommand = button("Button19", QStringLiteral("Очистить"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Команда для ввода:"), this));
    top->addWidget(command_, 1);
    top->addWidget(send);
    top->addWidget(clearCommand);

    view_ = new TerminalView(this);
    view_->setObjectName(QStringLiteral("ComTerminal1"));
    view_->onTyped = [this](const Bytes& bytes) { typed(bytes); };

    auto* right = new QGridLayout;
    // Each entry binds a caption to a member handler. index/2 and index%2 place the buttons two to
    // a row, so the eight fill rows 0..3.
    const struct {
        const char* name;
        const char* caption;
        void (TerminalWindow::*handler)();
    } pairs[] = {
        {"Button1", "Open Port", &TerminalWindow::Button1Click}, {"Button2", "Close Port", &TerminalWindow::Button2Click},
        {"Button3", "@STOP", &TerminalWindow::Button3Click},     {"Button4", "@START", &TerminalWindow::Button4Click},
        {"Button5", "DTR on", &TerminalWindow::Button5Click},    {"Button6", "DTR off", &TerminalWindow::Button6Click},
        {"BitBtn1", "BSL-on", &TerminalWindow::BitBtn1Click},    {"BitBtn2", "BSL-off", &TerminalWindow::BitBtn2Click},
    };
    int index = 0;
    for (const auto& p : pairs) {
        QPushButton* b = button(p.name, QString::fromLatin1(p.caption), this);
        connect(b, &QPushButton::clicked, this, [this, h = p.handler] { (this->*h)(); });
        right->addWidget(b, index / 2, index % 2);
        ++index;
    }
    ports_ = new QComboBox(this);
    ports_->setObjectName(QStringLiteral("ComboBox1"));
    // index is 8 after the loop, so the port list spans row 4, the clear button row 5, and row 6
    // takes the stretch.
    right->addWidget(ports_, index / 2, 0, 1, 2);
    QPushButton* clearView = button("Button18", QStringLiteral("Очистить"), this);
    right->addWidget(clearView, index / 2 + 1, 0, 1, 2);
    right->setRowStretch(index / 2 + 2, 1);

    auto* centre = new QHBoxLayout;
    centre->addWidget(view_, 1);
    centre->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(centre, 1);

    connect(send, &QPushButton::clicked, this, [this] { Button27Click(); });
    connect(command_, &QLineEdit::returnPressed, this, [this] { Button27Click(); });
    connect(clearCommand, &QPushButton::clicked, this, [this] { Button19Click(); });
    connect(clearView, &QPushButton::clicked, this, [this] { Button18Click(); });
    connect(ports_, &QComboBox::textActivated, this, [this](const QString& t) { ComboBox1Change(t); });
    // The main window's shortcut does not reach a window of its own; this one hides it again.
    auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X), this);
    connect(toggle, &QShortcut::activated, this, [this] { toggleVisible(); });

    resize(592, 388);

    fillPortList();
    // The session switches to Terminal mode as soon as the window exists.
    s_.mode() = mode::Terminal;
    // Each packet the dispatcher routes to Terminal mode is appended to the log followed by CR LF,
    // and Timer_control is stopped.
    s_.dispatcher.setBranch(mode::Terminal, [this](const Bytes& packet) {
        log_->append(packet);
        log_->append("\r\n");
        s_.timers.Timer_control.stop();
    });
    // Chunks from the session's port reach the view only while the view isn't attached to the
    // second port, so only one source shows at a time.
    observerId_ = s_.addReceiveObserver([this](const Bytes& chunk) {
        if (!onSecondPort_) view_->feed(chunk);
    });
}

TerminalWindow::~TerminalWindow() {
    // The observer and the branch both capture this; removing them keeps either from running after
    // the window is gone.
    s_.removeReceiveObserver(observerId_);
    s_.dispatcher.setBranch(mode::Terminal, {});
    // comPort2_'s handler is cleared only when this window set it.
    if (onSecondPort_) comPort2_.SetReceiveHandler({});
}

// A null argument falls back on the window's own log, so log_ is not null after this call.
void TerminalWindow::setTerminalLog(Bytes* log) { log_ = log ? log : &ownLog_; }

void TerminalWindow::toggleVisible() {
    if (isVisible()) {
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
}

void TerminalWindow::closeEvent(QCloseEvent* event) {
    // Closing only sets PortClosed mode; no port is closed here.
    s_.mode() = mode::PortClosed;
    event->accept();
}

void TerminalWindow::fillPortList() {
    ports_->clear();
    try {
        // A PortError while listing leaves the list empty.
        for (const std::string& name : ListSerialPorts(s_.portEnumerator)) ports_->addItem(QString::fromStdString(name));
    } catch (const PortError&) {
        // No list to offer; the port can still be chosen in the main window.
    }
}

void TerminalWindow::message(const std::string& text) { s_.ui.inform(text); }

template <class F>
void TerminalWindow::guarded(F&& operation) {
    // A PortError from the operation is shown as a message instead of propagating; other
    // exceptions pass through.
    try {
        operation();
    } catch (const PortError& e) {
        message(e.what());
    }
}

void TerminalWindow::ComboBox1Change(const QString& text) {
    // Choosing a port names both the port object and the session's connected name.
    s_.ComPort1.SetPort(text.toStdString());
    s_.ConnectedPortName = text.toStdString();
}

bool TerminalWindow::ensurePortName() {
    // Returns true when the port already has a name or the list's current entry supplies one; with
    // an empty list it reports and returns false.
    if (!s_.ComPort1.Port().empty()) return true;
    // The port object has a name from the start; only a cleared one falls back on the list.
    s_.ConnectedPortName = ports_->currentText().toStdString();
    s_.ComPort1.SetPort(s_.ConnectedPortName);
    if (!s_.ConnectedPortName.empty()) return true;
    message("Не указан порт");
    return false;
}

void TerminalWindow::Button1Click() {
    s_.mode() = mode::Terminal;
    if (!ensurePortName()) return;
    try {
        s_.ComPort1.OpenPort();
    } catch (const PortError&) {
        message("Ошибка соединения с устройством. Проверьте подключение");
        return;
    }
    // The closing timer would release the port a second later.
    s_.timers.Timer4.stop();
    s_.timers.Timer3.stop();
}

void TerminalWindow::Button2Click() {
    // Close errors are shown, not thrown.
    guarded([&] { s_.ComPort1.ClosePort(); });
}

// Nothing is sent: the commands are typed on the command line.
void TerminalWindow::Button3Click() { s_.mode() = mode::Terminal; }
void TerminalWindow::Button4Click() { s_.mode() = mode::Terminal; }

void TerminalWindow::setDtr(bool on) {
    s_.mode() = mode::Terminal;
    if (!ensurePortName()) return;
    // When not connected it opens the port, then checks Connected again and gives a separate
    // message if it is still not connected.
    if (!s_.ComPort1.Connected()) {
        try {
            s_.ComPort1.OpenPort();
        } catch (const PortError&) {
            message("Ошибка соединения с устройством. Проверьте подключение");
            return;
        }
        if (!s_.ComPort1.Connected()) {
            message("Ошибка соединения с портом. Проверте подключение");
            return;
        }
    }
    // Kept open for the terminal, as "Open Port" does.
    s_.timers.Timer4.stop();
    s_.timers.Timer3.stop();
    guarded([&] { s_.ComPort1.SetDtrLine(on); });
}

void TerminalWindow::Button5Click() { setDtr(true); }
void TerminalWindow::Button6Click() { setDtr(false); }

// In BootstrapOn mode the text goes to the second port. Otherwise it goes to the main port with CR
// appended, so "@INIT" leaves as @INIT then CR.
void TerminalWindow::Button27Click() {
    const Bytes text = toCp1251(command_->text().toStdString());
    if (s_.mode() == mode::BootstrapOn) {
        // The bootstrap loader takes the text as it stands, without a line end.
        if (!openSecondPort()) return;
        guarded([&] { comPort2_.WriteCommand(text); });
        return;
    }
    s_.mode() = mode::Terminal;
    s_.timers.Timer3.stop();
    s_.timers.Timer4.stop();
    // Only the session's name is checked here, not the list; it is applied to the port again
    // before opening.
    if (s_.ConnectedPortName.empty()) {
        message("Нет соединения с устройством. Проверте подключение");
        return;
    }
    s_.ComPort1.SetPort(s_.ConnectedPortName);
    try {
        s_.ComPort1.OpenPort();
    } catch (const PortError&) {
        message("Ошибка соединения с устройством. Проверте подключение");
        return;
    }
    if (!s_.ComPort1.Connected()) {
        message("Ошибка соединения с портом. Проверте подключение");
        return;
    }
    if (onSecondPort_) {
        // Errors opening the second port are swallowed.
        try {
            comPort2_.OpenPort();  // the view's own port; it only shows what comes
        } catch (const PortError&) {
        }
    }
    guarded([&] { s_.ComPort1.WriteCommand(text + "\r"); });
}

void TerminalWindow::Button19Click() { command_->clear(); }

void TerminalWindow::Button18Click() {
    // Clears both the log and the view, scrollback included.
    log_->clear();
    view_->clearScreen();
}

// The second port takes the main port's name. A failed open returns false with no message, and
// success still requires Connected().
bool TerminalWindow::openSecondPort() {
    if (s_.ConnectedPortName.empty()) {
        message("Ошибка открытия порта - установите имя порта");
        return false;
    }
    comPort2_.SetPort(s_.ConnectedPortName);
    try {
        comPort2_.OpenPort();
    } catch (const PortError&) {
        return false;  // ends without a word
    }
    return comPort2_.Connected();
}

void TerminalWindow::attachViewToSecondPort(bool on) {
    // The flag also gates the session observer, so switching it moves the view from one port to
    // the other.
    onSecondPort_ = on;
    if (on) comPort2_.SetReceiveHandler([this](const Bytes& chunk) { view_->feed(chunk); });
    else comPort2_.SetReceiveHandler({});
}

void TerminalWindow::BitBtn1Click() {
    // The mode changes even if opening fails, so later command-line text is routed to the second
    // port.
    s_.mode() = mode::BootstrapOn;
    if (!openSecondPort()) return;
    attachViewToSecondPort(true);
    // The loader's entry sequence on the reset and test lines, then its synchronisation byte.
    guarded([&] {
        comPort2_.SetDtrLine(true);
        comPort2_.SetRtsLine(true);
        comPort2_.SetRtsLine(false);
        comPort2_.SetRtsLine(true);
        comPort2_.SetDtrLine(false);
        comPort2_.SetRtsLine(false);
        comPort2_.WriteCommand("\x80");
    });
}

void TerminalWindow::BitBtn2Click() {
    s_.mode() = mode::BootstrapOff;
    if (s_.ConnectedPortName.empty()) {
        message("Ошибка открытия порта - установите имя порта");
        return;
    }
    try {
        // Reopens the second port under the name it already has; the session name is only checked,
        // not applied.
        comPort2_.OpenPort();
    } catch (const PortError&) {
        return;
    }
    // Detaching lets the main port's chunks reach the view again, before DTR is raised.
    attachViewToSecondPort(false);
    view_->viewport()->update();
    guarded([&] { comPort2_.SetDtrLine(true); });
}

void TerminalWindow::typed(const Bytes& bytes) {
    // Keys go to whichever port the view is currently showing.
    SerialPort& port = onSecondPort_ ? comPort2_ : s_.ComPort1;
    if (!port.Connected()) return;  // nothing goes out while the port is closed
    guarded([&] { port.WriteCommand(bytes); });
}

}  // namespace karvelon
