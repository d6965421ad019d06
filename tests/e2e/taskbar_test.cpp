// The taskbar entry is the hidden application window: minimising, restoring or activating it must
// leave the user's keys where they were before, in the setup window or its message dialog.
#include "setup_window_fixture.h"

// What the user does with the taskbar entry.
struct TaskbarAction {
    const char* name;
    void (*act)(HWND app);
};

namespace {

const TaskbarAction kMinimiseAndRestore{"MinimiseAndRestore", [](HWND app) {
                                            Post(app, WM_SYSCOMMAND, SC_MINIMIZE);
                                            ASSERT_TRUE(WaitUntil([&] { return IsIconic(app) != FALSE; }));
                                            Post(app, WM_SYSCOMMAND, SC_RESTORE);
                                            ASSERT_TRUE(WaitUntil([&] { return !IsIconic(app); }));
                                        }};
// A click on the entry of a window that is not minimised activates that window.
const TaskbarAction kActivate{"Activate", [](HWND app) { ASSERT_TRUE(SetForegroundWindow(app)); }};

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
    GetParam().act(app_);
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
    GetParam().act(app_);
    EXPECT_TRUE(FocusReturnsTo(setup_, Item(kQuit))) << "focus on " << FocusedControl(setup_);
}

INSTANTIATE_TEST_SUITE_P(SetupWindow, TaskbarEntry, testing::Values(kMinimiseAndRestore, kActivate),
                         [](const testing::TestParamInfo<TaskbarAction>& info) { return info.param.name; });

// Restoring needs no test with a dialog up: the application window is disabled then, like every
// window but the dialog, and the system does not minimise a disabled window.
TEST_F(SetupWindow, ActivatingTheTaskbarEntryHandsTheFocusToAnOpenMessageDialog)
{
    Start();
    ClickInstall(host_.Path());
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    ASSERT_NE(FocusIn(dialog), nullptr);
    kActivate.act(app_);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog && FocusedControl(dialog) == Control(dialog, IDOK); }))
        << "focus on " << FocusedControl(dialog);

    // Enter, pressed as a user would, reaches the dialog and dismisses it.
    KeyStroke(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    ExpectReadyAgain();
}

TEST_F(SetupWindow, MinimisingTheTaskbarEntryHidesTheWindowAndRestoringShowsIt)
{
    Start();
    Post(app_, WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(app_) && !IsWindowVisible(setup_); }));
    Post(app_, WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(app_) && IsWindowVisible(setup_); }));
}
