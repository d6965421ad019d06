#include "ui/task_windows.h"

#include <gtest/gtest.h>

using ui::DisabledTaskWindows;
using ui::EnabledOwnedWindow;

namespace {

// A top-level window of the test's thread, destroyed with the object.
class TopLevelWindow {
public:
    TopLevelWindow(bool visible, bool enabled, HWND owner = nullptr)
        : handle_(CreateWindowExA(0, "Static", "", WS_POPUP | (visible ? WS_VISIBLE : 0) | (enabled ? 0 : WS_DISABLED),
                                  0, 0, 40, 40, owner, nullptr, GetModuleHandleA(nullptr), nullptr))
    {
    }
    ~TopLevelWindow() { DestroyWindow(handle_); }
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;

    HWND Handle() const noexcept { return handle_; }
    bool Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

private:
    HWND handle_;
};

} // namespace

TEST(DisabledTaskWindows, DisablesOnlyTheOtherVisibleEnabledWindowsAndEnablesJustThoseAgain)
{
    TopLevelWindow modal(true, true);
    TopLevelWindow visible(true, true);
    TopLevelWindow secondVisible(true, true);
    TopLevelWindow hidden(false, true);
    TopLevelWindow alreadyDisabled(true, false);
    ASSERT_TRUE(modal.Handle() && visible.Handle() && secondVisible.Handle() && hidden.Handle() &&
                alreadyDisabled.Handle());
    {
        const DisabledTaskWindows disabled(modal.Handle());
        EXPECT_TRUE(modal.Enabled());
        EXPECT_FALSE(visible.Enabled());
        EXPECT_FALSE(secondVisible.Enabled());
        EXPECT_TRUE(hidden.Enabled());
        EXPECT_FALSE(alreadyDisabled.Enabled());
    }
    EXPECT_TRUE(modal.Enabled());
    EXPECT_TRUE(visible.Enabled());
    EXPECT_TRUE(secondVisible.Enabled());
    EXPECT_TRUE(hidden.Enabled());
    EXPECT_FALSE(alreadyDisabled.Enabled()) << "a window disabled by someone else stays disabled";
}

TEST(EnabledOwnedWindow, IsTheOwnedWindowTheUserCanWorkInWhileTheOthersAreHiddenOrDisabled)
{
    TopLevelWindow owner(true, true);
    TopLevelWindow notOwned(true, true);
    TopLevelWindow hidden(false, true, owner.Handle());
    TopLevelWindow disabled(true, false, owner.Handle());
    TopLevelWindow modal(true, true, owner.Handle());
    TopLevelWindow disabledAbove(true, false, owner.Handle());
    ASSERT_TRUE(owner.Handle() && notOwned.Handle() && hidden.Handle() && disabled.Handle() && modal.Handle() &&
                disabledAbove.Handle());
    EXPECT_EQ(EnabledOwnedWindow(owner.Handle()), modal.Handle());
    EnableWindow(modal.Handle(), FALSE);
    EXPECT_EQ(EnabledOwnedWindow(owner.Handle()), nullptr);
}
