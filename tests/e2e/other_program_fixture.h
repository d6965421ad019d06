#pragma once

// The setup window with another program's plain window open behind it, as on a real desktop: on an
// empty one Windows would have no other window to hand the activation or the user's keys to.
#include "browse_fixture.h"

#include <optional>

class BesideAnotherProgram : public Browse {
protected:
    void SetUp() override
    {
        other_.emplace(WinePath(OTHER_WINDOW_EXE));
        otherWindow_ = other_->WaitForWindow("OtherProgramWindow");
        Start();
    }

    // Moves the focus to the control as the dialog manager does, to start a step from there, and
    // waits until the form is in front with the focus there, where real keys land.
    static void FocusOn(HWND form, int id)
    {
        const HWND control = Control(form, id);
        Send(form, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        if (!WaitUntil([&] { return GetForegroundWindow() == form && FocusedControl(form) == control; }))
            throw std::runtime_error("the focus never reached control " + std::to_string(id));
    }

    // Waits until the program has handled every message posted to it before: its loop takes posted
    // messages in order, so a mark posted now shows once they are done. The mark is a length limit of
    // the path box far above any path, which nobody meets.
    void Settle()
    {
        const LPARAM mark = 1000000 + ++settled_;
        Post(Item(kPathBox), EM_SETLIMITTEXT, static_cast<WPARAM>(mark));
        if (!WaitUntil([&] { return Send(Item(kPathBox), EM_GETLIMITTEXT) == mark; }))
            throw std::runtime_error("the program did not come round to a message posted to it");
    }

    std::optional<Program> other_;
    HWND otherWindow_ = nullptr;

private:
    int settled_ = 0;
};
