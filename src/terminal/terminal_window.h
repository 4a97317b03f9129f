#pragma once
#include <QWidget>
#include <string>

#include "runtime/bytes.h"

class QComboBox;
class QLineEdit;

namespace karvelon {

class DeviceSession;
class SerialPort;
class TerminalView;

// The terminal window "Терминал": raw access to the controller's line. A terminal view
// showing what the controller sends, a command line sent with a carriage return, buttons to
// open and close the port and to drive DTR, and the two bootstrap-loader buttons working on
// the second port. Every control carries its control name as objectName (Memo_Command,
// Button27, Button19, ComTerminal1, Button1 .. Button6, BitBtn1, BitBtn2, ComboBox1,
// Button18).
//
// The main window makes it once at start-up, keeps it hidden, and shows or hides it with
// toggleVisible() on Ctrl+Alt+X. The window then:
// - sets the session's exchange mode to 100 when made (the terminal's mode, under which the
//   dispatcher only logs packets) and to 0 when the user closes it;
// - installs the dispatcher's branch of mode 100: the packet is appended to the terminal log
//   and Timer_control stops;
// - watches the session's received bytes beside the framer (DeviceSession's receive
//   observer) and the second port's while the bootstrap loader is being entered;
// - fills its own port list from the session's port enumerator.
// Its messages are modal dialogs through the session's Ui. Its buttons and the view's keys
// work the port on their own, so while a blocking dialogue runs the main window keeps the
// whole window disabled.
class TerminalWindow : public QWidget {
    Q_OBJECT
public:
    // `comPort2` is the bootstrap-loader port, made with PortSettings::ComPort2(); it and the
    // session must outlive the window.
    TerminalWindow(DeviceSession& session, SerialPort& comPort2, QWidget* parent = nullptr);
    ~TerminalWindow() override;

    // The hidden terminal log (mode-100 packets, one per line) that the main window shares
    // with its other dialogues (ForeignFormatWatch::Memo_Terminal); the right-hand "Очистить"
    // empties it. Until one is given the window keeps its own.
    void setTerminalLog(Bytes* log);
    const Bytes& terminalLog() const { return *log_; }

    // Ctrl+Alt+X: shows the window when hidden, hides it when shown. Showing opens nothing.
    void toggleVisible();

    TerminalView& view() { return *view_; }
    // True while the view shows the second port (between "BSL-on" and "BSL-off").
    bool viewOnSecondPort() const { return onSecondPort_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Button1Click();   // "Open Port"
    void Button2Click();   // "Close Port"
    void Button3Click();   // "@STOP"
    void Button4Click();   // "@START"
    void Button5Click();   // "DTR on"
    void Button6Click();   // "DTR off"
    void Button27Click();  // "Отправить"
    void Button19Click();  // "Очистить" beside the command line
    void Button18Click();  // "Очистить" in the right column
    void BitBtn1Click();   // "BSL-on"
    void BitBtn2Click();   // "BSL-off"
    void ComboBox1Change(const QString& text);

    void fillPortList();
    bool ensurePortName();  // the name check of "Open Port" and the DTR buttons
    void setDtr(bool on);
    bool openSecondPort();  // the loader buttons' port check and open; false ends quietly
    void attachViewToSecondPort(bool on);
    void typed(const Bytes& bytes);
    void message(const std::string& text);
    // Runs a port operation; a port failure is shown instead of escaping the handler.
    template <class F>
    void guarded(F&& operation);

    DeviceSession& s_;
    SerialPort& comPort2_;
    Bytes ownLog_;
    Bytes* log_ = &ownLog_;
    int observerId_ = 0;
    bool onSecondPort_ = false;
    TerminalView* view_ = nullptr;
    QLineEdit* command_ = nullptr;
    QComboBox* ports_ = nullptr;
};

}  // namespace karvelon
