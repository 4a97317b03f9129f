// karvelon-configurator [--demo]: the desktop program. With --demo the only port offered is a
// virtual controller running in this process in real time.
#include <QApplication>
#include <QCommandLineParser>
#include <filesystem>
#include <memory>

#include "main_window.h"
#include "qtport/qt_clock.h"
#include "qtport/qt_port_enumerator.h"
#include "qtport/qt_serial_port.h"
#include "window/demo_device.h"
#include "window/process_priority.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Карвело-1M 8x8"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Конфигуратор контроллера КАРВЕЛО-1М 8x8"));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Работа с виртуальным контроллером вместо прибора."));
    parser.addOption(demo);
    parser.process(app);

    using namespace karvelon;
    QtClock clock;
    std::unique_ptr<app::DemoDevice> demoDevice;
    std::unique_ptr<QtSerialPort> serialPort;
    std::unique_ptr<QtSerialPort> bootstrapPort;
    std::unique_ptr<QtPortEnumerator> systemPorts;
    SerialPort* port = nullptr;
    PortEnumerator* ports = nullptr;
    app::WindowOptions options;
    if (parser.isSet(demo)) {
        demoDevice = std::make_unique<app::DemoDevice>(clock);
        port = &demoDevice->port();
        ports = &demoDevice->ports();
        options.demo = true;
        options.comPort2 = &demoDevice->bootstrapPort();
    } else {
        serialPort = std::make_unique<QtSerialPort>();
        systemPorts = std::make_unique<QtPortEnumerator>();
        bootstrapPort = std::make_unique<QtSerialPort>(PortSettings::ComPort2());
        options.comPort2 = bootstrapPort.get();
        port = serialPort.get();
        ports = systemPorts.get();
    }
    // Logs and dumps go to the folder the program was started in.
    std::error_code noFolder;
    const std::filesystem::path here = std::filesystem::current_path(noFolder);
    if (!noFolder) options.programFolder = here;

    app::MainWindow window(clock, *port, *ports, options);
    app::raisePriority();
    window.show();
    const int status = app.exec();
    // The window's session closes the port before the devices behind it go.
    return status;
}
