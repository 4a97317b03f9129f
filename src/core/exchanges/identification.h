#pragma once
#include <optional>
#include <string>

#include "exchanges/device_session.h"
#include "exchanges/firmware_versions.h"
#include "exchanges/module_hiding.h"

namespace karvelon {

// What the controller tells about itself once its banner was accepted, and what its GSM
// module tells: the lines after the banner (mode 10: firmware date, then the module's clock),
// the operator of the SIM card (mode 101: "AT+QSPN?", which picks the operator preset of the
// service page) and the module's type and revision ("ATI", which decides the firmware version
// and the settings an "M95" controller cannot serve). The button "Версия прибора" runs a
// shorter form of it (modes 98 and 99).
//
//   banner accepted ─> mode 10: lines counted; at the 4th "AT+CCLK?"
//       "\nOK" line, or the clock's answer ─> "AT+QSPN?", mode 101
//   mode 101: operator answer ─> preset chosen ─> "ATI", read directly ─> mode 11, Timer4
//       "+QSPN: 0" / "+COPS: 0", or a name without quotes ─> mode 11, Timer4 (no module query)
class Identification {
public:
    explicit Identification(DeviceSession& session);
    ~Identification();
    Identification(const Identification&) = delete;
    Identification& operator=(const Identification&) = delete;

    // A banner was accepted: the lines that follow it are counted from none.
    void begin();

    // "Версия прибора" (`BitBtn9Click`): the banner and information lines asked again.
    void BitBtn9Click();

    // The dispatcher's branches.
    void postBannerLine(const Bytes& packet);    // mode 10
    void operatorAnswer(const Bytes& packet);    // mode 101
    void versionBanner(const Bytes& packet);     // mode 98
    void versionLine(const Bytes& packet);       // mode 99

    int IdentLineCount = 0;
    // The device-information box as last copied from the session's fields.
    DeviceInfo labels;
    // The operator entry this identification chose, if it got that far.
    std::optional<int> chosenOperator;

    const FirmwareVersionTable& versions() const { return versions_; }
    const ModuleHiding& hiding() const { return hiding_; }

private:
    // The message panel holds the window 100 ms after every notice.
    void notice(const std::string& text);
    // Writes a command; a port that fails ends the dialogue with the port's own words.
    bool send(BytesView command);
    void askClock();
    void askOperator();
    // The "+CCLK" answer sets the editor's date and time; true when `clean` was one.
    bool takeClockAnswer(const std::string& clean);
    void selectOperator(int entry);
    // Module query and its conclusions; ends the dialogue.
    void queryModule();
    void endDialogue();

    DeviceSession& s_;
    FirmwareVersionTable versions_;
    ModuleHiding hiding_;
    bool clockAsked_ = false;
    bool operatorAsked_ = false;
};

// The module's type and revision from what it answered "ATI" with: the three and the ten
// characters after "Revision: ", taken only once the line that holds them has ended and never
// past it.
struct ModuleRevision {
    std::string model;
    std::string revision;
};
std::optional<ModuleRevision> findModuleRevision(BytesView gathered);

}  // namespace karvelon
