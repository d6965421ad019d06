#pragma once

#include "install/setup_window_services.h"
#include "ui/answering_pause.h"

#include <string>
#include <vector>

// Stands in for the setup window: holds the host path text and records every service call in
// order, so a test can see exactly what the user would have seen. Its pause answers the thread's
// windows as the setup window's does.
class RecordingWindow : public install::SetupWindowServices {
public:
    explicit RecordingWindow(std::string hostPath) : hostPath_(std::move(hostPath)) {}

    std::string HostPathText() const override { return hostPath_; }
    void SetInstallEnabled(bool enabled) override { events.push_back(enabled ? "install on" : "install off"); }
    void FocusHostPath() override { events.push_back("focus path"); }
    void ShowMessage(const std::string& text) override { events.push_back("message: " + text); }
    void RequestClose() override { events.push_back("close"); }
    void SetBusyCursor(bool busy) override { events.push_back(busy ? "busy on" : "busy off"); }
    void PauseAnswering(unsigned long milliseconds) override { ui::PauseAnswering(milliseconds); }

    std::vector<std::string> events;

private:
    std::string hostPath_;
};
