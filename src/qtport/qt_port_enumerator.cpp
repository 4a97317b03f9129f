/*
 * Lists the names of the serial ports Qt reports as present, in Qt's order; empty when there are
 * none.
 */
#include "qtport/qt_port_enumerator.h"

#include <QSerialPortInfo>

namespace karvelon {

std::vector<std::string> QtPortEnumerator::enumerate() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names.push_back(info.portName().toStdString());
    }
    return names;
}

}  // namespace karvelon
