#pragma once

namespace karvelon::app {

// Raises the process, and the thread that runs the window and every serial exchange, as far as
// the system allows without special rights: prompt timers and receive handling keep the
// device's dialogues in step. A refusal is not an error; the program runs on as it is.
// Answers whether anything was raised.
bool raisePriority();

}  // namespace karvelon::app
