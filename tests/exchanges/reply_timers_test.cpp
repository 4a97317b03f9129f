// The shared timers' expiries and the status bar texts.
#include <gtest/gtest.h>

#include "exchanges/status_bar.h"
#include "link_rig.h"

using namespace karvelon;
using namespace karvelon::test;

namespace {

// A session with the port open on a controller, in the middle of a dialogue of `m` whose
// answer never comes.
struct Waiting {
    // Opens COM3 at 115200 on both the port and the simulated controller and sets the reply
    // delimiters. It then puts the session into mode m with Timer3 running.
    explicit Waiting(ExchangeMode m) {
        device = &rig.attach("COM3");
        rig.port.SetPort("COM3");
        rig.port.OpenPort();
        rig.port.SetBaudRate(BaudRate::br115200);
        device->setBaud(115200);  // the loader's speed, both ends
        rig.session.setDelimiters("\r\r", "\r\n");
        // Half a second off the status tick, so that each expiry is seen on its own.
        rig.clock.advance(500);
        rig.session.mode() = m;
        rig.session.timers.Timer3.start();
    }
    LinkRig rig;
    sim::VirtualController* device = nullptr;
};

}  // namespace

TEST(ReplyTimers, TimeoutEndsEachDialogueWithItsMessage) {
    struct Case {
        ExchangeMode mode;
        std::string question;  // empty: the dialogue ends without a word
        Bytes sent;            // what the timeout tells the device
    };
    // An empty question means the timeout ends silently. Only OutputTest and LoaderFirmwareWrite
    // also send a closing word to the device.
    const std::vector<Case> cases = {
        {mode::PostBanner, "", ""},
        {mode::Operator, "", ""},
        {mode::Writing, "Превышен период ожидания ответа устройства.", ""},
        {mode::Reading, "НЕТ ответа о окончании записи в устройство", ""},
        {mode::ThermoCode, "НЕТ ответа от ТЕРМОДАТЧИКА", ""},
        {mode::KeyCode, "НЕТ ответа при чтении ТМ ключей", ""},
        {mode::KeyInfo, "Превышен период ожидания ответа устройства.\r\nНет информации о ключе.", ""},
        {mode::RemoteRegistration, "НЕТ ответа о готовности к чтению пультов", ""},
        {mode::SensorWrite, "НЕТ ответа от прибора. (БПД)", ""},
        {mode::OutputTest, "", "@TEST0"},
        {mode::RemoteDeletion, "Ошибка удаления пультов. сбой инициализации адресов памяти!!! ", ""},
        {mode::RemoteDeletionCheck, "Ошибка удаления пультов. Ошибка при удалении!!! ", ""},
        {mode::LoaderBanner, "LOADER. Нет активизации!!! ", ""},
        {mode::LoaderFirmwareWrite, "LOADER. Превышен период ожидания ответа устройства.", "E"},
        {mode::Registration, "", ""},
        {mode::SignalLevel, "", ""},
    };
    for (const Case& c : cases) {
        Waiting w(c.mode);
        bool hookRan = false;
        // The hook registered for this mode must run on the timeout, whatever else the mode does.
        w.rig.replyTimers.setTimeoutHook(c.mode, [&] { hookRan = true; });
        // Timer_Pylt runs in every case, so the check below shows that of these modes only
        // RemoteRegistration stops it.
        w.rig.session.timers.Timer_Pylt.start();

        // Timer3 started in the constructor, so nothing fires at 9999 ms, and one more millisecond
        // reaches its 10000 ms interval.
        w.rig.clock.advance(9999);
        EXPECT_TRUE(w.rig.ui.shown.empty()) << c.mode;
        w.rig.clock.advance(1);

        if (c.question.empty()) {
            EXPECT_TRUE(w.rig.ui.questions.empty()) << c.mode << "\n" << w.rig.ui.transcript();
        } else {
            ASSERT_EQ(w.rig.ui.questions.size(), 1u) << c.mode;
            EXPECT_EQ(w.rig.ui.questions[0], c.question) << c.mode;
        }
        EXPECT_TRUE(hookRan) << c.mode;
        EXPECT_EQ(w.rig.session.mode(), mode::Idle) << c.mode;
        EXPECT_FALSE(w.rig.session.timers.Timer3.enabled()) << c.mode;
        // Timer4 is the closing timer that the timeout starts. It releases the port a second
        // later, as the end of the loop checks.
        EXPECT_TRUE(w.rig.session.timers.Timer4.enabled()) << c.mode;
        EXPECT_EQ(w.rig.session.timers.Timer3.interval(), 10000) << c.mode;
        // Every timeout puts the start delimiter back to "\n\r", whatever the constructor set.
        EXPECT_EQ(w.rig.session.ComDataPacket1.StartString(), "\n\r") << c.mode;
        // Identification never leaves the usual speed; every other dialogue is put back to it.
        const bool identification = c.mode == mode::PostBanner || c.mode == mode::Operator;
        EXPECT_EQ(w.rig.port.GetBaudRate(), identification ? BaudRate::br115200 : BaudRate::br38400) << c.mode;
        EXPECT_EQ(w.rig.session.timers.Timer_Pylt.enabled(), c.mode != mode::RemoteRegistration) << c.mode;
        // The closing word, if any, reaches the device within 50 ms of the timeout.
        w.rig.clock.advance(50);
        EXPECT_EQ(w.device->received(), c.sent) << c.mode;

        // A second later the closing timer has let the port go.
        w.rig.clock.advance(1000);
        EXPECT_FALSE(w.rig.port.Connected()) << c.mode;
        EXPECT_EQ(w.rig.session.mode(), mode::Idle) << c.mode;
    }
}

TEST(ReplyTimers, ClosingTimerReturnsToIdleAndStopsTheLoaderTimers) {
    Waiting w(mode::Idle);
    NamedTimers& t = w.rig.session.timers;
    // With Timer3 stopped, only the closing timer fires. It must reset both loader counters and
    // stop both loader timers along with itself.
    t.Timer3.stop();
    w.rig.session.LoaderStep = 3;
    w.rig.session.LoaderRequest = 2;
    t.Timer_Prog.start();
    t.Timer_Prog_Write.start();
    t.Timer4.start();
    w.rig.clock.advance(1000);
    EXPECT_FALSE(w.rig.port.Connected());
    EXPECT_EQ(w.rig.session.mode(), mode::Idle);
    EXPECT_EQ(w.rig.session.LoaderStep, 0);
    EXPECT_EQ(w.rig.session.LoaderRequest, 0);
    EXPECT_FALSE(t.Timer_Prog.enabled());
    EXPECT_FALSE(t.Timer_Prog_Write.enabled());
    EXPECT_FALSE(t.Timer4.enabled());
}

TEST(ReplyTimers, ClosingTimerLeavesAPortInUseByAnotherDialogueOpen) {
    // The mode is Reading but Timer3 is stopped. The closing timer returns the mode to Idle and
    // leaves the port open.
    Waiting w(mode::Reading);
    w.rig.session.timers.Timer3.stop();
    w.rig.session.timers.Timer4.start();
    w.rig.clock.advance(1000);
    EXPECT_TRUE(w.rig.port.Connected()) << "only a dialogue that ended, or identification, is closed";
    EXPECT_EQ(w.rig.session.mode(), mode::Idle);
}

// The constructor left the clock at 500 ms, so the 1000 and 2000 ms advances pass the status ticks
// at 1000, 2000 and 3000 ms, three in all. By the first check the idle port is closed and the mode
// is PortClosed, and onIdleClosed runs once over the three ticks.
TEST(ReplyTimers, StatusTickClosesAnIdlePortLeftOpen) {
    Waiting w(mode::Idle);
    w.rig.session.timers.Timer3.stop();
    int reenabled = 0;
    int ticks = 0;
    w.rig.replyTimers.onIdleClosed = [&] { ++reenabled; };
    w.rig.replyTimers.onStatusTick = [&] { ++ticks; };
    w.rig.clock.advance(1000);
    EXPECT_FALSE(w.rig.port.Connected());
    EXPECT_EQ(w.rig.session.mode(), mode::PortClosed);
    w.rig.clock.advance(2000);
    EXPECT_EQ(reenabled, 1);
    EXPECT_EQ(ticks, 3);
}

TEST(StatusBar, PanelsShowPortModeTimersAndTime) {
    LinkRig rig;
    rig.attach("COM3");
    StatusBar bar;
    // The third field is seconds since midnight: 10 × 3600 + 22 × 60 + 33 = 37353 shows as
    // 10:22:33, and 86399 below shows as 23:59:59.
    auto panels = bar.texts(rig.session, {"", 0, 10 * 3600 + 22 * 60 + 33});
    EXPECT_EQ(panels[0], "Закрыт (Com=COM1)");
    EXPECT_EQ(panels[1], "");
    EXPECT_EQ(panels[2], "11 : 0 : 0");
    EXPECT_EQ(panels[3], " 2");
    EXPECT_EQ(panels[4], "10:22:33");

    // BitBtn1Click starts the port search. A second later, the first panel shows the open port
    // followed by the search text held in statusPanel1.
    rig.connection.BitBtn1Click();
    rig.clock.advance(1001);
    rig.session.LoaderStep = 4;
    panels = bar.texts(rig.session, {rig.connection.statusPanel1, 0, 0});
    EXPECT_EQ(panels[0], "Открыт (Com=COM3).  Поиск порта...");
    EXPECT_EQ(panels[2], "1 : 4 : 0");
    EXPECT_EQ(panels[3], " 1 2");
    EXPECT_EQ(panels[4], "00:00:00");

    // Once the search settles, the port is closed again and the second panel names the port found.
    ASSERT_TRUE(rig.settle());
    panels = bar.texts(rig.session, {rig.connection.statusPanel1, 0, 86399});
    EXPECT_EQ(panels[0], "Закрыт (Com=COM3)");
    EXPECT_EQ(panels[1], "соединен с COM3");
    EXPECT_EQ(panels[4], "23:59:59");
}

TEST(StatusBar, ActivityTextsByMode) {
    struct Case {
        ExchangeMode mode;
        std::size_t emitted, total;
        int block;
        std::string text;
    };
    // Reading and writing show emitted × 100 / total, rounded down: 50 of 200 gives 25 and 199 of
    // 200 gives 99. A zero total shows 0. The loader modes take their percent from the block
    // number, and block 0 of a configuration write gives -16, so the value is not clamped at zero.
    const std::vector<Case> cases = {
        {mode::Reading, 50, 200, 0, " Идет чтение (25%)..."},
        {mode::Writing, 199, 200, 0, " Идет запись (99%)..."},
        {mode::FileEncoding, 7, 0, 0, " Идет запись (0%)..."},
        {mode::LoaderConfigWrite, 0, 0, 4, "Запись конфигурации (50%)..."},
        {mode::LoaderConfigWrite, 0, 0, 0, "Запись конфигурации (-16%)..."},
        {mode::LoaderFirmwareWrite, 0, 0, 55, "Запись программы (49%)..."},
        {mode::LoaderConfigRead, 0, 0, 6, "Чтение конфигурации (100%)..."},
        {mode::LoaderFirmwareRead, 0, 0, 111, "Чтение программы (100%)..."},
        {mode::BlockConfirmations, 0, 0, 0, " Идет запись"},
        {mode::Idle, 10, 10, 0, ""},
        {mode::Operator, 10, 10, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(activityText(c.mode, c.emitted, c.total, c.block), c.text) << c.mode;
}
