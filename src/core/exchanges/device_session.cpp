#include "exchanges/device_session.h"

#include <algorithm>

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

int DeviceSession::addReceiveObserver(ReceiveObserver observer) {
    const int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void DeviceSession::removeReceiveObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void DeviceSession::onReceived(const Bytes& chunk) {
    // Observers first: a packet branch may let events run and take the next chunk before
    // this call returns, and the observers must still see the chunks in arrival order.
    // Looked up afresh for each call, so an observer can add or remove observers (itself
    // included) while it runs; one removed meanwhile is not called.
    std::vector<int> ids;
    for (const auto& o : observers_) ids.push_back(o.first);
    for (int id : ids) {
        auto found = std::find_if(observers_.begin(), observers_.end(), [id](const auto& o) { return o.first == id; });
        if (found == observers_.end() || !found->second) continue;
        ReceiveObserver call = found->second;  // survives its own removal
        call(chunk);
    }
    if (feedFramer_) ComDataPacket1.addData(chunk);
}

}  // namespace karvelon
