#pragma once
#include <string>

#include "exchanges/device_session.h"

namespace karvelon {

// The port list of the menu "Автоматическое определение COM-порта": checked (the start), the
// connection probes every port; unchecked, the list is shown and the person picks a port.
class PortList {
public:
    explicit PortList(DeviceSession& session) : s_(session) {}

    // The menu item `H1`: switches between automatic and manual choice, listing the ports anew.
    void H1Click();
    // A port picked from the list (`ComboBox1Change`): it only has to open to be taken as the
    // connected port; nothing is sent.
    void ComboBox1Change(int index);

    bool H1Checked = true;
    bool comboVisible = false;

private:
    // Lists the ports into ComboBox1; false (after saying so) when there are none to offer.
    bool discover();

    DeviceSession& s_;
};

}  // namespace karvelon
