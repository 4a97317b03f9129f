#include "sim/virtual_controller.h"

namespace karvelon::sim {

VirtualController::VirtualController() { memory_.fill(0xFF); }

std::vector<Emission> VirtualController::receive(BytesView fromHost) {
    pending_.append(fromHost);
    return {};
}

}  // namespace karvelon::sim
