/*
 * Answers the module's registration and signal queries from the GsmModule's fields, framed by its
 * reply().
 */
#include "sim/gsm_network.h"

#include <string>

#include "sim/gsm_module.h"
#include "sim/virtual_controller.h"

namespace karvelon::sim {

Taken GsmNetwork::take(VirtualController& device, BytesView pending) {
    GsmModule* module = device.feature<GsmModule>();
    // Without a GsmModule added to the controller this feature takes nothing.
    if (module == nullptr) return Taken::none();
    auto answer = [&](BytesView command, const std::optional<Bytes>& override, const Bytes& usual) -> Emissions {
        // A silent module still consumes the query; only the answer is dropped.
        if (silent) return {};
        return module->reply(command, {override.value_or(usual)});
    };
    Taken t = takeWord(pending, "AT+CREG?\r", [&] {
        return answer("AT+CREG?\r", registrationLineOverride, "+CREG: 0," + std::to_string(module->registrationStatus));
    });
    // A Partial here is returned at once, since any partial match already means waiting.
    if (t.match != Taken::Match::None) return t;
    return takeWord(pending, "AT+CSQ\r", [&] {
        return answer("AT+CSQ\r", signalLineOverride, "+CSQ: " + std::to_string(module->signalLevel) + ",0");
    });
}

}  // namespace karvelon::sim
