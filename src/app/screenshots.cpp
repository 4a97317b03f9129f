// karvelon-screenshots DIR [CONFIG_FILE]: shows the main window against the demo controller,
// connects, loads a configuration so the pages carry real values, and saves a picture of the
// window on each main page. scripts/screenshots runs it under a virtual display.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>

#include "files/config_file.h"
#include "main_window.h"
#include "qtport/qt_clock.h"
#include "terminal/terminal_window.h"
#include "window/demo_device.h"
#include "window/gui_ui.h"

namespace {

// Runs events for ms milliseconds, in passes of at most 20 ms, so timers, port traffic and
// repaints happen during the wait.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Tests done before each pass, so a condition that already holds returns true at once. The result
// is false only once more than ms milliseconds have passed.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Walks every item of the tree, nested ones included, and returns the first one whose column-0
// text matches exactly, or null if none does.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

}  // namespace

// Exit codes: 2 for a usage error, 1 if any picture was missing or could not be saved, 0
// otherwise.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Карвело-1M 8x8"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: karvelon-screenshots DIR [CONFIG_FILE]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath creates any missing parent directories and succeeds if the directory already exists.
    QDir().mkpath(dir);

    using namespace karvelon;
    QtClock clock;
    app::DemoDevice device(clock);
    app::WindowOptions options;
    options.demo = true;
    options.comPort2 = &device.bootstrapPort();
    app::MainWindow window(clock, device.port(), device.ports(), options);
    window.resize(1280, 800);
    window.show();
    // Lets the window lay itself out and paint before the connect button is clicked.
    settle(500);

    // Connected to the demo controller, so the status bar and the device page show it.
    if (auto* connect = qobject_cast<QPushButton*>(window.control(QStringLiteral("BitBtn1")))) connect->click();
    // Polls for up to 20 s until the session names a connected port and reports mode 11. On
    // timeout it only warns and goes on taking pictures.
    if (!waitFor([&] { return !window.session().ConnectedPortName.empty() && window.session().mode() == 11; }, 20000))
        std::fprintf(stderr, "the demo controller did not answer; pictures show an unconnected window\n");
    // The configuration file is optional; a failed load is reported and the run continues.
    if (argc > 2 && !loadConfigurationFile(window.session().config, argv[2]))
        std::fprintf(stderr, "could not load %s\n", argv[2]);
    // The notice that the file was read would cover every picture.
    window.gui().closeMessage();
    settle(1500);

    struct Shot {
        const char* file;
        const char* node;
    };
    // Node texts must match the tree's captions exactly; "вход1" and "вход 1", differing only by
    // the space, pick out two different nodes.
    const Shot shots[] = {
        {"main-window.png", "контроллер"},
        {"wired-input.png", "вход1"},
        {"general.png", "Общие параметры"},
        {"wireless-zones.png", "Беспроводные входы"},
        {"wireless-input.png", "вход 1"},
        {"thermo.png", "Термодатчики"},
        {"tm-keys.png", "Ключи ТМ"},
        {"service.png", "Служебная информация"},
        {"firmware.png", "Запись программы"},
    };
    int failures = 0;
    for (const Shot& s : shots) {
        QTreeWidgetItem* item = node(window.tree(), QString::fromUtf8(s.node));
        // A missing node counts as a failure, but the remaining pictures are still taken.
        if (item == nullptr) {
            std::fprintf(stderr, "no tree node %s\n", s.node);
            ++failures;
            continue;
        }
        window.tree()->setCurrentItem(item);
        // Gives the newly selected page time to build and paint before the grab.
        settle(400);
        const QString path = QDir(dir).filePath(QString::fromUtf8(s.file));
        // grab renders the whole window into a pixmap, and save picks the image format from the
        // ".png" ending.
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
    }
    // The terminal picture is taken only when the window has a terminal; a failed save there is
    // counted without a message.
    if (window.terminal() != nullptr) {
        window.toggleTerminal();
        settle(400);
        const QString path = QDir(dir).filePath(QStringLiteral("terminal.png"));
        if (window.terminal()->grab().save(path)) std::printf("%s\n", qPrintable(path));
        else ++failures;
    }
    return failures == 0 ? 0 : 1;
}
