#pragma once

namespace ui {

// Lets the time pass on a thread that owns windows without letting them stop answering: messages
// that other threads and programs send are answered and the windows repainted meanwhile, but no
// input and no posted message is taken from the queue, so no click or key acts before it ends.
void PauseAnswering(unsigned long milliseconds);

} // namespace ui
