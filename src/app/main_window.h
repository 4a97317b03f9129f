#pragma once
#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "exchanges/device_session.h"
#include "exchanges/status_bar.h"
#include "exchanges/window_controls.h"
#include "link/port_discovery.h"
#include "link/serial_port.h"
#include "runtime/clock.h"
#include "window/exchange_guard.h"

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace karvelon {
class Connection;
class ForeignFormatWatch;
class KeyCapture;
class PortList;
class ReplyTimers;
class SensorRegistration;
class SensorTable;
class SignalCheck;
class ThermoCapture;
struct RemoteExchanges;
class SettingBinder;
class TerminalWindow;
namespace loader {
class LoaderEntry;
}
}  // namespace karvelon


namespace karvelon::app {

class GuiUi;
class MakerPanel;

struct WindowOptions {
    // The virtual controller is the port: the caption says so.
    bool demo = false;
    // Where the exchange logs go (the folder the program was started in); none: no logs.
    std::optional<std::filesystem::path> programFolder;
    // The second port, on which the terminal window enters the bootstrap loader; none: the
    // window has no terminal.
    SerialPort* comPort2 = nullptr;
};

// The configurator's main window: the page tree, the pages bound to the editor's settings,
// the menu, the bottom buttons, the status bar, the message panel and every exchange a
// visible control starts, over one device session on the port, clock and port list given.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Карвело 8x8  (вер.6.0)";

    MainWindow(Clock& clock, SerialPort& port, PortEnumerator& ports, WindowOptions options,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    DeviceSession& session() { return *session_; }
    Connection& connection() { return *connection_; }
    GuiUi& gui() { return *ui_; }
    ExchangeGuard& guard() { return guard_; }

    QTreeWidget* tree() const { return tree_; }
    QStackedWidget* pages() const { return pages_; }
    int currentPage() const;
    QProgressBar* gauge() const { return gauge_; }
    // The five panels of the status bar.
    QString statusText(int panel) const;

    // A widget of the window or its pages by control name (nullptr when there is none).
    QWidget* control(const QString& name) const;

    // A close that came while a blocking dialogue ran, carried out once it has ended.
    bool closePending() const { return closePending_; }

    // Runs the status bar's refresh at once (the status tick runs it every second).
    void refreshStatus();
    // Shows on the widgets what the dialogues changed: panels, labels, enabled controls.
    void showExchangeState();

    // The terminal window (nullptr without a second port); Ctrl+Alt+X shows and hides it.
    TerminalWindow* terminal() const { return terminal_.get(); }
    void toggleTerminal();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildCentralArea();
    void buildBottomBar();
    void buildStatusBar();
    void wireExchangeButtons();
    void TreeView1Change(QTreeWidgetItem* item);
    void showPage(int index);

    // What a click needs before it may run.
    enum class Needs {
        NoBlockingDialogue,  // editor and file work: only a blocking dialogue stands in the way
        QuietLine,           // a device exchange: besides, no other dialogue may be talking on the line
    };
    // Runs what the person started, unless something stands in its way (then the click is
    // refused); the window's controls are locked for its length.
    void runExchange(const std::function<void()>& dialogue, Needs needs = Needs::QuietLine);
    // A dialogue is talking to the device (identification, a capture, a registration, the
    // loader...), blocking or not.
    bool lineBusy() const;
    void applyEnabling();
    void statusTick();

    void readClick();
    void writeClick();
    void loadClick();
    void saveClick();
    void defaultsClick();
    void firmwareFileClick();
    void firmwareWriteClick();

    Clock& clock_;
    WindowOptions options_;
    ExchangeGuard guard_;
    GuiUi* ui_ = nullptr;  // a QObject child of the window

    std::unique_ptr<DeviceSession> session_;
    std::unique_ptr<ReplyTimers> replyTimers_;
    std::unique_ptr<ForeignFormatWatch> foreignFormat_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<PortList> portList_;
    WindowControls controls_;
    std::unique_ptr<RemoteExchanges> remotes_;
    std::unique_ptr<SensorTable> sensorTable_;
    std::unique_ptr<SensorRegistration> sensorRegistration_;
    std::unique_ptr<SignalCheck> signalCheck_;
    std::unique_ptr<ThermoCapture> thermoCapture_;
    std::unique_ptr<KeyCapture> keyCapture_;
    StatusBar statusBar_;
    std::unique_ptr<loader::LoaderEntry> loaderEntry_;
    std::unique_ptr<SettingBinder> binder_;
    std::unique_ptr<TerminalWindow> terminal_;

    QTreeWidget* tree_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* buttonBar_ = nullptr;  // Panel3
    QPushButton* writeButton_ = nullptr;
    QPushButton* readButton_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QComboBox* portCombo_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLabel* statusPanels_[5] = {};
    MakerPanel* makerPanel_ = nullptr;

    // Menu items that start an exchange or change the whole editor.
    QAction* loadAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* defaultsAction_ = nullptr;
    QAction* connectAction_ = nullptr;
    QAction* writeAction_ = nullptr;
    QAction* readAction_ = nullptr;
    QAction* autoPortAction_ = nullptr;

    bool closePending_ = false;
};

}  // namespace karvelon::app
