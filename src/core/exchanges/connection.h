#pragma once
#include <string>
#include <vector>

#include "exchanges/device_session.h"
#include "exchanges/identification.h"

namespace karvelon {

// Finding the controller: "Соединить" lists the ports and `Timer1` probes one of them a
// second with "@INIT"; the first port that answers with a banner of ours is the session's
// `ConnectedPortName`, and identification takes over (mode 10). Banners of older controllers
// are refused with their messages, anything else is passed over.
//
//   "Соединить" ─> mode 1, Timer1 ─> each tick: close the last port, open the next, "@INIT"
//     banner accepted ─> Timer1 stopped, mode 10 (Identification)
//     banner refused  ─> Timer1 stopped, its message, Timer4 closes
//     list exhausted  ─> "Ошибка связи(нет ответа)..."
class Connection {
public:
    explicit Connection(DeviceSession& session);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Соединить" (`BitBtn1Click`): the system's ports, probed in list order.
    void BitBtn1Click();
    // The probe over the given ports (a port named by hand, a device path), in this order.
    void startProbe(std::vector<std::string> ports);

    void Timer1Timer();
    // The dispatcher's branch for mode 1: the banner check.
    void bannerLine(const Bytes& packet);

    // True from the start of a probe until identification (or a refusal) has let the port go:
    // the moment a command-line run may look at the outcome.
    bool busy() const;

    Identification identification;

    int ProbeIndex = 0;
    int ProbeLast = -1;
    // The connect button as the window shows it.
    std::string connectCaption = "Соединить";
    bool connectEnabled = true;
    // Status-bar panel 1, written when a banner is accepted.
    std::string statusPanel1;

private:
    void accept(const std::string& moduleInfo);
    void probeNext();
    void finishProbe();

    DeviceSession& s_;
};

}  // namespace karvelon
