// The connection probe and the banner check, end to end over the in-process port.
#include <gtest/gtest.h>

#include "config/cp1251.h"
#include "exchanges/banner_table.h"
#include "link_rig.h"

using namespace karvelon;
using namespace karvelon::test;
using sim::DeviceIdentity;
using sim::Fault;

namespace {

// Shown when no port answered the probe; the banner table also uses it for a banner it does not
// accept as any known device.
const std::string kNoAnswer = "Ошибка связи(нет ответа). Проверьте подключено ли устройство.";
const std::string kNoPorts = "В системе не найдены активные ComPort`s\r\nПроверьте подключение прибора.";

}  // namespace

// One controller on COM3: the probe finds it, identification fills the labels from the banner, the
// information lines and the module answer, and the port is closed again at the end.
TEST(Connection, ControllerOnTheOnlyPortIsConnectedAndIdentified) {
    LinkRig rig;
    sim::VirtualController& device = rig.attach("COM3");
    ASSERT_TRUE(rig.connect());

    EXPECT_EQ(rig.session.ConnectedPortName, "COM3");
    EXPECT_EQ(rig.connection.statusPanel1, "соединен с COM3");
    EXPECT_EQ(rig.connection.connectCaption, "Соединен");
    EXPECT_FALSE(rig.connection.connectEnabled);
    const DeviceInfo& shown = rig.identification().labels;
    EXPECT_EQ(shown.DeviceName, "Умный карвело - 8х8 - RF - BOX");
    EXPECT_EQ(shown.FirmwareDate, "Mar 14 2016 - 10:25:43");
    EXPECT_EQ(shown.FirmwareVersion, "5.7");
    EXPECT_EQ(shown.ModuleInfo, "QuectelM95 (M95AR01A12)");
    EXPECT_EQ(rig.session.info.ModuleModel, "M95");
    EXPECT_EQ(rig.identification().chosenOperator, 2);
    // The controller's closing "OK" came as its fourth line: the operator is asked at once,
    // and the clock is not asked on top of it.
    EXPECT_EQ(device.received(), "@INITAT+QSPN?\rATI\r");
    // Identification lets the port go; exchanges reopen it later by the stored
    // `ConnectedPortName`.
    EXPECT_FALSE(rig.port.Connected());
    EXPECT_EQ(rig.session.mode(), mode::Idle);
    EXPECT_TRUE(rig.ui.saw("Соединение установлено. Порт: COM3")) << rig.ui.transcript();
}

TEST(Connection, BannersAreJudgedAsAWhole) {
    struct Case {
        std::string banner;  // UTF-8
        bool accepted;
        std::string told;    // the dialog or message that says so
    };
    // Each banner is sent in CP1251 through a fresh rig; the three old-version banners and an
    // unknown one are refused with their own text, and only the last is accepted.
    const std::vector<Case> cases = {
        {"***KARVELON***, v0.1", false,
         "Вам нужно использовать конфигуратор \"КАРВЕЛО-1М.v2\"\r\nсоединение НЕ установлено."},
        {"***KARVELON***, v0.2", false, "Используйте конфигуратор \"КАРВЕЛО-1М\"\r\nсоединение НЕ установлено."},
        {"***KARVELON***, v1.1", false, "Устаревная версия. Соединение НЕ установлено."},
        {"*** КАРВЕЛО-1М-8х8 *** ", false, kNoAnswer},
        {"*** ОРВАНЕКС ***", true, "Соединение установлено. Порт: COM3"},
    };
    for (const Case& c : cases) {
        LinkRig rig;
        sim::VirtualController& device = rig.attach("COM3", DeviceIdentity::WithBanner(toCp1251(c.banner)));
        ASSERT_TRUE(rig.connect()) << c.banner;
        EXPECT_TRUE(rig.ui.saw(c.told)) << c.banner << "\n" << rig.ui.transcript();
        if (c.accepted) {
            EXPECT_EQ(rig.session.ConnectedPortName, "COM3") << c.banner;
            continue;
        }
        // Nothing but the probe went to an old controller, and no exchange may use it.
        EXPECT_EQ(rig.session.ConnectedPortName, "") << c.banner;
        EXPECT_EQ(device.received(), "@INIT") << c.banner;
        EXPECT_EQ(rig.connection.connectCaption, "Соединить") << c.banner;
        // Two seconds of virtual time let the closing timer release the port after the refusal.
        rig.clock.advance(2000);
        EXPECT_FALSE(rig.port.Connected()) << c.banner;
        EXPECT_FALSE(rig.session.openForExchange()) << c.banner;
        EXPECT_TRUE(rig.ui.saw("Нет соединения с устройством. Проверьте подключение")) << c.banner;
    }
}

// Runs only until PostBanner, before the module has answered: at that point `ModuleInfo` holds the
// hardware version "99.99" that comes with the accepted banner.
TEST(Connection, AcceptedHeatControlBannerReportsItsHardwareVersionUntilTheModuleAnswers) {
    LinkRig rig;
    rig.attach("COM3", DeviceIdentity::WithBanner(toCp1251("*** ОРВАНЕКС ***")));
    rig.connection.BitBtn1Click();
    ASSERT_TRUE(rig.clock.runUntil([&] { return rig.session.mode() == mode::PostBanner; }, 5000));
    EXPECT_EQ(rig.session.info.ModuleInfo, "99.99");
    EXPECT_EQ(rig.session.info.DeviceName, kAcceptedDeviceName);
}

// The probe opens one port per one-second tick: at 1100 ms only COM1 has received "@INIT"; at 2100
// ms the probe has moved to COM2, and the silent COM1 is not tried again.
TEST(Connection, ProbeMovesOnOnePortASecondUntilOneAnswers) {
    LinkRig rig;
    sim::VirtualController& silent = rig.attach("COM1");
    silent.setFault(Fault::SilentDevice);
    sim::VirtualController& device = rig.attach("COM2");
    rig.connection.BitBtn1Click();
    EXPECT_EQ(rig.session.mode(), mode::Banner);

    rig.clock.advance(1100);
    EXPECT_EQ(rig.port.Port(), "COM1");
    EXPECT_TRUE(rig.port.Connected());
    EXPECT_EQ(silent.received(), "@INIT");
    EXPECT_EQ(device.received(), "") << "the second port waits for the next tick";

    rig.clock.advance(1000);
    EXPECT_EQ(rig.port.Port(), "COM2");
    EXPECT_EQ(silent.received(), "@INIT") << "the first port was probed once";
    EXPECT_EQ(device.received().substr(0, 5), "@INIT");

    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.session.ConnectedPortName, "COM2");
}

// A port that fails to open is skipped without a message, and the probe continues to the next
// port.
TEST(Connection, PortThatCannotBeOpenedIsPassedOver) {
    LinkRig rig;
    rig.port.addFailingPort("COM1");
    rig.attach("COM2");
    ASSERT_TRUE(rig.connect());
    EXPECT_EQ(rig.session.ConnectedPortName, "COM2");
}

TEST(Connection, NoAnswerOnAnyPortIsReportedOnceTheListIsDone) {
    LinkRig rig;
    rig.attach("COM1").setFault(Fault::SilentDevice);
    rig.port.addEmptyPort("COM2");
    ASSERT_TRUE(rig.connect());
    // The failure is reported once, after the list ends, and not once for each port; Timer1 stops
    // and the port is closed.
    EXPECT_EQ(rig.clock.now(), 3000);  // two ports probed, the third tick finds the list done
    ASSERT_EQ(rig.ui.shown.size(), 1u) << rig.ui.transcript();
    EXPECT_EQ(rig.ui.shown[0].text, kNoAnswer);
    EXPECT_EQ(rig.ui.shown[0].wait, 1);
    EXPECT_FALSE(rig.session.timers.Timer1.enabled());
    EXPECT_FALSE(rig.port.Connected());
    EXPECT_EQ(rig.session.ConnectedPortName, "");
}

// With no ports listed, the probe never starts: Timer1 stays off, the session never enters Banner
// mode, and only the "no ports" message is shown.
TEST(Connection, NoPortsInTheSystemIsReportedWithoutAProbe) {
    LinkRig rig;
    rig.connection.BitBtn1Click();
    ASSERT_EQ(rig.ui.shown.size(), 1u);
    EXPECT_EQ(rig.ui.shown[0].text, kNoPorts);
    EXPECT_EQ(rig.ui.shown[0].wait, 1);
    EXPECT_FALSE(rig.session.timers.Timer1.enabled());
    EXPECT_NE(rig.session.mode(), mode::Banner);
}

TEST(Connection, ForeignFormatDeviceIsRestartedAndTheProbeGoesOn) {
    LinkRig rig;
    DeviceIdentity foreign = DeviceIdentity::Karvelo8x8();
    // An answer in a format the framer does not recognise makes the session restart that
    // controller and continue the probe.
    foreign.foreignAnswer = Bytes("\xE9\xF3\xE9\x23", 4) + "\x10\x02\x7F garbled";
    rig.attach("COM1", foreign);
    rig.attach("COM2");
    rig.connection.BitBtn1Click();

    rig.clock.advance(1100);
    EXPECT_TRUE(rig.ui.saw("Неизвестный формат сообщения\r\nПерегрузите КАРВЕЛО!")) << rig.ui.transcript();
    EXPECT_EQ(rig.session.mode(), mode::Banner);
    EXPECT_FALSE(rig.port.Connected());
    // DTR up for 50 ms restarts the controller.
    const auto& lines = rig.port.lineChanges();
    // The restart is exactly one DTR on/off pair, 50 ms apart, and the port keeps 38400 baud for
    // the next device.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, sim::SimulatedPort::Line::Dtr);
    EXPECT_TRUE(lines[0].on);
    EXPECT_FALSE(lines[1].on);
    EXPECT_EQ(lines[1].at - lines[0].at, 50);
    EXPECT_EQ(rig.port.GetBaudRate(), BaudRate::br38400);

    // The foreign bytes are gone with their device: the next port's banner is read as usual.
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.session.ConnectedPortName, "COM2");
    // No further line changes happen, so the COM2 controller, which answers normally, is not
    // restarted.
    EXPECT_EQ(rig.port.lineChanges().size(), 2u) << "the second controller is not restarted";
    EXPECT_EQ(rig.identification().labels.ModuleInfo, "QuectelM95 (M95AR01A12)");
}

TEST(PortList, ManualChoiceTakesAPortThatOpens) {
    LinkRig rig;
    rig.port.addFailingPort("COM1");
    rig.attach("COM2");
    PortList list(rig.session);

    // The first `H1Click` switches to manual choice, shows the combo box and fills it with the
    // system's ports in listed order.
    list.H1Click();
    EXPECT_FALSE(list.H1Checked);
    EXPECT_TRUE(list.comboVisible);
    EXPECT_EQ(rig.session.ComboBox1, (std::vector<std::string>{"COM1", "COM2"}));

    // Choosing COM1, which fails to open, leaves the port name empty and shows nothing.
    list.ComboBox1Change(0);
    EXPECT_EQ(rig.session.ConnectedPortName, "");
    EXPECT_TRUE(rig.ui.shown.empty()) << "a port that does not open is passed over silently";

    // Choosing COM2 stores it and reports the connection without sending anything; the port is
    // closed again afterwards.
    list.ComboBox1Change(1);
    EXPECT_EQ(rig.session.ConnectedPortName, "COM2");
    EXPECT_TRUE(rig.ui.saw("Установлено соединение с COM2"));
    EXPECT_FALSE(rig.port.Connected());
    EXPECT_EQ(rig.devices[0]->received(), "") << "nothing is sent";

    // A second click switches back to automatic choice and hides the combo box.
    list.H1Click();
    EXPECT_TRUE(list.H1Checked);
    EXPECT_FALSE(list.comboVisible);
}

// With no ports, switching to manual choice does not happen: the list stays automatic and the user
// is told no ports were found.
TEST(PortList, NoPortsKeepsAutomaticChoice) {
    LinkRig rig;
    PortList list(rig.session);
    list.H1Click();
    EXPECT_TRUE(list.H1Checked);
    EXPECT_FALSE(list.comboVisible);
    EXPECT_TRUE(rig.ui.saw(kNoPorts));
}
