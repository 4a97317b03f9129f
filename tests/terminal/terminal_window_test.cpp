// The terminal window against the virtual controller on virtual time: the command line, the
// port buttons, the loader entry on the second port, and the view fed beside the framer.
#include "config/cp1251.h"
#include "exchanges/device_session.h"
#include "exchanges/link_rig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "terminal/terminal_view.h"
#include "terminal/terminal_window.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Typing as a keyboard does it, letters beyond Latin included (QTest's key clicks know
// only ASCII).
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// A port that notes every line change and write, in the order made, and passes them on.
class RecordingPort final : public SerialPort {
public:
    explicit RecordingPort(SerialPort& inner) : inner_(inner) {}
    std::vector<std::string> log;

    void OpenPort() override { inner_.OpenPort(); }
    void ClosePort() override { inner_.ClosePort(); }
    bool Connected() const override { return inner_.Connected(); }
    const std::string& Port() const override { return inner_.Port(); }
    void SetPort(const std::string& name) override { inner_.SetPort(name); }
    BaudRate GetBaudRate() const override { return inner_.GetBaudRate(); }
    void SetBaudRate(BaudRate rate) override { inner_.SetBaudRate(rate); }
    std::size_t WriteCommand(BytesView data) override {
        log.push_back("write " + std::string(data));
        return inner_.WriteCommand(data);
    }
    Bytes ReadAvailable(std::size_t count) override { return inner_.ReadAvailable(count); }
    void PurgeBuffers(bool input, bool output) override { inner_.PurgeBuffers(input, output); }
    void SetTimeouts(const PortTimeouts& t) override { inner_.SetTimeouts(t); }
    PortTimeouts Timeouts() const override { return inner_.Timeouts(); }
    void SetDtrLine(bool on) override {
        log.push_back(on ? "DTR on" : "DTR off");
        inner_.SetDtrLine(on);
    }
    void SetRtsLine(bool on) override {
        log.push_back(on ? "RTS on" : "RTS off");
        inner_.SetRtsLine(on);
    }
    void SetBreakLine(bool on) override { inner_.SetBreakLine(on); }
    void SetReceiveHandler(ReceiveHandler h) override { inner_.SetReceiveHandler(std::move(h)); }

private:
    SerialPort& inner_;
};

// The session's port (with COM3 to the controller and COM5 that cannot be opened), and the
// second port at the bootstrap loader's settings.
struct TerminalRig : LinkRig {
    sim::VirtualController& device = attach("COM3");
    bool portsListed = (port.addFailingPort("COM5"), true);  // before the window lists them
    sim::SimulatedPort loaderLine{clock, PortSettings::ComPort2()};
    RecordingPort comPort2{loaderLine};
    TerminalWindow window{session, comPort2};

    TerminalRig() {
        loaderLine.addEmptyPort("COM3");
        session.ConnectedPortName = "COM3";
    }

    template <class W = QPushButton>
    W* control(const char* name) {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    void send(const QString& command) {
        QLineEdit* line = control<QLineEdit>("Memo_Command");
        line->clear();
        typeText(line, command);
        click("Button27");
    }
    TerminalView& view() { return window.view(); }
    bool viewShows(const QString& text, Millis limit = 5000) {
        return clock.runUntil(
            [&] {
                for (int r = 0; r < TerminalView::kRows; ++r)
                    if (view().lineText(r) == text) return true;
                return false;
            },
            limit);
    }
};

}  // namespace

TEST(TerminalWindow, SendsTheTypedCommandWithACarriageReturnAndShowsTheReply) {
    TerminalRig rig;
    EXPECT_EQ(rig.session.mode(), mode::Terminal);  // the terminal's mode from the start
    rig.send("@INIT");
    const QString banner = q("*** КАРВЕЛО-1М-8х8 ***");
    ASSERT_TRUE(rig.viewShows("OK"));
    EXPECT_EQ(rig.device.received(), "@INIT\r");
    // The controller starts each line with LF CR: the banner is on the second row, at column 0.
    EXPECT_EQ(rig.view().lineText(1), banner);
    EXPECT_EQ(rig.view().lineText(3).toStdString(), "Mar 14 2016 - 10:25:43");
    // The dispatcher, in the terminal's mode, logs the same reply as packets.
    EXPECT_NE(rig.window.terminalLog().find(toCp1251("*** КАРВЕЛО-1М-8х8 ***") + "\r\n"), Bytes::npos);

    // The terminal keeps the port: no closing timer releases it.
    rig.clock.advance(10'000);
    EXPECT_TRUE(rig.port.Connected());
    EXPECT_EQ(rig.session.mode(), mode::Terminal);
}

TEST(TerminalWindow, CommandLineTextGoesOutInTheControllersCodePage) {
    const struct {
        const char* typed;
        Bytes sent;
    } cases[] = {
        {"", "\r"},  // an empty line still sends its carriage return
        {"ATI", "ATI\r"},
        {"Привет", toCp1251("Привет") + "\r"},
    };
    for (const auto& c : cases) {
        TerminalRig rig;
        rig.send(q(c.typed));
        rig.clock.advance(500);
        EXPECT_EQ(rig.device.received(), c.sent) << c.typed;
    }
}

TEST(TerminalWindow, SendRefusalsSayWhyAndWriteNothing) {
    const struct {
        const char* portName;
        const char* message;
    } cases[] = {
        {"", "Нет соединения с устройством. Проверте подключение"},
        {"COM5", "Ошибка соединения с устройством. Проверте подключение"},
        {"COM9", "Ошибка соединения с устройством. Проверте подключение"},
    };
    for (const auto& c : cases) {
        TerminalRig rig;
        rig.session.ConnectedPortName = c.portName;
        rig.send("ATI");
        EXPECT_TRUE(rig.ui.saw(c.message)) << c.portName << ": " << rig.ui.transcript();
        EXPECT_FALSE(rig.port.Connected());
        EXPECT_TRUE(rig.device.received().empty());
    }
}

TEST(TerminalWindow, OpenPortTakesThePortChosenInTheListAndKeepsItOpen) {
    TerminalRig rig;
    auto* list = rig.control<QComboBox>("ComboBox1");
    ASSERT_EQ(list->count(), 2);  // COM3 and COM5, sorted
    EXPECT_EQ(list->itemText(0), "COM3");

    // Untouched, the port object still names COM1, which the system does not have.
    rig.click("Button1");
    EXPECT_TRUE(rig.ui.saw("Ошибка соединения с устройством. Проверьте подключение"));
    EXPECT_FALSE(rig.port.Connected());

    rig.session.ConnectedPortName.clear();
    list->setFocus();
    list->setCurrentIndex(1);
    QTest::keyClick(list, Qt::Key_Up);  // the user picks COM3
    EXPECT_EQ(rig.port.Port(), "COM3");
    EXPECT_EQ(rig.session.ConnectedPortName, "COM3");

    rig.session.timers.Timer4.start();  // a dialogue had just ended
    rig.click("Button1");
    EXPECT_TRUE(rig.port.Connected());
    EXPECT_FALSE(rig.session.timers.Timer4.enabled());
    rig.clock.advance(5000);
    EXPECT_TRUE(rig.port.Connected());

    rig.click("Button2");
    EXPECT_FALSE(rig.port.Connected());
}

TEST(TerminalWindow, DtrButtonsOpenThePortAndDriveTheLine) {
    TerminalRig rig;
    rig.port.SetPort("COM3");
    rig.click("Button5");
    EXPECT_TRUE(rig.port.Connected());
    EXPECT_TRUE(rig.port.dtr());
    rig.click("Button6");
    EXPECT_FALSE(rig.port.dtr());
    EXPECT_EQ(rig.port.lineChanges().size(), 2u);
    EXPECT_EQ(rig.session.mode(), mode::Terminal);
}

TEST(TerminalWindow, KeysTypedIntoTheViewGoOutOneByOneOnlyWhileThePortIsOpen) {
    TerminalRig rig;
    rig.port.SetPort("COM3");
    QTest::keyClicks(&rig.view(), "AT");
    EXPECT_FALSE(rig.port.Connected());

    rig.click("Button1");
    QTest::keyClicks(&rig.view(), "AT");
    QTest::keyClick(&rig.view(), Qt::Key_Return);
    rig.clock.advance(500);
    EXPECT_EQ(rig.device.received(), "AT\r");  // no line feed after the carriage return
    // No local echo: the view shows only what the controller sends.
    EXPECT_EQ(rig.view().lineText(0), "");
}

TEST(TerminalWindow, BootstrapLoaderEntryOnTheSecondPort) {
    TerminalRig rig;
    rig.click("BitBtn1");
    EXPECT_EQ(rig.session.mode(), mode::BootstrapOn);
    ASSERT_TRUE(rig.comPort2.Connected());
    EXPECT_EQ(rig.comPort2.Port(), "COM3");
    EXPECT_EQ(rig.loaderLine.GetBaudRate(), BaudRate::br9600);
    // The loader's entry on the reset and test lines, then its synchronisation byte.
    const std::vector<std::string> entry = {"DTR on", "RTS on", "RTS off", "RTS on", "DTR off", "RTS off", "write \x80"};
    EXPECT_EQ(rig.comPort2.log, entry);
    EXPECT_EQ(rig.loaderLine.lineChanges().size(), 6u);
    EXPECT_FALSE(rig.loaderLine.dtr());
    EXPECT_FALSE(rig.loaderLine.rts());

    // While the loader is being entered, the command line goes to the second port as it stands.
    rig.send("ab");
    EXPECT_EQ(rig.comPort2.log.back(), "write ab");
    rig.clock.advance(100);
    EXPECT_TRUE(rig.device.received().empty());
    // And the view shows the second port, not the first.
    EXPECT_TRUE(rig.window.viewOnSecondPort());
    rig.port.SetPort("COM3");
    rig.port.OpenPort();
    rig.port.WriteCommand("@INIT");
    EXPECT_FALSE(rig.viewShows(q("*** КАРВЕЛО-1М-8х8 ***"), 2000));
    rig.port.ClosePort();

    rig.click("BitBtn2");
    EXPECT_EQ(rig.session.mode(), mode::BootstrapOff);
    EXPECT_EQ(rig.comPort2.log.back(), "DTR on");
    EXPECT_TRUE(rig.loaderLine.dtr());
    EXPECT_FALSE(rig.window.viewOnSecondPort());
    rig.send("@INIT");
    EXPECT_TRUE(rig.viewShows(q("*** КАРВЕЛО-1М-8х8 ***")));
}

TEST(TerminalWindow, LoaderButtonsWithoutAPortNameSayWhyAndTouchNothing) {
    for (const char* button : {"BitBtn1", "BitBtn2"}) {
        TerminalRig rig;
        rig.session.ConnectedPortName.clear();
        rig.click(button);
        EXPECT_TRUE(rig.ui.saw("Ошибка открытия порта - установите имя порта")) << button;
        EXPECT_FALSE(rig.comPort2.Connected());
        EXPECT_TRUE(rig.comPort2.log.empty());
    }
}

TEST(TerminalWindow, ClearButtonsEmptyTheCommandLineAndTheScreenWithItsLog) {
    TerminalRig rig;
    rig.send("@INIT");
    ASSERT_TRUE(rig.viewShows(q("*** КАРВЕЛО-1М-8х8 ***")));
    rig.click("Button19");
    EXPECT_TRUE(rig.control<QLineEdit>("Memo_Command")->text().isEmpty());
    EXPECT_FALSE(rig.window.terminalLog().empty());

    rig.click("Button18");
    for (int r = 0; r < TerminalView::kRows; ++r) ASSERT_EQ(rig.view().lineText(r), "") << r;
    EXPECT_EQ(rig.view().cursor(), QPoint(0, 0));
    EXPECT_TRUE(rig.window.terminalLog().empty());
}

TEST(TerminalWindow, ControlsCarryTheirNamesAndCaptions) {
    TerminalRig rig;
    EXPECT_EQ(rig.window.windowTitle(), q("Терминал"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"Button27", "Отправить"}, {"Button19", "Очистить"}, {"Button1", "Open Port"}, {"Button2", "Close Port"},
        {"Button3", "@STOP"},      {"Button4", "@START"},    {"Button5", "DTR on"},    {"Button6", "DTR off"},
        {"BitBtn1", "BSL-on"},     {"BitBtn2", "BSL-off"},   {"Button18", "Очистить"},
    };
    for (const auto& b : buttons) {
        QPushButton* w = rig.control(b.name);
        if (w) {
            EXPECT_EQ(w->text(), q(b.caption)) << b.name;
        }
    }
    EXPECT_NE(rig.window.findChild<TerminalView*>("ComTerminal1"), nullptr);

    // Closing the window (not hiding it) takes the terminal's mode away.
    rig.window.show();
    rig.window.close();
    EXPECT_EQ(rig.session.mode(), mode::PortClosed);
}

TEST(TerminalWindow, CtrlAltXShowsAndHidesWithoutOpeningThePort) {
    TerminalRig rig;
    rig.window.toggleVisible();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
    EXPECT_FALSE(rig.port.Connected());
    // The same keys inside the terminal window hide it again.
    QTest::keyClick(&rig.window, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_EQ(rig.session.mode(), mode::Terminal);  // hidden, not closed
}
