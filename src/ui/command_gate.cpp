#include "command_gate.h"

#include <utility>

namespace ui {

namespace {

// Marks a command as running for as long as it lives, however the command ends.
class RunningCommand {
public:
    explicit RunningCommand(bool& running) : running_(running) { running_ = true; }
    ~RunningCommand() { running_ = false; }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

private:
    bool& running_;
};

} // namespace

} // namespace ui

TNotifyEvent TCommandGate::Guard(TNotifyEvent handler)
{
    return [this, handler = std::move(handler)](TObject* sender) {
        if (running_) return;
        const ui::RunningCommand running(running_);
        handler(sender);
    };
}
