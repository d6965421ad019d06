// The taskbar entry is the hidden application window: minimising, restoring or activating it must
// leave the user's keys where they were before, in the setup window or its message dialog.
#include "setup_window_fixture.h"

// What the user does with the taskbar entry.
struct TaskbarAction {
    const char* name;
    void (*act)(HWND app, HWND setup);
};

namespace {

// The setup window goes with the minimised entry and comes back with it.
const TaskbarAction kMinimiseAndRestore{
    "MinimiseAndRestore", [](HWND app, HWND setup) {
        Post(app, WM_SYSCOMMAND, SC_MINIMIZE);
        ASSERT_TRUE(WaitUntil([&] { return IsIconic(app) && !IsWindowVisible(setup); }));
        Post(app, WM_SYSCOMMAND, SC_RESTORE);
        ASSERT_TRUE(WaitUntil([&] { return !IsIconic(app) && IsWindowVisible(setup); }));
    }};

// A click on the entry activates the entry's window. The activation reaches the program as a sent
// message; a message sent after it is answered once it has been handled.
const TaskbarAction kActivate{"Activate", [](HWND app, HWND) {
                                  ASSERT_TRUE(SetForegroundWindow(app));
                                  Send(app, WM_NULL);
                              }};

} // namespace

class TaskbarEntry : public SetupWindow, public testing::WithParamInterface<TaskbarAction> {
protected:
    // Waits until the window is shown and active and the focus is in the control.
    bool FocusReturnsTo(HWND window, HWND control) const
    {
        return WaitUntil([&] {
            return IsWindowVisible(window) && GetForegroundWindow() == window && FocusedControl(window) == control;
        });
    }
};

TEST_P(TaskbarEntry, HandsTheFocusBackToThePathBoxWhereTypingLands)
{
    Start();
    SetText(Item(kPathBox), "c:");
    GetParam().act(app_, setup_);
    ASSERT_TRUE(FocusReturnsTo(setup_, Item(kPathBox)))
        << "focus on " << FocusedControl(setup_) << ", the application window is " << app_;

    Send(Item(kPathBox), EM_SETSEL, 2, 2);
    TypeKeys("zorvella.exe");
    EXPECT_TRUE(WaitUntil([&] { return Text(Item(kPathBox)) == "c:zorvella.exe"; })) << Text(Item(kPathBox));
}

TEST_P(TaskbarEntry, HandsTheFocusBackToTheButtonThatHadIt)
{
    Start();
    ASSERT_TRUE(TabReaches(setup_, Item(kBrowse)));
    ASSERT_TRUE(TabReaches(setup_, Item(kInstall)));
    ASSERT_TRUE(TabReaches(setup_, Item(kQuit)));
    GetParam().act(app_, setup_);
    EXPECT_TRUE(FocusReturnsTo(setup_, Item(kQuit))) << "focus on " << FocusedControl(setup_);
}

INSTANTIATE_TEST_SUITE_P(SetupWindow, TaskbarEntry, testing::Values(kMinimiseAndRestore, kActivate),
                         [](const testing::TestParamInfo<TaskbarAction>& info) { return info.param.name; });

// By activation only: while the dialog is up the application window is disabled, like every
// window but the dialog, and Wine then ignores SC_MINIMIZE to it.
TEST_F(SetupWindow, ActivatingTheTaskbarEntryHandsTheFocusToAnOpenMessageDialog)
{
    Start();
    ClickInstall(host_.Path());
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    ASSERT_NE(FocusIn(dialog), nullptr);
    kActivate.act(app_, setup_);
    const auto focusOnOk = [&] {
        return GetForegroundWindow() == dialog && FocusedControl(dialog) == Control(dialog, IDOK);
    };
    ASSERT_TRUE(WaitUntil(focusOnOk)) << "focus on " << FocusedControl(dialog);

    // Enter, pressed as a user would, reaches the dialog and dismisses it.
    KeyStroke(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    ExpectReadyAgain();
}
