/*
 * Lists the serial ports into ComboBox1 and switches between automatic and manual choice. A port
 * picked by hand is opened only to prove it opens: its name is recorded and the port is closed
 * again.
 */
#include "exchanges/port_list.h"

namespace karvelon {

bool PortList::discover() {
    s_.ComboBox1.clear();
    try {
        // A failing enumeration counts as an empty list.
        s_.ComboBox1 = ListSerialPorts(s_.portEnumerator);
    } catch (const PortError&) {
        s_.ComboBox1.clear();
    }
    if (s_.ComboBox1.empty()) {
        s_.ui.ShowMessage_MY("В системе не найдены активные ComPort`s\r\nПроверьте подключение прибора.", 1);
        return false;
    }
    return true;
}

void PortList::H1Click() {
    if (H1Checked) {
        // Leaving automatic mode with no ports leaves the item checked and the list hidden.
        if (!discover()) return;
        comboVisible = true;
        H1Checked = false;
        return;
    }
    H1Checked = true;
    comboVisible = false;
    // Going back to automatic still lists the ports anew; an empty list only shows the message.
    discover();
}

void PortList::ComboBox1Change(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= s_.ComboBox1.size()) return;
    const std::string name = s_.ComboBox1[static_cast<std::size_t>(index)];
    s_.ComPort1.SetPort(name);
    try {
        s_.ComPort1.OpenPort();
    } catch (const PortError&) {
        return;
    }
    // A port that fails to open leaves ConnectedPortName as it was, with no message.
    if (!s_.ComPort1.Connected()) return;
    s_.ConnectedPortName = s_.ComPort1.Port();
    s_.ui.ShowMessage_MY("Установлено соединение с " + name, 0);
    s_.ComPort1.ClosePort();
}

}  // namespace karvelon
