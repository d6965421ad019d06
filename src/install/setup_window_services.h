#pragma once

#include <string>

namespace install {

// What the install command needs of the setup window. The window supplies these; the command
// knows nothing else of it.
class SetupWindowServices {
public:
    virtual ~SetupWindowServices() = default;

    virtual std::string HostPathText() const = 0;
    virtual void SetInstallEnabled(bool enabled) = 0;
    virtual void FocusHostPath() = 0;
    // Returns once the user has dismissed the message.
    virtual void ShowMessage(const std::string& text) = 0;
    // Takes effect only after the command has returned.
    virtual void RequestClose() = 0;
    // The application-wide busy cursor, on or back to the default.
    virtual void SetBusyCursor(bool busy) = 0;
    // Lets the time pass while the command waits for another program; the window keeps answering.
    virtual void PauseAnswering(unsigned long milliseconds) = 0;
};

} // namespace install
