#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// What the GSM module sends back for one command: the command's echo, then CR LF, the
// answer lines joined by CR LF, CR LF, and the result code between CR LF pairs:
//   echo "\r\n" line1 "\r\n" ... lineN "\r\n" "\r\n" result "\r\n"
// With no answer lines only the result follows the echo.
Bytes moduleReply(BytesView echo, const std::vector<Bytes>& lines, BytesView result = "OK");

// The controller's GSM module as the host reaches it: AT commands pass through the
// controller to the module, which echoes each one and answers in its own framing (see
// moduleReply). The module's state lives here, in public fields, so that every feature
// that answers a module command (clock and alarm setting, registration and signal level)
// reads and changes the same module.
//
// This feature answers the identification queries: the clock "AT+CCLK?\r", the operator
// "AT+QSPN?\r" and the module "ATI\r".
class GsmModule final : public DeviceFeature {
public:
    // The clock as "+CCLK" shows it, without its quotes: yy/MM/dd,hh:mm:ss+zz.
    Bytes clock = "15/12/29,10:22:33+00";
    // The alarm as "+QALARM" shows it, without its quotes (yy/MM/dd,hh:mm:ss+zz); none set
    // while empty.
    Bytes alarm;
    // The operator's name as the SIM card gives it; nullopt: no SIM card (or no network name),
    // answered as "+QSPN: 0".
    std::optional<Bytes> operatorName = Bytes("Beeline");
    // The module's type and its firmware revision as "ATI" reports them.
    Bytes model = "M95";
    Bytes revision = "M95AR01A12";
    // Network registration status as "+CREG: 0,<status>" gives it (1 home network, 5 roaming)
    // and the received signal strength as "+CSQ: <level>,0" gives it (0..31, 99 unknown).
    int registrationStatus = 1;
    int signalLevel = 18;
    // Whether the module echoes the commands it is sent.
    bool echo = true;
    // How long the module takes to answer a command.
    Millis responseDelay = 20;

    // Named faults and odd modules, for the host's refusals and edge cases:
    // the whole line that answers "AT+QSPN?" instead of the one made from operatorName (an
    // operator given as "+COPS: 0", a name without quotes...);
    std::optional<Bytes> operatorLineOverride;
    // the raw bytes that follow the echo of "ATI\r" instead of the module's usual answer (an
    // answer with no "Revision" line, or one cut short in the middle of it).
    std::optional<Bytes> identificationOverride;

    Taken take(VirtualController& device, BytesView pending) override;

    // The full reply to `command` (as the module received it) with these answer lines.
    Emissions reply(BytesView command, const std::vector<Bytes>& lines, BytesView result = "OK") const;

private:
    Bytes operatorLine() const;
    Emissions identification(BytesView command) const;
};

}  // namespace karvelon::sim
