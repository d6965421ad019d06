// The setup window as a user meets it: the real InstPlug.exe, started from a temporary setup folder
// with the plugin files beside it, installing into a temporary host folder.
#include "driver.h"

#include "support/profile.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace e2e;

namespace {

// Wine shows the Linux root as drive Z:.
std::string WinePath(std::string unixPath)
{
    std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
    return "Z:" + unixPath;
}

const std::string kProgramExe = WinePath(INSTPLUG_EXE);
const std::string kPayloadFolder = WinePath(PAYLOAD_DIR) + "\\";
const std::vector<std::string> kPluginFiles = {"Kelvarix.exe", "Dunmerrow.html"};

// The classes and captions by which the tests know the program's windows.
const std::string kSetupClass = "TMainForm";
const std::string kSetupCaption = "Zorvella GIF export Plugin Setup";
const std::string kDialogClass = "TMessageForm";
const std::string kBoxClass = "#32770";
// The application title: the caption of the application window and of every dialog.
const std::string kTitle = "Zorvella GIF plugin setup";
const std::string kInstalled = "The plugin has been installed!";
const std::string kWrongLocation = "Please select the correct location of the Zorvella animation software!";

// Control IDs of the setup window, of the message dialog's text and of the message box's text.
enum : int { kPanel = 100, kPathBox, kBrowse, kInstall, kQuit, kLabel1, kLabel3, kLabel5 };
constexpr int kMessageText = 200;
constexpr int kBoxText = 0xFFFF;

void CopyInto(const std::string& source, const std::string& target)
{
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + source + " to " + target);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void ExpectCentredOnScreen(HWND window)
{
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - Width(outer)) / 2);
    EXPECT_EQ(outer.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - Height(outer)) / 2));
}

// Presses Tab where the focus is and says whether the focus then reaches the expected control.
bool TabReaches(HWND setup, HWND expected)
{
    Press(FocusedControl(setup), VK_TAB);
    return WaitUntil([&] { return FocusedControl(setup) == expected; });
}

// The focused control inside the dialog, once the dialog has taken the focus; nullptr if never.
HWND FocusIn(HWND dialog)
{
    HWND focus = nullptr;
    WaitUntil([&] {
        focus = FocusedControl(dialog);
        return focus && (focus == dialog || IsChild(dialog, focus));
    });
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : nullptr;
}

} // namespace

// Names a table row in test output and in the test names CTest discovers (found by argument-
// dependent lookup, so beside the row types in the global namespace).
template <typename Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class SetupWindow : public testing::Test {
protected:
    // Puts InstPlug.exe and the given plugin files into the folder, starts it from there and waits
    // until the setup window is up and holds the focus.
    void Start(const std::string& folder, const std::vector<std::string>& pluginFiles = kPluginFiles)
    {
        CopyInto(kProgramExe, folder + "InstPlug.exe");
        for (const std::string& name : pluginFiles) CopyInto(kPayloadFolder + name, folder + name);
        WriteFileBytes(HostExe(), "MZ stand-in for the host program");
        program_.emplace(folder + "InstPlug.exe");
        setup_ = program_->WaitForWindow(kSetupClass, kSetupCaption);
        app_ = program_->WaitForWindow("TApplication", kTitle, false);
        if (!WaitUntil([&] { return FocusedControl(setup_) != nullptr; }))
            throw std::runtime_error("the setup window never took the focus");
    }
    void Start() { Start(setupFolder_.Path()); }

    HWND Item(int id) const { return Control(setup_, id); }
    std::string HostExe() const { return host_ / "zorvella.exe"; }

    void ClickInstall(const std::string& hostPath)
    {
        SetText(Item(kPathBox), hostPath);
        Click(Item(kInstall));
    }

    // Clicks OK in the dialog and waits for the dialog to go.
    static void Dismiss(HWND dialog)
    {
        Click(Control(dialog, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    }

    // After a failed install: the program runs on, ready for another try.
    void ExpectReadyAgain() const
    {
        EXPECT_TRUE(program_->Running());
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(setup_) && IsWindowEnabled(Item(kInstall)); }));
    }

    void ExpectInstalled() const
    {
        for (const std::string& name : kPluginFiles)
            EXPECT_TRUE(ReadFileBytes(host_ / ("plugins\\" + name)) == ReadFileBytes(kPayloadFolder + name)) << name;
        const std::string ini = host_ / "plugins.ini";
        EXPECT_EQ(ProfileValue(ini, "plugins", "plugin1_name"), "Sarnovel export");
        EXPECT_EQ(ProfileValue(ini, "plugins", "plugin1_exe"), host_ / "plugins\\Kelvarix.exe");
        EXPECT_EQ(ProfileValue(ini, "plugins", "plugin1_type"), "export");
    }

    TempFolder setupFolder_;
    TempFolder host_;
    // Declared after the folders, so the program has ended before they are removed.
    std::optional<Program> program_;
    HWND app_ = nullptr;
    HWND setup_ = nullptr;
};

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
        {kBrowse, "Button", "Browse..."},
        {kInstall, "Button", "Install"},
        {kQuit, "Button", "Quit"},
        {kLabel1, "Static", "Please select the location of your Zorvella software"},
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
    } tips[] = {{kInstall, "Install the plugin"}, {kQuit, "Quit installation"}};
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
                 [](HWND setup, const std::string& hostExe) {
                     SetText(Control(setup, kPathBox), hostExe);
                     ASSERT_TRUE(TabReaches(setup, Control(setup, kBrowse)));
                     ASSERT_TRUE(TabReaches(setup, Control(setup, kInstall)));
                     Press(Control(setup, kInstall), VK_RETURN);
                 }},
        StartWay{"SpaceOnInstall",
                 [](HWND setup, const std::string& hostExe) {
                     SetText(Control(setup, kPathBox), hostExe);
                     ASSERT_TRUE(TabReaches(setup, Control(setup, kBrowse)));
                     ASSERT_TRUE(TabReaches(setup, Control(setup, kInstall)));
                     Press(Control(setup, kInstall), VK_SPACE);
                 }}),
    [](const testing::TestParamInfo<StartWay>& info) { return info.param.name; });

// How a user may dismiss the message dialog.
struct DismissWay {
    const char* name;
    void (*dismiss)(HWND dialog);
};

class WrongPathMessageDismissedBy : public SetupWindow, public testing::WithParamInterface<DismissWay> {};

TEST_P(WrongPathMessageDismissedBy, LeavesTheWindowOpenWithTheFocusInThePathBox)
{
    Start();
    ClickInstall(host_.Path());
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(dialog, kMessageText)), kWrongLocation);
    GetParam().dismiss(dialog);

    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(WaitUntil([&] { return FocusedControl(setup_) == Item(kPathBox); }));
    ExpectReadyAgain();
    EXPECT_EQ(Text(Item(kPathBox)), host_.Path());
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
    EXPECT_FALSE(FileExists(host_ / "plugins.ini"));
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
                    Obstacle{"FolderNamedPluginsIni", "plugins.ini", true,
                             [](const std::string& host) { return "Unable to write to " + host + "plugins.ini."; }}),
    [](const testing::TestParamInfo<Obstacle>& info) { return info.param.name; });

TEST_F(SetupWindow, CopyFailureNamesBothPathsWithAnAmpersandShownAsItself)
{
    const std::string setupFolder = setupFolder_ / "R&D kit\\";
    MakeFolder(setupFolder);
    Start(setupFolder, {"Kelvarix.exe"});
    ClickInstall(HostExe());

    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    HWND text = Control(dialog, kMessageText);
    EXPECT_EQ(Text(text), "Could not copy file: " + setupFolder + "Dunmerrow.html->" + host_.Path() +
                              "plugins\\Dunmerrow.html");
    // Without it the static control would hide the '&' and underline the next letter.
    EXPECT_TRUE(GetWindowLongA(text, GWL_STYLE) & SS_NOPREFIX);
    EXPECT_FALSE(IsWindowEnabled(setup_));
    Dismiss(dialog);
    ExpectReadyAgain();
    EXPECT_FALSE(FileExists(host_ / "plugins.ini"));
}
