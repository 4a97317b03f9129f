#pragma once
#include <optional>
#include <string>

#include "exchanges/device_session.h"

namespace karvelon {

// The "GSM" group of the service page: the signal gauge, its label and the colour of the
// "Обновить" button.
struct SignalDisplay {
    int Gauge_Signal = 0;              // 0..100
    std::string Label_Signal = ".";
    bool buttonRed = false;            // Button_YrSignal after a foreign-network answer
};

// What a "+CSQ" answer says: the level 0..31, or 99 for no signal. Nothing when the packet
// carries no "+CSQ:" or its value is not one of these whole numbers (such an answer must not
// paint a made-up level).
std::optional<int> signalLevelOf(BytesView packet);
// The gauge position of a level: 3.22 per step, so 31 fills 99 of 100.
int signalGauge(int level);
// The label of a level: "-77 dBm" for 18, "нет связи" for 99.
std::string signalLabel(int level);

// The signal check ("Обновить"): asks the GSM module whether it is registered in its network
// ("AT+CREG?", mode 15) and, in its home network, how strong the signal is ("AT+CSQ",
// mode 16). The replies come through the dispatcher.
//
//   idle --click--> 15 --"0,1"--> 16 --"+CSQ: v,.."--> idle (level shown)
//                      --"0,2"--> idle ("чужая сеть")
//                      --other pair--> idle (display unchanged)
//                      --not "+CREG"--> idle (error message)
class SignalCheck {
public:
    // How the last check ended, for callers that report it (the command line).
    enum class Outcome {
        NotStarted,
        Waiting,          // a command is out; the reply timer ends the check if none comes
        NoConnection,     // the port could not be opened
        LevelShown,       // a level or "нет связи" is shown
        ForeignNetwork,   // "чужая сеть"
        NotHomeNetwork,   // another registration state: nothing shown
        BadAnswer,        // the module did not answer "+CREG"
        UnreadableLevel,  // a "+CSQ" answer without a readable level: nothing shown
    };

    explicit SignalCheck(DeviceSession& session);
    ~SignalCheck();
    SignalCheck(const SignalCheck&) = delete;
    SignalCheck& operator=(const SignalCheck&) = delete;

    // Button_YrSignalClick.
    void start();

    const SignalDisplay& display() const { return display_; }
    Outcome outcome() const { return outcome_; }
    // The registration pair the module gave ("0,1", "0,5", ...), once it answered.
    const std::string& registration() const { return registration_; }

private:
    void onRegistration(const Bytes& packet);  // mode 15
    void onSignal(const Bytes& packet);        // mode 16
    void finish(Outcome outcome);

    DeviceSession& s_;
    SignalDisplay display_;
    Outcome outcome_ = Outcome::NotStarted;
    std::string registration_;
};

}  // namespace karvelon
