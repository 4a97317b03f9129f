#include "exchanges/foreign_format.h"

#include "config/cp1251.h"
#include "exchanges/framer_reset.h"

namespace karvelon {

ForeignFormatWatch::ForeignFormatWatch(DeviceSession& session) : s_(session) {
    s_.ComDataPacket1.OnCustomStart = [this](const Bytes& buffer, int& position) {
        ComDataPacket1CustomStart(buffer, position);
    };
}

ForeignFormatWatch::~ForeignFormatWatch() { s_.ComDataPacket1.OnCustomStart = {}; }

void ForeignFormatWatch::ComDataPacket1CustomStart(const Bytes& buffer, int&) {
    s_.session.Memo1.append("входная строка: " + fromCp1251(buffer));
    s_.session.Memo1.append("стоп строка:  ");
    s_.session.Memo1.append("старт строка: ");
    switch (s_.mode()) {
        case mode::Banner:
            if (buffer.starts_with(kForeignSignature)) restartForeignDevice();
            break;
        case mode::LoaderBanner:
        case mode::VersionModule:
            Memo_Terminal = buffer;
            break;
        case mode::LoaderConfigRead:
            s_.timers.Timer3.stop();
            Memo_Terminal = buffer;
            if (loaderConfigRead) loaderConfigRead(buffer);
            s_.timers.Timer3.start();
            break;
        default:
            break;
    }
}

// The controller is stuck in a format of its own: a pulse on DTR restarts it, and the probe
// goes on (with the next port) in the mode it was in.
void ForeignFormatWatch::restartForeignDevice() {
    s_.ui.ShowMessage_MY("Неизвестный формат сообщения\r\nПерегрузите КАРВЕЛО!", 0);
    // What the framer holds is this device's talk; the next port's banner must not be read
    // behind it.
    dropFramerBuffer(s_);
    SerialPort& port = s_.ComPort1;
    try {
        if (port.Connected()) {
            port.SetBaudRate(BaudRate::br38400);
            port.SetDtrLine(true);
            s_.clock.sleep(50);
            port.SetDtrLine(false);
            s_.clock.sleep(50);
            port.ClosePort();
        }
        port.SetBaudRate(BaudRate::br38400);
    } catch (const PortError&) {
        s_.ui.ShowMessage_MY("Нет ответа от устройства\r\nПерегрузите КАРВЕЛО!", 0);
    }
}

}  // namespace karvelon
