// The setup window as a user meets it: the real InstPlug.exe, started from a temporary setup folder
// with the plugin files beside it, installing into a temporary host folder.
#include "setup_window_fixture.h"

TEST_F(SetupWindow, ShowsItsControlsWithTheFocusInTheEmptyPathBox)
{
    Start();
    EXPECT_EQ(GetWindow(setup_, GW_OWNER), app_);

    struct Expected {
        int id;
        const char* className;
        const char* text; // nullptr: not checked
    };
    const Expected controls[] = {
        {kPathBox, "Edit", ""},
        {kBrowse, "Button", kBrowseCaption},
        {kInstall, "Button", kInstallCaption},
        {kQuit, "Button", kQuitCaption},
        {kLabel1, "Static", kLocationPrompt},
        {kLabel3, "Static", nullptr},
        {kLabel5, "Static", nullptr},
        {kPanel, "TPanel", nullptr},
    };
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.id);
        HWND control = Item(c.id);
        EXPECT_EQ(ClassName(control), c.className);
        if (c.text) {
            EXPECT_EQ(Text(control), c.text);
        }
        EXPECT_TRUE(IsWindowVisible(control));
    }
    // The disclaimer and the copyright notice: their wording is not the window's business.
    EXPECT_NE(Text(Item(kLabel3)), "");
    EXPECT_NE(Text(Item(kLabel5)), "");
    EXPECT_EQ(GetWindowLongA(Item(kInstall), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(FocusedControl(setup_), Item(kPathBox));
}

TEST_F(SetupWindow, TabVisitsBrowseInstallAndQuitInThatOrder)
{
    Start();
    EXPECT_TRUE(TabReaches(setup_, Item(kBrowse)));
    EXPECT_TRUE(TabReaches(setup_, Item(kInstall)));
    EXPECT_TRUE(TabReaches(setup_, Item(kQuit)));
}

TEST_F(SetupWindow, HasItsClientSizeAndStandsInTheScreenCentre)
{
    Start();
    RECT client{};
    ASSERT_TRUE(GetClientRect(setup_, &client));
    EXPECT_EQ(Width(client), 515);
    EXPECT_EQ(Height(client), 146);
    ExpectCentredOnScreen(setup_);

    const RECT panel = RectIn(Item(kPanel), setup_);
    EXPECT_EQ(panel.left, 9);
    EXPECT_EQ(panel.top, 9);
    EXPECT_EQ(Width(panel), 497);
    EXPECT_EQ(Height(panel), 102);

    // The application window: the taskbar entry, of no size, at the screen centre.
    RECT app{};
    ASSERT_TRUE(GetWindowRect(app_, &app));
    EXPECT_EQ(Width(app), 0);
    EXPECT_EQ(Height(app), 0);
    ExpectCentredOnScreen(app_);
}

TEST_F(SetupWindow, OnlyInstallAndQuitHaveTooltipsAndHoveringShowsThem)
{
    Start();
    const std::vector<HWND> tooltips = program_->TopWindows("tooltips_class32", {}, false);
    LRESULT tools = 0;
    for (HWND tooltip : tooltips) tools += Send(tooltip, TTM_GETTOOLCOUNT);
    EXPECT_EQ(tools, 2);

    const struct {
        int id;
        std::string text;
    } tips[] = {{kInstall, kInstallHint}, {kQuit, kQuitHint}};
    for (const auto& tip : tips) {
        SCOPED_TRACE(tip.text);
        Hover(Item(tip.id));
        EXPECT_TRUE(WaitUntil([&] {
            return std::any_of(tooltips.begin(), tooltips.end(),
                               [&](HWND tooltip) { return IsWindowVisible(tooltip) && Text(tooltip) == tip.text; });
        }));
    }
}

TEST_F(SetupWindow, EscInThePathBoxDoesNothing)
{
    Start();
    HWND pathBox = Item(kPathBox);
    SetText(pathBox, HostExe());
    Press(pathBox, VK_ESCAPE);
    // Posted input is handled in order, and the second Tab is posted only once the first has taken
    // effect: by then whatever Esc may have posted in turn has been handled too.
    ASSERT_TRUE(TabReaches(setup_, Item(kBrowse))) << "Esc closed the window or took its keys";
    ASSERT_TRUE(TabReaches(setup_, Item(kInstall))) << "Esc closed the window or took its keys";

    EXPECT_TRUE(program_->Running());
    EXPECT_TRUE(IsWindowVisible(setup_));
    EXPECT_TRUE(IsWindowEnabled(setup_));
    EXPECT_EQ(program_->TopWindow(kDialogClass, kTitle), nullptr);
    EXPECT_EQ(program_->TopWindow(kBoxClass), nullptr);
    EXPECT_EQ(Text(pathBox), HostExe());
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
}

TEST_F(SetupWindow, MessageDialogIsCentredOwnedByTheApplicationAndDisablesTheWindow)
{
    Start();
    ClickInstall(host_.Path());
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), app_);
    ExpectCentredOnScreen(dialog);
    EXPECT_EQ(Text(Control(dialog, kMessageText)), kWrongLocation);
    EXPECT_EQ(Text(Control(dialog, IDOK)), "OK");
    EXPECT_FALSE(IsWindowEnabled(setup_));
    Dismiss(dialog);
}

// How a user may start the install; each must install exactly as a click does.
struct StartWay {
    const char* name;
    void (*start)(HWND setup, const std::string& hostExe);
};

namespace {

// Fills in the path, tabs from the path box over Browse... to Install and presses the key there.
void PressOnInstallAfterTabbing(HWND setup, const std::string& hostExe, WORD key)
{
    SetText(Control(setup, kPathBox), hostExe);
    ASSERT_TRUE(TabReaches(setup, Control(setup, kBrowse)));
    ASSERT_TRUE(TabReaches(setup, Control(setup, kInstall)));
    Press(Control(setup, kInstall), key);
}

} // namespace

class InstallStartedBy : public SetupWindow, public testing::WithParamInterface<StartWay> {};

TEST_P(InstallStartedBy, InstallsThePluginAndEndsWithStatusZeroAfterOk)
{
    Start();
    GetParam().start(setup_, HostExe());
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(dialog, kMessageText)), kInstalled);
    EXPECT_FALSE(IsWindowEnabled(setup_));
    Click(Control(dialog, IDOK));
    EXPECT_EQ(program_->WaitForExit(), 0u);
    ExpectInstalled();
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, InstallStartedBy,
    testing::Values(
        StartWay{"ClickOnInstall",
                 [](HWND setup, const std::string& hostExe) {
                     SetText(Control(setup, kPathBox), hostExe);
                     Click(Control(setup, kInstall));
                 }},
        StartWay{"EnterAfterTypingThePath",
                 [](HWND setup, const std::string& hostExe) {
                     Type(Control(setup, kPathBox), hostExe);
                     Press(Control(setup, kPathBox), VK_RETURN);
                 }},
        StartWay{"EnterOnInstall",
                 [](HWND setup, const std::string& hostExe) { PressOnInstallAfterTabbing(setup, hostExe, VK_RETURN); }},
        StartWay{"SpaceOnInstall",
                 [](HWND setup, const std::string& hostExe) { PressOnInstallAfterTabbing(setup, hostExe, VK_SPACE); }}),
    [](const testing::TestParamInfo<StartWay>& info) { return info.param.name; });

// How a user may dismiss the message dialog.
struct DismissWay {
    const char* name;
    void (*dismiss)(HWND dialog);
};

class WrongPathMessageDismissedBy : public SetupWindow, public testing::WithParamInterface<DismissWay> {};

// The focus is on Browse... when Install's command comes, as an accelerator would give it: the
// window would give the focus back to Browse..., the command moves it into the path box.
TEST_P(WrongPathMessageDismissedBy, LeavesTheWindowOpenWithTheFocusInThePathBox)
{
    Start();
    SetText(Item(kPathBox), host_.Path());
    ASSERT_TRUE(TabReaches(setup_, Item(kBrowse)));
    Post(setup_, WM_COMMAND, MAKEWPARAM(kInstall, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kInstall)));
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(dialog, kMessageText)), kWrongLocation);
    GetParam().dismiss(dialog);

    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(WaitUntil([&] { return FocusedControl(setup_) == Item(kPathBox); }));
    ExpectReadyAgain();
    EXPECT_EQ(Text(Item(kPathBox)), host_.Path());
    // The rejected path is selected whole, so that what the user types replaces it.
    EXPECT_EQ(Send(Item(kPathBox), EM_GETSEL), MAKELRESULT(0, host_.Path().size()));
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, WrongPathMessageDismissedBy,
    testing::Values(DismissWay{"Enter", [](HWND dialog) { Press(FocusIn(dialog), VK_RETURN); }},
                    DismissWay{"Esc", [](HWND dialog) { Press(FocusIn(dialog), VK_ESCAPE); }},
                    DismissWay{"OkButton", [](HWND dialog) { Click(Control(dialog, IDOK)); }},
                    DismissWay{"CloseBox", [](HWND dialog) { Post(dialog, WM_SYSCOMMAND, SC_CLOSE); }}),
    [](const testing::TestParamInfo<DismissWay>& info) { return info.param.name; });

// How a user or the system may end the program without installing.
struct CloseWay {
    const char* name;
    void (*close)(HWND app, HWND setup);
};

class ClosedBy : public SetupWindow, public testing::WithParamInterface<CloseWay> {};

TEST_P(ClosedBy, EndsWithStatusZeroAndInstallsNothing)
{
    Start();
    SetText(Item(kPathBox), HostExe());
    GetParam().close(app_, setup_);
    EXPECT_EQ(program_->WaitForExit(), 0u);
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
    EXPECT_FALSE(FileExists(host_ / kRegisterFile));
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, ClosedBy,
    testing::Values(
        CloseWay{"QuitButton", [](HWND, HWND setup) { Click(Control(setup, kQuit)); }},
        CloseWay{"CloseMessageToTheWindow", [](HWND, HWND setup) { Post(setup, WM_CLOSE); }},
        CloseWay{"AltF4", [](HWND, HWND setup) { PressWithAlt(FocusedControl(setup), VK_F4); }},
        CloseWay{"CloseMessageToTheApplication", [](HWND app, HWND) { Post(app, WM_CLOSE); }},
        CloseWay{"CloseCommandToTheApplication", [](HWND app, HWND) { Post(app, WM_SYSCOMMAND, SC_CLOSE); }}),
    [](const testing::TestParamInfo<CloseWay>& info) { return info.param.name; });

// Something in the host folder that makes the install fail with an error, and the error box's text
// for a given host folder: the error message with a period appended, as it does not end in one.
struct Obstacle {
    const char* name;
    const char* path;
    bool isFolder;
    std::string (*text)(const std::string& hostFolder);
};

class InstallBlockedBy : public SetupWindow, public testing::WithParamInterface<Obstacle> {};

TEST_P(InstallBlockedBy, ShowsTheErrorBoxAndThenRunsOn)
{
    const Obstacle& obstacle = GetParam();
    const std::string obstaclePath = host_ / obstacle.path;
    obstacle.isFolder ? MakeFolder(obstaclePath) : WriteFileBytes(obstaclePath, "");
    Start();
    ClickInstall(HostExe());

    HWND box = program_->WaitForWindow(kBoxClass, kTitle);
    EXPECT_EQ(Text(Control(box, kBoxText)), obstacle.text(host_.Path()));
    EXPECT_FALSE(IsWindowEnabled(setup_));
    Dismiss(box);
    ExpectReadyAgain();

    // With the obstacle gone, the same window installs.
    RemoveTree(obstaclePath);
    Click(Item(kInstall));
    Dismiss(program_->WaitForWindow(kDialogClass, kTitle));
    EXPECT_EQ(program_->WaitForExit(), 0u);
    ExpectInstalled();
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, InstallBlockedBy,
    testing::Values(Obstacle{"FileNamedPlugins", "plugins", false,
                             [](const std::string&) { return std::string("I/O error 183."); }},
                    Obstacle{"FolderNamedPluginsIni", kRegisterFile, true,
                             [](const std::string& host) { return UnableToWriteMessage(host + kRegisterFile) + "."; }}),
    [](const testing::TestParamInfo<Obstacle>& info) { return info.param.name; });

TEST_F(SetupWindow, CopyFailureNamesBothPathsWithAnAmpersandShownAsItself)
{
    const std::string setupFolder = setupFolder_ / "R&D kit\\";
    MakeFolder(setupFolder);
    Start(setupFolder, {kPluginFiles[0]});
    ClickInstall(HostExe());

    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    HWND text = Control(dialog, kMessageText);
    EXPECT_EQ(Text(text), CouldNotCopyMessage(setupFolder + kPluginFiles[1], host_ / "plugins\\" + kPluginFiles[1]));
    // Without it the static control would hide the '&' and underline the next letter.
    EXPECT_TRUE(GetWindowLongA(text, GWL_STYLE) & SS_NOPREFIX);
    EXPECT_FALSE(IsWindowEnabled(setup_));
    Dismiss(dialog);
    ExpectReadyAgain();
    EXPECT_FALSE(FileExists(host_ / kRegisterFile));
}

// A message wraps at its blanks into lines no wider than half the screen, with OK centred under
// it. The copy failure names folders with blanks here, so every word of it is far narrower than that.
TEST_F(SetupWindow, ALongMessageWrapsAtItsBlanksWithinHalfTheScreenAboveACentredOk)
{
    std::string setupFolder = setupFolder_.Path();
    for (int i = 0; i < 12; ++i) setupFolder += "many words ";
    setupFolder += "end\\";
    MakeFolder(setupFolder);
    const std::string hostFolder = host_ / "the host\\";
    MakeFolder(hostFolder);
    WriteFileBytes(hostFolder + "zorvella.exe", "MZ stand-in for the host program");
    Start(setupFolder, {kPluginFiles[0]});

    // The wrong-location message takes one line: its height is the height of a line.
    ClickInstall(host_.Path());
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    const int lineHeight = Height(RectIn(Control(dialog, kMessageText), dialog));
    Dismiss(dialog);

    ClickInstall(hostFolder + "zorvella.exe");
    dialog = program_->WaitForWindow(kDialogClass, kTitle);
    const RECT text = RectIn(Control(dialog, kMessageText), dialog);
    const int half = GetSystemMetrics(SM_CXSCREEN) / 2;
    EXPECT_LE(Width(text), half);
    // A line of the short words ends within a word or two of the limit.
    EXPECT_GE(Width(text), half - 100);
    EXPECT_GE(Height(text), 3 * lineHeight) << "line height " << lineHeight;
    RECT client{};
    ASSERT_TRUE(GetClientRect(dialog, &client));
    const RECT ok = RectIn(Control(dialog, IDOK), dialog);
    EXPECT_NEAR(ok.left + ok.right, client.right, 1) << "OK from " << ok.left << " to " << ok.right;
    Dismiss(dialog);
}

// A tooltip shows once the pointer has rested 500 ms, goes after 2500 ms, and moving onto the other
// button shows its tooltip after 50 ms.
TEST_F(SetupWindow, TooltipsKeepTheirTimes)
{
    Start();
    int tooltipsWithTools = 0;
    for (HWND tooltip : program_->TopWindows("tooltips_class32", {}, false)) {
        if (Send(tooltip, TTM_GETTOOLCOUNT) == 0) continue;
        ++tooltipsWithTools;
        EXPECT_EQ(Send(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL), 500);
        EXPECT_EQ(Send(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP), 2500);
        EXPECT_EQ(Send(tooltip, TTM_GETDELAYTIME, TTDT_RESHOW), 50);
    }
    EXPECT_GT(tooltipsWithTools, 0);
}
