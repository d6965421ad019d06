// The setup window stays in front of another program's window: a dialog that closes hands the
// activation back to the setup window, and while a dialog is up, bringing the setup window back
// brings the dialog with it. Each test has another process's plain window open behind the setup
// window, as on a real desktop: on an empty one Windows would have no other window to activate.
#include "other_program_fixture.h"

#include <functional>

namespace {

// True when the first window lies above the second in the z-order of top-level windows.
bool Above(HWND upper, HWND lower)
{
    for (HWND below = GetWindow(upper, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
        if (below == lower) return true;
    }
    return false;
}

} // namespace

class FrontWindow : public BesideAnotherProgram {
protected:
    // Tabs from the path box to the control, so the focus is known before a dialog comes up.
    void FocusByTab(int id)
    {
        for (const int next : {kBrowse, kInstall, kQuit}) {
            ASSERT_TRUE(TabReaches(setup_, Item(next)));
            if (next == id) return;
        }
    }

    // The setup window is the foreground window again, with the focus on the control.
    void ExpectInFrontWithFocusOn(int id) const
    {
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == setup_ && FocusedControl(setup_) == Item(id); }))
            << "foreground " << GetForegroundWindow() << " (setup " << setup_ << ", other " << otherWindow_
            << "), focus on control " << GetDlgCtrlID(FocusedControl(setup_));
    }

    // Once the dialog has come to the front, the user clicks the other program's window, then
    // brings the setup window back.
    void ActivateOtherThenSetup(HWND dialog) const
    {
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
        // Now and then the foreground was seen to go back to the just-shown dialog (Wine's late
        // focus event of its showing, it seems): the click is repeated until it holds.
        ASSERT_TRUE(WaitUntil([&] {
            return SetForegroundWindow(otherWindow_) && GetForegroundWindow() == otherWindow_;
        }));
        SetForegroundWindow(setup_);
        Send(setup_, WM_NULL);
    }

    // The dialog holds the foreground above the setup window, and Enter, typed as a user types it,
    // reaches it and closes it.
    void ExpectDialogInFrontAndAnswering(HWND dialog) const
    {
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog && Above(dialog, setup_); }))
            << "foreground " << GetForegroundWindow() << " (dialog " << dialog << ", setup " << setup_ << ")";
        EXPECT_FALSE(IsWindowEnabled(setup_));
        KeyStroke(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    }
};

TEST_F(FrontWindow, AfterOkOnTheMessage)
{
    ClickInstall(host_.Path());
    Dismiss(program_->WaitForWindow(kDialogClass, kTitle));
    // The install command puts the focus into the path box for the correction.
    ExpectInFrontWithFocusOn(kPathBox);
}

TEST_F(FrontWindow, AfterOkOnAnErrorBox)
{
    WriteFileBytes(host_ / "plugins", "");
    SetText(Item(kPathBox), HostExe());
    // The focus goes round to Quit by key and back into the path box by a click.
    FocusByTab(kQuit);
    MouseClick(Item(kPathBox));
    ASSERT_TRUE(WaitUntil([&] { return FocusedControl(setup_) == Item(kPathBox); }));
    // Install's command, as an accelerator would give it, leaves the focus where it is.
    Post(setup_, WM_COMMAND, MAKEWPARAM(kInstall, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kInstall)));
    Dismiss(program_->WaitForWindow(kBoxClass, kTitle));
    ExpectInFrontWithFocusOn(kPathBox);
}

TEST_F(FrontWindow, AfterACancelledAndAConfirmedBrowse)
{
    FocusByTab(kBrowse);
    KeyStroke(VK_SPACE);
    Cancel(program_->WaitForWindow(kBoxClass, kOpenDialogTitle));
    ExpectInFrontWithFocusOn(kBrowse);

    KeyStroke(VK_SPACE);
    const HWND dialog = program_->WaitForWindow(kBoxClass, kOpenDialogTitle);
    Choose(dialog, HostExe());
    ExpectPathBoxAfterDialog(dialog, HostExe());
    ExpectInFrontWithFocusOn(kBrowse);
}

TEST_F(FrontWindow, AfterOkOnTheSuccessMessageTheProgramHasEnded)
{
    SetText(Item(kPathBox), HostExe());
    Click(Item(kInstall));
    ExpectSuccessThenExit();
    EXPECT_FALSE(program_->Running());
}

TEST_F(FrontWindow, TheMessageStaysInFrontWhenTheSetupWindowIsBroughtBack)
{
    ClickInstall(host_.Path());
    const HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    ActivateOtherThenSetup(dialog);
    ExpectDialogInFrontAndAnswering(dialog);
    ExpectReadyAgain();
    ExpectInFrontWithFocusOn(kPathBox);
}

TEST_F(FrontWindow, TheFileDialogStaysInFrontWhenTheSetupWindowIsBroughtBack)
{
    const HWND dialog = OpenDialog();
    SetText(FileNameField(dialog), HostExe());
    ActivateOtherThenSetup(dialog);
    ExpectDialogInFrontAndAnswering(dialog);
    ExpectPathBoxAfterDialog(dialog, HostExe());
    ExpectInFrontWithFocusOn(kBrowse);
}

// The setup window, disabled under the error box, is brought back: the box comes with it, and once
// it is dismissed the focus is back on the control that had it, which the window kept meanwhile.
TEST_F(FrontWindow, TheErrorBoxStaysInFrontAndTheFocusComesBackWhereItWas)
{
    WriteFileBytes(host_ / "plugins", "");
    SetText(Item(kPathBox), HostExe());
    FocusByTab(kQuit);
    // Install's command, as an accelerator would give it, leaves the focus on Quit.
    Post(setup_, WM_COMMAND, MAKEWPARAM(kInstall, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kInstall)));
    const HWND box = program_->WaitForWindow(kBoxClass, kTitle);
    ActivateOtherThenSetup(box);
    ExpectDialogInFrontAndAnswering(box);
    ExpectInFrontWithFocusOn(kQuit);
}
