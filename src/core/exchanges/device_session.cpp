#include "exchanges/device_session.h"

namespace karvelon {

DeviceSession::DeviceSession(Clock& clock_, Ui& ui_, SerialPort& port, PortEnumerator& ports,
                             std::optional<std::filesystem::path> folder)
    : clock(clock_),
      ui(ui_),
      ComPort1(port),
      portEnumerator(ports),
      programFolder(std::move(folder)),
      dispatcher(session.mode, session.Memo1),
      timers(clock_),
      config(session.mode, ui_, Configuration::pauseOn(clock_), programFolder, &session.Memo1) {
    ComDataPacket1.OnPacket = [this](const Bytes& packet) { dispatcher.ComDataPacket1Packet(packet); };
    ComPort1.SetReceiveHandler([this](const Bytes& chunk) { onReceived(chunk); });
}

DeviceSession::~DeviceSession() { ComPort1.SetReceiveHandler({}); }

void DeviceSession::setDelimiters(BytesView start, BytesView stop) {
    ComDataPacket1.SetStartString(start);
    ComDataPacket1.SetStopString(stop);
}

bool DeviceSession::openForExchange() {
    if (ConnectedPortName.empty()) {
        ui.ShowMessage_MY("Нет соединения с устройством. Проверьте подключение", 1);
        return false;
    }
    ComPort1.SetPort(ConnectedPortName);
    try {
        ComPort1.OpenPort();
    } catch (const PortError&) {
        ui.ShowMessage_MY("Ошибка соединения с устройством. Проверьте подключение", 1);
        return false;
    }
    if (!ComPort1.Connected()) {
        ui.ShowMessage_MY("Ошибка соединения с портом. Проверьте подключение", 1);
        return false;
    }
    return true;
}

void DeviceSession::feedFramer(bool on) {
    feedFramer_ = on;
    // While a dialogue owns the bytes no handler takes them, so they wait in the port's
    // queue for the dialogue's own reads.
    if (on) ComPort1.SetReceiveHandler([this](const Bytes& chunk) { onReceived(chunk); });
    else ComPort1.SetReceiveHandler({});
}

void DeviceSession::onReceived(const Bytes& chunk) {
    if (feedFramer_) ComDataPacket1.addData(chunk);
}

}  // namespace karvelon
