#pragma once
#include "runtime/bytes.h"
#include "sim/device_feature.h"

namespace karvelon::sim {

// Setting the GSM module's clock and its alarm, and asking for the alarm: "AT+CCLK=" +
// "\"yy/MM/dd,hh:mm:ss+zz\"", "AT+QALARM=0" (clear), "AT+QALARM=1,\"yy/MM/dd,hh:mm:ss+zz\",1,0"
// (set; a blank may stand on either side of the quoted moment) and "AT+QALARM?", each ended
// by CR. The clock and the alarm are the GsmModule's, which must have been added before this
// feature; the module also answers "AT+CCLK?". A setting the module cannot read is answered
// with "ERROR" and changes nothing; a query finding no alarm set is answered with "ERROR".
class ModuleClock final : public DeviceFeature {
public:
    // Named fault: "ERROR" answers "AT+QALARM?" even while an alarm is set.
    bool errorOnAlarmQuery = false;

    Taken take(VirtualController& device, BytesView pending) override;
};

// The moment inside a clock or alarm setting's quotes, when it has the module's form
// yy/MM/dd,hh:mm:ss+zz (or -zz); empty otherwise.
Bytes quotedModuleMoment(BytesView argument);

}  // namespace karvelon::sim
