// The main window over an in-process virtual controller: the page tree, the wireless input
// page shared by sixteen inputs, a read, edit and write through the window's own buttons, and
// the refusal of a second exchange while a blocking one runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "config/configuration.h"
#include "config/configuration_image.h"
#include "exchanges/connection.h"
#include "exchanges/sensor_table.h"
#include "main_window.h"
#include "qtport/qt_clock.h"
#include "runtime/virtual_clock.h"
#include "sim/code_reader.h"
#include "sim/config_memory.h"
#include "sim/simulated_port.h"
#include "sim/virtual_controller.h"
#include "terminal/terminal_window.h"
#include "support/golden_image.h"
#include "support/scripted_ui.h"
#include "window/demo_device.h"
#include "window/gui_ui.h"

namespace karvelon::app {
namespace {

using test::goldenImage;

// A port enumerator that always reports COM3, the name the fixture attaches the virtual controller
// to.
class OnePort final : public PortEnumerator {
public:
    std::vector<std::string> enumerate() override { return {"COM3"}; }
};

// Takes down every notice that waits for "Закрыть" and answers every modal question with
// its default button, as a person clicking through would; remembers the questions.
class ClickThrough {
public:
    // Every 5 ms the timer inspects the active modal widget, so it also fires inside the nested
    // event loops that modal dialogs and blocking exchanges run. On each tick it first takes down
    // a notice waiting for "Закрыть", then checks the branches in order. A file dialog is filled
    // only when fileName is set. A file dialog with an empty fileName is not a QMessageBox, so it
    // falls to the last QDialog branch and is rejected; that is how file dialogs are cancelled.
    explicit ClickThrough(MainWindow& w) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &w] {
            if (w.gui().waitingForClose()) w.gui().panel()->closeButton()->click();
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); files && !fileName.isEmpty()) {
                questions.push_back("file: " + files->windowTitle().toStdString());
                files->selectFile(fileName);
                // Queued: an accept that raises a warning box of its own must not block this timer.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions.push_back(box->text().toStdString());
                // The default button is clicked as a person pressing Enter would.
                box->defaultButton()->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                questions.push_back(dialog->windowTitle().toStdString());
                dialog->reject();
            }
        });
        timer_.start(5);
    }
    std::vector<std::string> questions;
    // The name a file dialog is given; empty: file dialogs are cancelled.
    QString fileName;

private:
    QTimer timer_;
};

// Searches the whole tree for an exact text match and returns the first item found, or null.
// "вход1" (wired) and "вход 1" (wireless) differ only by the space.
QTreeWidgetItem* nodeNamed(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

template <class W>
W* named(MainWindow& w, const char* name) {
    return w.findChild<W*>(QString::fromLatin1(name));
}

// A window on virtual time, its port wired to the virtual controller on COM3.
class MainWindowTest : public ::testing::Test {
protected:
    // The device is attached to COM3 before the window is made, and the window is shown so
    // visibility checks mean something. The members are declared clock, device, port, window: the
    // port takes the clock, and the window, declared last, is destroyed first.
    MainWindowTest() {
        port.attach("COM3", device);
        window = std::make_unique<MainWindow>(clock, port, ports, WindowOptions{});
        window->show();
    }

    void select(const QString& node) {
        QTreeWidgetItem* item = nodeNamed(window->tree(), node);
        // An ASSERT inside a void helper only returns from the helper; the calling test continues,
        // and its later expectations fail instead.
        ASSERT_NE(item, nullptr) << node.toStdString();
        window->tree()->setCurrentItem(item);
    }

    EditorModel& editor() { return window->session().config.model(); }

    // "Соединить" clicked, the probe and identification played out, the notice taken down.
    void connectToDevice() {
        QTest::mouseClick(named<QPushButton>(*window, "BitBtn1"), Qt::LeftButton);
        ASSERT_TRUE(clock.runUntil([&] { return !window->connection().busy(); }, 60'000));
        ASSERT_EQ(window->session().ConnectedPortName, "COM3");
        window->gui().closeMessage();
    }

    VirtualClock clock;
    sim::VirtualController device;
    sim::SimulatedPort port{clock};
    OnePort ports;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, EveryTreeNodeShowsItsPage) {
    struct Case {
        const char* node;
        int page;
        int wirelessInput;  // on page 5, else 0
    };
    std::vector<Case> cases = {
        {"контроллер", 6, 0},      {"Проводные входы", 6, 0},  {"вход1", 0, 0},
        {"Общие параметры", 1, 0}, {"Беспроводные входы", 3, 0}, {"Термодатчики", 2, 0},
        {"Ключи ТМ", 4, 0},        {"Служебная информация", 14, 0}, {"Запись программы", 15, 0},
    };
    // Wired inputs 2 to 8 are stored as negative numbers in the wirelessInput field, which makes
    // their node name "вход%1" without a space. Input 2 goes to page 7 and input 8 to page 13,
    // while the expected current wireless input is 0.
    for (int n = 2; n <= 8; ++n) cases.push_back({nullptr, 5 + n, -n});   // wired input n: page 5 + n
    for (int n = 1; n <= 16; ++n) cases.push_back({nullptr, 5, n});       // wireless input n

    EXPECT_EQ(window->currentPage(), 6) << "the controller picture at start-up";
    for (const Case& c : cases) {
        QString node = QString::fromUtf8(c.node ? c.node : "");
        if (c.wirelessInput < 0) node = QStringLiteral("вход%1").arg(-c.wirelessInput);
        if (c.wirelessInput > 0) node = QStringLiteral("вход %1").arg(c.wirelessInput);
        // From a page of another kind, so that every selection is a change.
        select(node == QStringLiteral("Общие параметры") ? QStringLiteral("Ключи ТМ") : QStringLiteral("Общие параметры"));
        select(node);
        EXPECT_EQ(window->currentPage(), c.page) << node.toStdString();
        // std::max turns the negative wired markers into 0: a wired page leaves no wireless input
        // current.
        EXPECT_EQ(editor().wireless.CurrentWirelessInput, std::max(c.wirelessInput, 0)) << node.toStdString();
    }
}

TEST_F(MainWindowTest, TreeHasTheFixedNodesFullyExpanded) {
    QTreeWidget* tree = window->tree();
    // The tree has two roots. Six groups sit under "контроллер", with 8 wired and 16 wireless
    // inputs below them, and every node that has children must start expanded.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("контроллер"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Запись программы"));
    QTreeWidgetItem* controller = tree->topLevelItem(0);
    QStringList level1;
    for (int i = 0; i < controller->childCount(); ++i) level1 << controller->child(i)->text(0);
    EXPECT_EQ(level1, (QStringList{"Проводные входы", "Общие параметры", "Беспроводные входы", "Термодатчики",
                                   "Ключи ТМ", "Служебная информация"}));
    EXPECT_EQ(nodeNamed(tree, "Проводные входы")->childCount(), 8);
    EXPECT_EQ(nodeNamed(tree, "Беспроводные входы")->childCount(), 16);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->childCount() > 0) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        }
    }
}

// All sixteen wireless inputs share one page and one set of widgets (Text_SMS_BP0, BP0_input).
// Switching inputs stores the page into the record being left and loads the record being entered.
// The panel is greyed until "Активировать" is checked. showExchangeState is called to refresh the
// enabled state after each change.
TEST_F(MainWindowTest, WirelessInputKeepsWhatWasTypedAcrossASwitch) {
    select("вход 3");
    auto* sms = named<QLineEdit>(*window, "Text_SMS_BP0");
    auto* active = named<QAbstractButton>(*window, "BP0_input");  // "Активировать"
    ASSERT_NE(sms, nullptr);
    ASSERT_NE(active, nullptr);
    auto* panel = named<QWidget>(*window, "Panel_BP0");
    window->showExchangeState();
    EXPECT_FALSE(panel->isEnabled()) << "an input not in use has its page greyed";
    active->click();
    ASSERT_TRUE(active->isChecked());
    window->showExchangeState();
    EXPECT_TRUE(panel->isEnabled());
    sms->clear();
    QTest::keyClicks(sms, QStringLiteral("Window three"));

    // Clicking the node already selected changes nothing: the page is not reloaded.
    const QRect rect = window->tree()->visualItemRect(nodeNamed(window->tree(), "вход 3"));
    QTest::mouseClick(window->tree()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(sms->text(), QStringLiteral("Window three"));

    select("вход 7");
    EXPECT_EQ(editor().wireless.CurrentWirelessInput, 7);
    EXPECT_NE(sms->text(), QStringLiteral("Window three")) << "input 7 shows its own record";
    active->click();
    sms->clear();
    QTest::keyClicks(sms, QStringLiteral("Garage"));

    select("вход 3");
    EXPECT_EQ(sms->text(), QStringLiteral("Window three"));
    // Leaving page 5 for another kind of page also stores the current input. Input 7's "Garage"
    // was already stored when the selection went from 7 back to 3.
    select("Общие параметры");  // leaving page 5 stores input 3 as well
    select("вход 7");
    EXPECT_EQ(sms->text(), QStringLiteral("Garage"));
}

// Reads the controller's memory as a separate editor would, to see what a write left there.
std::string phoneInMemory(const sim::VirtualController& device, int k) {
    ExchangeMode mode = mode::Idle;
    test::ScriptedUi ui;
    Configuration reader(mode, ui, [](Millis) {}, std::nullopt);
    ConfigurationImage image = blankImage();
    std::copy(device.memory().begin(), device.memory().end(), image.begin());
    reader.applyRead(image);
    return reader.model().general.phones[static_cast<std::size_t>(k - 1)].value();
}

TEST_F(MainWindowTest, ReadEditWriteThroughTheButtonsLeavesTheEditInTheController) {
    const ConfigurationImage golden = goldenImage();
    // Seeds the controller with the golden configuration, and records phone 2 before anything is
    // written, so the write can be compared with it.
    std::copy(golden.begin(), golden.end(), device.memory().begin());
    const std::string goldenPhone2 = phoneInMemory(device, 2);
    connectToDevice();
    ClickThrough clicks(*window);

    QTest::mouseClick(named<QPushButton>(*window, "BitBtn3"), Qt::LeftButton);  // "Чтение"
    auto* phone1 = named<QLineEdit>(*window, "ME_tel1");
    ASSERT_NE(phone1, nullptr);
    EXPECT_EQ(phone1->text().toStdString(), phoneInMemory(device, 1)) << "the read reached the page";
    ASSERT_FALSE(phone1->text().isEmpty());
    EXPECT_TRUE(window->gauge()->isHidden());

    // The gauge, block by block.
    std::vector<int> positions;
    // The gauge is watched only from here, so the recorded positions belong to the write alone and
    // not to the read.
    QObject::connect(window->gauge(), &QProgressBar::valueChanged, [&](int v) { positions.push_back(v); });

    select("Общие параметры");
    phone1->selectAll();
    QTest::keyClick(phone1, Qt::Key_Backspace);
    QTest::keyClicks(phone1, "+79031234567");
    // Takes down the read's completion notice before the write is clicked.
    window->gui().closeMessage();
    QTest::mouseClick(named<QPushButton>(*window, "BitBtn2"), Qt::LeftButton);  // "Запись"

    EXPECT_EQ(phoneInMemory(device, 1), "+79031234567");
    EXPECT_EQ(phoneInMemory(device, 2), goldenPhone2) << "the rest of the configuration as read";
    // A write clears the configuration memory exactly once before writing its blocks.
    EXPECT_EQ(device.feature<sim::ConfigMemory>()->clears(), 1);
    std::vector<int> expected;
    for (int n = 1; n <= 24; ++n) expected.push_back(n);
    // Showing the gauge may start it at 0 first.
    if (!positions.empty() && positions.front() == 0) positions.erase(positions.begin());
    EXPECT_EQ(positions, expected);
    // A GoogleTest message after << is evaluated only on failure, that is when questions is not
    // empty, so front() is valid there.
    EXPECT_TRUE(clicks.questions.empty()) << clicks.questions.front();
}

// A read that arrives while wireless input 3's page is shown must update both the record and the
// page. Leaving the page afterwards must store the read text back, not stale text from before the
// read.
TEST_F(MainWindowTest, AWirelessInputOnScreenDuringAReadShowsWhatWasRead) {
    const ConfigurationImage golden = goldenImage();
    std::copy(golden.begin(), golden.end(), device.memory().begin());
    connectToDevice();
    ClickThrough clicks(*window);
    select("вход 3");
    auto* sms = named<QLineEdit>(*window, "Text_SMS_BP0");
    ASSERT_NE(sms, nullptr);

    QTest::mouseClick(named<QPushButton>(*window, "BitBtn3"), Qt::LeftButton);  // "Чтение"
    const std::string read = editor().wireless.record(3).smsText;
    ASSERT_FALSE(read.empty()) << "the golden configuration names wireless input 3";
    EXPECT_EQ(window->currentPage(), 5);
    EXPECT_EQ(editor().wireless.CurrentWirelessInput, 3) << "the page still belongs to input 3";
    EXPECT_EQ(sms->text().toStdString(), read);
    select("вход 4");
    EXPECT_EQ(editor().wireless.record(3).smsText, read) << "leaving the page kept the input as read";
}

TEST_F(MainWindowTest, SaveAndLoadThroughTheFileMenusShortcuts) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ClickThrough clicks(*window);
    // The file name carries the process id, so parallel test runs do not share one file. It is
    // removed before the save and again at the end.
    const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("karvelon-window-test-%1.cfg").arg(QCoreApplication::applicationPid()));
    QFile::remove(file);
    clicks.fileName = file;
    GeneralSettings& g = editor().general;
    g.phones[0].set("+79005550101");
    g.smsPassword.set("4321");
    g.pin.set("8765");

    // Shortcuts reach the window only while it is active, which is why it is activated and waited
    // for before each key.
    QTest::keyClick(window.get(), Qt::Key_F2);  // "Сохранить конфигурацию в файл"
    ASSERT_TRUE(QFile::exists(file)) << clicks.questions.size();
    EXPECT_EQ(clicks.questions.front(), "file: Сохранить конфигурацию в файл");

    window->gui().closeMessage();
    g.phones[0].set("+79990000000");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F3);  // "Загрузить конфигурацию из файла"
    // The phone changed after saving must show the saved value again once the file is loaded.
    EXPECT_EQ(named<QLineEdit>(*window, "ME_tel1")->text(), QStringLiteral("+79005550101"));
    EXPECT_EQ(window->gui().panel()->text(), QStringLiteral("Чтение из файла завершено."));
    QFile::remove(file);
}

TEST_F(MainWindowTest, ManualPortChoiceFromThePortList) {
    auto* combo = named<QComboBox>(*window, "ComboBox1");
    ASSERT_NE(combo, nullptr);
    // At start-up the automatic port search is on and the port list is hidden. Unchecking the
    // action shows the list, filled from OnePort with its one entry.
    EXPECT_FALSE(combo->isVisible()) << "automatic port search at start-up";
    QAction* automatic = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Автоматическое определение COM-порта")) automatic = a;
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->isChecked());

    automatic->trigger();
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_TRUE(combo->isVisible());
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("COM3"));
    // Emitting activated directly acts as the person's choice. The port is opened only to check
    // that it opens, then left closed.
    combo->activated(0);  // the person picks COM3
    EXPECT_EQ(window->session().ConnectedPortName, "COM3");
    EXPECT_FALSE(port.Connected()) << "only opened to see that it opens";
}

// Each capture button fills the code of its own sensor or key, and no other.
TEST_F(MainWindowTest, CaptureButtonsFillTheirOwnSensorOrKey) {
    struct Case {
        const char* button;
        const char* page;
        bool key;  // a TM key, else a temperature sensor
        int k;
    };
    // The button names do not follow the key order: Button16 fills key 10, Button23 fills key 11,
    // Button26 fills key 14 and Button17 fills key 15.
    const Case cases[] = {
        {"Button1", "Термодатчики", false, 1}, {"Button6", "Термодатчики", false, 6},
        {"Button7", "Ключи ТМ", true, 1},      {"Button16", "Ключи ТМ", true, 10},
        {"Button23", "Ключи ТМ", true, 11},    {"Button26", "Ключи ТМ", true, 14},
        {"Button17", "Ключи ТМ", true, 15},
    };
    connectToDevice();
    ClickThrough clicks(*window);
    // The line counts as quiet when the mode is Idle or PortClosed and the port is no longer open.
    // Each case waits for this, up to 30 s of virtual time, so the previous capture has fully
    // ended.
    const auto lineQuiet = [&] {
        const ExchangeMode m = window->session().mode();
        return (m == mode::Idle || m == mode::PortClosed) && !port.Connected();
    };
    // Lists which of the 15 keys or 6 sensors have a non-empty code. All codes are emptied before
    // each case, so exactly {k} means only the clicked button's target was filled.
    const auto filled = [&](bool key) {
        std::vector<int> ks;
        for (int k = 1; k <= (key ? 15 : 6); ++k)
            if (!(key ? editor().tmKeys.key(k).code : editor().thermoSensor(k).code).value().empty()) ks.push_back(k);
        return ks;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(clock.runUntil(lineQuiet, 30'000));
        window->gui().closeMessage();
        for (int k = 1; k <= 15; ++k) editor().tmKeys.key(k).code.set({});
        for (int k = 1; k <= 6; ++k) editor().thermoSensor(k).code.set({});
        window->showExchangeState();
        select(QString::fromUtf8(c.page));
        auto* button = named<QPushButton>(*window, c.button);
        ASSERT_NE(button, nullptr);
        // A temperature sensor's panel, its button with it, is live once the sensor is on.
        if (!c.key) {
            // The check box for sensor k is named CB_Termodatchik followed by k; its panel, and
            // the capture button with it, stays disabled until it is checked.
            auto* on = named<QCheckBox>(*window, ("CB_Termodatchik" + std::to_string(c.k)).c_str());
            if (!on->isChecked()) on->click();
        }
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(clock.runUntil([&] { return !filled(c.key).empty(); }, 30'000));
        EXPECT_EQ(filled(c.key), std::vector<int>{c.k});
    }
}

// While the controller waits for a key, the key rows are held but the waiting panel's
// "Отмена" stays live and ends the wait.
TEST_F(MainWindowTest, KeyCaptureHoldsTheKeyRowsButNotItsCancel) {
    // With the reader's key code reset, no key is ever delivered, so the controller stays waiting
    // until the wait is cancelled.
    device.feature<sim::CodeReader>()->keyCode.reset();  // no key comes to the reader
    connectToDevice();
    ClickThrough clicks(*window);
    select("Ключи ТМ");
    auto* rows = named<QWidget>(*window, "TabSheet5");
    auto* waiting = named<QWidget>(*window, "Panel_keyRead");
    auto* cancel = named<QPushButton>(*window, "Button19");
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(cancel, nullptr);

    QTest::mouseClick(named<QPushButton>(*window, "Button7"), Qt::LeftButton);  // key 1
    clock.advance(500);
    window->showExchangeState();
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_FALSE(rows->isEnabled());
    ASSERT_TRUE(cancel->isEnabled());

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_TRUE(rows->isEnabled());
    // Cancelling ends the exchange with the port closed and leaves key 1 without a code.
    EXPECT_EQ(window->session().mode(), mode::PortClosed);
    EXPECT_TRUE(editor().tmKeys.key(1).code.value().empty());
}

TEST_F(MainWindowTest, RemoteRegistrationHoldsItsButtonDownUntilItEnds) {
    connectToDevice();
    ClickThrough clicks(*window);
    select("Беспроводные входы");
    auto* record = named<QPushButton>(*window, "Rec_Pylt");  // "Записать пульты"
    auto* panel = named<QWidget>(*window, "Panel_RegPult");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(panel, nullptr);

    // While remotes are being registered, the button stays pressed and disabled, the registration
    // panel is shown and the tree is locked. "Завершить регистрацию" must undo all of this and
    // send @RCE to the device.
    QTest::mouseClick(record, Qt::LeftButton);
    EXPECT_TRUE(record->isChecked());
    EXPECT_FALSE(record->isEnabled());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(window->tree()->isEnabled());

    window->gui().closeMessage();
    window->showExchangeState();
    QTest::mouseClick(named<QPushButton>(*window, "Button32"), Qt::LeftButton);  // "Завершить регистрацию"
    // Up to 60 s of virtual time is allowed for the end of registration to settle into Idle or
    // PortClosed.
    ASSERT_TRUE(clock.runUntil([&] { return window->session().mode() == mode::Idle || window->session().mode() == mode::PortClosed; },
                               60'000));
    window->gui().closeMessage();
    window->showExchangeState();
    EXPECT_FALSE(record->isChecked());
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(window->tree()->isEnabled());
    EXPECT_NE(device.received().find("@RCE"), Bytes::npos);
}

TEST_F(MainWindowTest, FirmwareButtonsTakeTheFileFromOpenOrRefuseWithoutOne) {
    ClickThrough clicks(*window);
    select("Запись программы");
    auto* edit2 = named<QLineEdit>(*window, "Edit2");
    ASSERT_NE(edit2, nullptr);

    // "Сменить прошивку в приборе" with no file named, the file dialog cancelled: refused.
    QTest::mouseClick(named<QPushButton>(*window, "BitBtn6"), Qt::LeftButton);
    EXPECT_EQ(window->gui().panel()->text(), QStringLiteral("не задано имя файла с текстом программы"));
    EXPECT_TRUE(device.received().empty());

    // "Открыть" puts the chosen file into Edit2.
    window->gui().closeMessage();
    // An open dialog only accepts a file that is there.
    clicks.fileName = QDir(QDir::tempPath()).filePath(QStringLiteral("karvelon-firmware-open-test.bin"));
    {
        // An open dialog accepts only a file that exists, so an empty one is created. The scope
        // closes it before the dialog runs.
        QFile file(clicks.fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTest::mouseClick(named<QPushButton>(*window, "BitBtn7"), Qt::LeftButton);
    EXPECT_EQ(edit2->text(), clicks.fileName);
    QFile::remove(clicks.fileName);
}

TEST_F(MainWindowTest, ReadWithoutAConnectionIsRefusedWithTheSystemsMessage) {
    ClickThrough clicks(*window);
    QTest::mouseClick(named<QPushButton>(*window, "BitBtn3"), Qt::LeftButton);
    // Without an identified port, the read is refused with a message, nothing is sent, and the
    // exchange guard is released.
    EXPECT_EQ(window->gui().panel()->text(), QStringLiteral("Нет соединения с устройством. Проверьте подключение"));
    EXPECT_TRUE(device.received().empty());
    EXPECT_FALSE(window->guard().busy());
}

TEST_F(MainWindowTest, NoReadWhileASignalCheckWaitsForTheModule) {
    connectToDevice();
    const auto lineQuiet = [&] {
        const ExchangeMode m = window->session().mode();
        return (m == mode::Idle || m == mode::PortClosed) && !port.Connected();
    };
    ASSERT_TRUE(clock.runUntil(lineQuiet, 10'000));
    select("Служебная информация");
    QTest::mouseClick(named<QPushButton>(*window, "Button_YrSignal"), Qt::LeftButton);  // "Обновить"
    // The signal check stays in Registration mode while it waits for the module. During that wait,
    // "Чтение" is disabled and the "Считать параметры" menu item must start nothing.
    ASSERT_EQ(window->session().mode(), mode::Registration) << "the check waits for the module's answer";

    EXPECT_FALSE(named<QPushButton>(*window, "BitBtn3")->isEnabled());
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Считать параметры")) a->trigger();
    ASSERT_TRUE(clock.runUntil(lineQuiet, 30'000));
    EXPECT_NE(device.received().find("AT+CSQ"), Bytes::npos) << "the check went to its end";
    // The check ran to its end (AT+CSQ was sent) and no @CNFG read was interleaved with it.
    EXPECT_EQ(device.received().find("@CNFG"), Bytes::npos) << "no read talked over it";
    window->showExchangeState();
    EXPECT_TRUE(named<QPushButton>(*window, "BitBtn3")->isEnabled());
}

TEST_F(MainWindowTest, StatusBarFollowsTheConnectionEverySecond) {
    connectToDevice();
    // Three seconds of virtual time let the closing timer release the port while the one-second
    // status tick updates the panels. Panel 4 must hold a clock reading in hh:mm:ss form.
    clock.advance(3000);  // the closing timer lets the port go; the status tick runs meanwhile
    EXPECT_EQ(window->statusText(0), QStringLiteral("Закрыт (Com=COM3)"));
    EXPECT_EQ(window->statusText(1), QStringLiteral("соединен с COM3"));
    EXPECT_EQ(window->statusText(2), QStringLiteral("11 : 0 : 0"));
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(window->statusText(4)).hasMatch())
        << window->statusText(4).toStdString();
}

TEST_F(MainWindowTest, SensorTablePanelHoldsTheTreeUntilItsOwnCloseButton) {
    connectToDevice();
    ClickThrough clicks(*window);
    select("вход 2");
    named<QAbstractButton>(*window, "BP0_input")->click();  // "Активировать"
    QTest::mouseClick(named<QPushButton>(*window, "BitBtn11"), Qt::LeftButton);  // "Датчики"
    window->gui().closeMessage();
    window->showExchangeState();
    auto* panel = named<QWidget>(*window, "Panel_BP_Datchik");
    auto* close = named<QPushButton>(*window, "BitBtn10");  // "Закрыть"
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Opening the sensor table reads the input's blocks; the first block must have been read
    // exactly once. While the panel is up, the tree and Panel3 are locked, but its own "Закрыть"
    // stays usable.
    EXPECT_EQ(device.feature<sim::ConfigMemory>()->readsOf(sensorTableLayout(2).blocks.front()), 1)
        << "the input's blocks were read";
    EXPECT_FALSE(window->tree()->isEnabled());
    EXPECT_FALSE(named<QWidget>(*window, "Panel3")->isEnabled());
    ASSERT_TRUE(close->isEnabled() && close->isVisible()) << "the panel can always be closed";

    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(window->tree()->isEnabled());
    EXPECT_TRUE(named<QWidget>(*window, "Panel3")->isEnabled());
}

TEST_F(MainWindowTest, ClosingPutsAConnectedPortBackTo38400) {
    port.SetPort("COM3");
    port.OpenPort();
    // The port is opened and set to 115200 outside the window; closing the window must still
    // return it to 38400.
    port.SetBaudRate(BaudRate::br115200);  // as the loader leaves it
    window->close();
    EXPECT_EQ(port.GetBaudRate(), BaudRate::br38400);
}

TEST_F(MainWindowTest, CaptionsAndTheMakerPanel) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Карвело 8x8  (вер.6.0)"));
    WindowOptions demo;
    demo.demo = true;
    // A demo window shares the normal title and adds the demonstration mark to it.
    MainWindow demoWindow(clock, port, ports, demo);
    EXPECT_TRUE(demoWindow.windowTitle().startsWith(QStringLiteral("Карвело 8x8  (вер.6.0)")));
    EXPECT_TRUE(demoWindow.windowTitle().contains(QStringLiteral("демонстрация")));

    auto* maker = named<QWidget>(*window, "Panel_Maker");
    ASSERT_NE(maker, nullptr);
    EXPECT_FALSE(maker->isVisible());
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QStringLiteral("О производителе")) a->trigger();
    EXPECT_TRUE(maker->isVisible());
    QTest::mouseClick(named<QPushButton>(*window, "Button_MakerClose"), Qt::LeftButton);
    EXPECT_FALSE(maker->isVisible());
}

// In demo mode the demo controller is the only port listed and the one connected. Its
// configuration is read, then written back unchanged, with block 23 written exactly once and no
// question asked.
TEST(MainWindowDemo, TheDemoControllerIsTheOnlyPortAndItsConfigurationReadsAndWritesBack) {
    VirtualClock clock;
    DemoDevice demo(clock);
    WindowOptions options;
    options.demo = true;
    MainWindow window(clock, demo.port(), demo.ports(), options);
    ClickThrough clicks(window);

    named<QPushButton>(window, "BitBtn1")->click();  // "Соединить"
    ASSERT_TRUE(clock.runUntil([&] { return !window.connection().busy(); }, 60'000));
    EXPECT_EQ(window.session().ComboBox1, std::vector<std::string>{DemoDevice::kPortName});
    EXPECT_EQ(window.session().ConnectedPortName, DemoDevice::kPortName);
    window.gui().closeMessage();

    named<QPushButton>(window, "BitBtn3")->click();  // "Чтение"
    EXPECT_EQ(named<QLineEdit>(window, "ME_tel1")->text(), QStringLiteral("+79001234567"));
    EXPECT_EQ(named<QLineEdit>(window, "ME_Pin")->text(), QStringLiteral("1234"));
    window.gui().closeMessage();
    named<QPushButton>(window, "BitBtn2")->click();  // "Запись", the configuration as read
    EXPECT_EQ(demo.controller().feature<sim::ConfigMemory>()->writesOf(23), 1);
    EXPECT_EQ(window.gui().panel()->text(), QStringLiteral("Запись конфигурации успешно завершена"));
    EXPECT_TRUE(clicks.questions.empty()) << clicks.questions.front();
}

TEST(MainWindowTerminal, CtrlAltXShowsAndHidesTheTerminal) {
    VirtualClock clock;
    sim::SimulatedPort port{clock};
    sim::SimulatedPort comPort2{clock, PortSettings::ComPort2()};
    OnePort ports;
    WindowOptions options;
    // The second port is passed in through the options; the terminal is made at start-up but stays
    // hidden.
    options.comPort2 = &comPort2;
    MainWindow window(clock, port, ports, options);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_NE(window.terminal(), nullptr);
    EXPECT_FALSE(window.terminal()->isVisible()) << "hidden from start-up";

    QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(window.terminal()->isVisible());
    EXPECT_EQ(window.terminal()->windowTitle(), QStringLiteral("Терминал"));
    {
        // While the scope is held, as a blocking transfer would hold it, the terminal is disabled.
        // It is enabled again once the scope ends at the closing brace.
        ExchangeGuard::Scope blocking(window.guard());  // as a block transfer holds it
        EXPECT_FALSE(window.terminal()->isEnabled()) << "its buttons would talk over the transfer";
    }
    EXPECT_TRUE(window.terminal()->isEnabled());
    window.toggleTerminal();
    EXPECT_FALSE(window.terminal()->isVisible());
}

// A window in real time over the virtual controller holding the golden configuration, its
// port already identified.
class MainWindowRealTime : public ::testing::Test {
protected:
    // Real time through QtClock over the same virtual controller. ConnectedPortName is set
    // directly, so a read needs no connection probe, and @INIT must never appear. Members are
    // initialised in declaration order, so window is built after port and ports, and ClickThrough
    // after window.
    MainWindowRealTime() {
        std::copy(golden.begin(), golden.end(), device.memory().begin());
        port.attach("COM3", device);
        window.show();
        window.session().ConnectedPortName = "COM3";  // identified earlier
    }

    QtClock clock;
    sim::VirtualController device;
    const ConfigurationImage golden = goldenImage();
    sim::SimulatedPort port{clock};
    OnePort ports;
    MainWindow window{clock, port, ports, WindowOptions{}};
    ClickThrough clicks{window};
};

// In real time: the read lets the window breathe between its steps; whatever the person does
// meanwhile that would start another exchange or close the window is refused or held back.
TEST_F(MainWindowRealTime, DuringAReadTheWindowRunsItsEventsAndRefusesAnotherExchange) {

    int ticksDuringRead = 0;
    bool triedDuringRead = false;
    std::vector<bool> enabledDuringRead;
    QTimer meddler;
    QObject::connect(&meddler, &QTimer::timeout, [&] {
        // The meddler acts only while an exchange holds the guard and no notice is waiting. Each
        // such tick counts as evidence that the event loop ran during the read.
        if (!window.guard().busy() || window.gui().waitingForClose()) return;
        ++ticksDuringRead;
        // Waiting until the gauge reaches 3 puts the attempts in the middle of the read, rather
        // than at its start or end.
        if (triedDuringRead || window.gauge()->value() < 3) return;
        triedDuringRead = true;
        enabledDuringRead = {window.findChild<QWidget*>("Panel3")->isEnabled(), window.tree()->isEnabled(),
                             window.pages()->isEnabled()};
        // The buttons, F5, F2, the menu items, and the window's close box.
        named<QPushButton>(window, "BitBtn2")->click();
        named<QPushButton>(window, "BitBtn1")->click();
        QTest::keyClick(&window, Qt::Key_F5);
        QTest::keyClick(&window, Qt::Key_F2);
        for (QAction* a : window.findChildren<QAction*>())
            if (a->text() == QStringLiteral("Соединить") || a->text() == QStringLiteral("Записать параметры") ||
                a->text() == QStringLiteral("Сохранить конфигурацию в файл") ||
                a->text() == QStringLiteral("Конфигурация по умолчанию"))
                a->trigger();
        // The close request is made under the running read; it must be deferred, not acted on at
        // once.
        window.close();
    });
    meddler.start(10);

    // The click returns only after the read has ended. The read runs events between its steps,
    // which is how the meddler fires inside it.
    named<QPushButton>(window, "BitBtn3")->click();  // "Чтение": returns when the read has ended

    EXPECT_TRUE(triedDuringRead);
    EXPECT_GT(ticksDuringRead, 5) << "the event loop ran during the read";
    EXPECT_EQ(enabledDuringRead, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(device.received().find("@INIT"), Bytes::npos) << "no connection probe";
    EXPECT_EQ(device.feature<sim::ConfigMemory>()->readsOf(23), 1) << "the read went through";
    EXPECT_EQ(device.feature<sim::ConfigMemory>()->clears(), 0) << "no write";
    EXPECT_TRUE(clicks.questions.empty()) << "no question, no file dialog";
    // The close is recorded as pending, the window stays up until the read has ended, and after a
    // short wait it closes.
    EXPECT_TRUE(window.closePending());
    EXPECT_TRUE(window.isVisible()) << "not closed under the running read";
    QTest::qWait(50);
    EXPECT_FALSE(window.isVisible()) << "closed once the read had ended";
}

// In real time: a whole write lets the window run its events between blocks, and what the
// event loop sees of the gauge goes up block by block.
TEST_F(MainWindowRealTime, DuringAWriteTheGaugeAdvancesBlockByBlock) {
    named<QPushButton>(window, "BitBtn3")->click();  // "Чтение"
    ASSERT_EQ(device.feature<sim::ConfigMemory>()->readsOf(23), 1);
    // The short wait lets the read's leftover events settle before the write is watched.
    QTest::qWait(20);

    std::vector<int> seen;
    QTimer watcher;
    // Records each new gauge value seen while the write runs and the gauge is shown. Seeing every
    // value from 1 to 24 means the event loop ran at least once per block.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!window.guard().busy() || !window.gauge()->isVisible()) return;
        const int v = window.gauge()->value();
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    });
    watcher.start(5);
    named<QPushButton>(window, "BitBtn2")->click();  // "Запись": returns when the write has ended

    EXPECT_EQ(device.feature<sim::ConfigMemory>()->clears(), 1) << "the write went through";
    // The write puts back exactly the golden memory that was read.
    EXPECT_TRUE(std::equal(golden.begin(), golden.end(), device.memory().begin())) << "written back as read";
    // Showing the gauge may start it at 0 first.
    if (!seen.empty() && seen.front() == 0) seen.erase(seen.begin());
    std::vector<int> everyBlock;
    for (int n = 1; n <= 24; ++n) everyBlock.push_back(n);
    EXPECT_EQ(seen, everyBlock);
}

}  // namespace
}  // namespace karvelon::app
