#include "window/process_priority.h"

#include <QThread>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace karvelon::app {

bool raisePriority() {
    bool raised = false;
#if defined(__unix__) || defined(__APPLE__)
    // Real-time scheduling needs rights a desktop user seldom has, and would let a busy window
    // starve the rest of the desktop; the best nice level granted is taken instead, trying
    // from the highest down.
    for (int nice = -20; nice < 0; nice += 5) {
        if (setpriority(PRIO_PROCESS, 0, nice) == 0) {
            raised = true;
            break;
        }
    }
#endif
    if (QThread* ui = QThread::currentThread(); ui != nullptr && ui->isRunning()) {
        ui->setPriority(QThread::TimeCriticalPriority);
    }
    return raised;
}

}  // namespace karvelon::app
