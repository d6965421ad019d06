// The keys of the setup window and its message dialog, pressed as a user presses them, with another
// program's window behind: Enter clicks only while no Ctrl, Shift or Alt is held, and the arrow keys
// never leave the focus where nothing shows it (a label, the panel, the message's text).
#include "other_program_fixture.h"

#include <string>
#include <vector>

struct Modifier {
    std::string name;
    WORD key;
};

struct NamedControl {
    std::string name;
    int id;
};

namespace {

const Modifier kModifiers[] = {{"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT}, {"Alt", VK_MENU}};

const NamedControl kSetupControls[] = {
    {"PathBox", kPathBox}, {"Browse", kBrowse}, {"Install", kInstall}, {"Quit", kQuit}};

} // namespace

class Keyboard : public BesideAnotherProgram {
protected:
    // Real keys are taken in the order they were typed. So once a click into the path box and a
    // letter typed at its end show there, every key before has been handled, and none of them
    // started anything: a dialog would have taken the click and the letter, and an ended program
    // answers nothing.
    void ExpectTheKeysStartedNothing(const std::string& pathText)
    {
        MouseClick(Item(kPathBox));
        KeyStroke(VK_END);
        TypeKeys("x");
        EXPECT_TRUE(WaitUntil([&] { return Text(Item(kPathBox)) == pathText + "x"; })) << Text(Item(kPathBox));
        EXPECT_EQ(program_->TopWindow(kDialogClass), nullptr);
        EXPECT_EQ(program_->TopWindow(kBoxClass), nullptr);
        EXPECT_FALSE(FolderExists(host_ / "plugins"));
    }
};

// Enter with a modifier on a control of the setup window.
struct ModifiedEnter {
    std::string name;
    int focus;
    WORD modifier;
};

class EnterWithAModifier : public Keyboard, public testing::WithParamInterface<ModifiedEnter> {};

TEST_P(EnterWithAModifier, DoesNothingInTheSetupWindow)
{
    // The right host: an install that the key started would run to its end.
    SetText(Item(kPathBox), HostExe());
    FocusOn(setup_, GetParam().focus);
    KeyChord(GetParam().modifier, VK_RETURN);
    ExpectTheKeysStartedNothing(HostExe());
}

namespace {

std::vector<ModifiedEnter> EveryControlWithEveryModifier()
{
    std::vector<ModifiedEnter> cases;
    for (const NamedControl& control : kSetupControls) {
        for (const Modifier& modifier : kModifiers)
            cases.push_back({modifier.name + "EnterOn" + control.name, control.id, modifier.key});
    }
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(SetupWindow, EnterWithAModifier, testing::ValuesIn(EveryControlWithEveryModifier()),
                         [](const testing::TestParamInfo<ModifiedEnter>& info) { return info.param.name; });

class EnterWithAModifierInTheMessage : public Keyboard, public testing::WithParamInterface<Modifier> {};

TEST_P(EnterWithAModifierInTheMessage, DoesNothingAndPlainEnterThenDismissesIt)
{
    ClickInstall(host_.Path());
    const HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    FocusOn(dialog, IDOK);
    KeyChord(GetParam().key, VK_RETURN);
    // Had the first Enter dismissed the message, this one would run Install again from the path
    // box, and the new message would take the keys that follow.
    KeyStroke(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(WaitUntil([&] { return FocusedControl(setup_) == Item(kPathBox); }));
    ExpectTheKeysStartedNothing(host_.Path());
}

INSTANTIATE_TEST_SUITE_P(SetupWindow, EnterWithAModifierInTheMessage, testing::ValuesIn(kModifiers),
                         [](const testing::TestParamInfo<Modifier>& info) { return info.param.name; });

// Plain Enter, typed as a user types it, still clicks the focused button.
TEST_F(Keyboard, PlainEnterOnInstallInstalls)
{
    SetText(Item(kPathBox), HostExe());
    FocusOn(setup_, kInstall);
    KeyStroke(VK_RETURN);
    ExpectSuccessThenExit();
}

TEST_F(Keyboard, PlainEnterOnQuitEndsTheProgram)
{
    FocusOn(setup_, kQuit);
    KeyStroke(VK_RETURN);
    EXPECT_EQ(program_->WaitForExit(), DWORD{0});
}

// Where the arrow keys start: a control of the setup window, or OK in the message dialog.
struct ArrowStart {
    std::string name;
    int id;
    bool inMessage;
};

class ArrowKeys : public Keyboard, public testing::WithParamInterface<ArrowStart> {};

TEST_P(ArrowKeys, NeverLeaveTheFocusOnALabelThePanelOrTheMessageText)
{
    HWND form = setup_;
    std::vector<HWND> focusable;
    for (const NamedControl& control : kSetupControls) focusable.push_back(Item(control.id));
    if (GetParam().inMessage) {
        ClickInstall(host_.Path());
        form = program_->WaitForWindow(kDialogClass, kTitle);
        focusable = {Control(form, IDOK)};
    }
    const struct {
        const char* name;
        WORD key;
    } arrows[] = {{"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN}};
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.name);
        FocusOn(form, GetParam().id);
        Press(Control(form, GetParam().id), arrow.key);
        Settle();
        const HWND focus = FocusedControl(form);
        EXPECT_NE(std::find(focusable.begin(), focusable.end(), focus), focusable.end())
            << "the focus went to control " << GetDlgCtrlID(focus);
    }
}

INSTANTIATE_TEST_SUITE_P(SetupWindow, ArrowKeys,
                         testing::Values(ArrowStart{"PathBox", kPathBox, false}, ArrowStart{"Browse", kBrowse, false},
                                         ArrowStart{"Install", kInstall, false}, ArrowStart{"Quit", kQuit, false},
                                         ArrowStart{"MessageOk", IDOK, true}),
                         [](const testing::TestParamInfo<ArrowStart>& info) { return info.param.name; });
