#pragma once

#include "install/setup_window_services.h"

class TMainForm;

// What the install command may do with the setup window, and nothing more.
class MainFormServices : public install::SetupWindowServices {
public:
    explicit MainFormServices(TMainForm& form) : form_(form) {}

    std::string HostPathText() const override;
    void SetInstallEnabled(bool enabled) override;
    void FocusHostPath() override;
    void ShowMessage(const std::string& text) override;
    void RequestClose() override;
    void SetBusyCursor(bool busy) override;
    void PauseAnswering(unsigned long milliseconds) override;

private:
    TMainForm& form_;
};
