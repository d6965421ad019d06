// The default-button frame of the setup window, as a user sees it move: exactly one push button
// carries it at any time, the focused button or, while the focus is elsewhere, Install.
#include "browse_fixture.h"

namespace {

const int kPushButtons[] = {kBrowse, kInstall, kQuit};

} // namespace

class DefaultButton : public Browse {
protected:
    // The IDs of the push buttons that show the frame now.
    std::vector<int> Framed() const
    {
        std::vector<int> framed;
        for (const int id : kPushButtons) {
            if ((GetWindowLongA(Item(id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) framed.push_back(id);
        }
        return framed;
    }

    // Waits for the focus to reach the control and the frame to settle on the focused button, or
    // on Install when the focus is not on a button.
    void ExpectFocusAndFrame(int focusId)
    {
        const bool onButton =
            std::find(std::begin(kPushButtons), std::end(kPushButtons), focusId) != std::end(kPushButtons);
        const std::vector<int> expected{onButton ? focusId : kInstall};
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(setup_) == Item(focusId) && Framed() == expected; }))
            << "focus on " << GetDlgCtrlID(FocusedControl(setup_)) << ", framed: " << Describe(Framed());
    }

    static std::string Describe(const std::vector<int>& ids)
    {
        std::string text;
        for (const int id : ids) text += std::to_string(id) + " ";
        return text.empty() ? "none" : text;
    }
};

TEST_F(DefaultButton, TheWindowNamesInstallAsItsDefaultButton)
{
    Start();
    EXPECT_EQ(Send(setup_, DM_GETDEFID), MAKELRESULT(kInstall, DC_HASDEFID));
}

TEST_F(DefaultButton, FollowsTheFocusRoundTheWindowBothWays)
{
    Start();
    ExpectFocusAndFrame(kPathBox);
    for (const int id : {kBrowse, kInstall, kQuit, kPathBox}) {
        KeyStroke(VK_TAB);
        ExpectFocusAndFrame(id);
    }
    for (const int id : {kQuit, kInstall, kBrowse, kPathBox}) {
        KeyStroke(VK_TAB, true);
        ExpectFocusAndFrame(id);
    }
}

TEST_F(DefaultButton, FollowsAMouseClickIntoThePathBox)
{
    Start();
    KeyStroke(VK_TAB, true);
    ExpectFocusAndFrame(kQuit);
    MouseClick(Item(kPathBox));
    ExpectFocusAndFrame(kPathBox);
}

TEST_F(DefaultButton, ReturnsToBrowseAfterACancelledBrowseAndToThePathBoxAfterTheMessageDialog)
{
    Start();
    KeyStroke(VK_TAB);
    ExpectFocusAndFrame(kBrowse);
    KeyStroke(VK_RETURN);
    Cancel(program_->WaitForWindow(kBoxClass, kOpenDialogTitle));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(kBrowse)); }));
    // Browse... had the focus before it was greyed and gets it back, with the frame.
    ExpectFocusAndFrame(kBrowse);

    // Enter in the path box runs the framed Install; the message dialog frames its OK.
    MouseClick(Item(kPathBox));
    ExpectFocusAndFrame(kPathBox);
    TypeKeys("x.exe");
    KeyStroke(VK_RETURN);
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(dialog, kMessageText)), kWrongLocation);
    EXPECT_EQ(GetWindowLongA(Control(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    Dismiss(dialog);
    ExpectReadyAgain();
    ExpectFocusAndFrame(kPathBox);
}
