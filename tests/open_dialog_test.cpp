#include "ui/open_dialog.h"
#include "ui/task_windows.h"

#include "support/profile.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <vector>

namespace {

constexpr char kTitle[] = "Pick the test file";

// What the user does in the dialog, step by step, from inside the dialog's own message loop: each
// step waits until its condition holds, then acts. A thread timer reaches every loop of the thread,
// the dialog's and its warning box's alike.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

std::vector<Step> script;
std::size_t nextStep = 0;

void CALLBACK RunScript(HWND, UINT, UINT_PTR, DWORD)
{
    if (nextStep < script.size() && script[nextStep].ready()) script[nextStep++].act();
}

bool ExecuteScripted(TOpenDialog& dialog, std::vector<Step> steps)
{
    script = std::move(steps);
    nextStep = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, RunScript);
    const bool confirmed = dialog.Execute();
    KillTimer(nullptr, timer);
    EXPECT_EQ(nextStep, script.size()) << "the dialog ended before the script did";
    return confirmed;
}

// The visible dialog windows (class #32770) of this thread with that caption (any when empty).
std::vector<HWND> Dialogs(const std::string& caption = {})
{
    std::vector<HWND> found;
    for (HWND window : ui::ThreadWindows()) {
        char className[16]{};
        char text[64]{};
        GetClassNameA(window, className, sizeof className);
        GetWindowTextA(window, text, sizeof text);
        if (std::string(className) == "#32770" && IsWindowVisible(window) && (caption.empty() || caption == text))
            found.push_back(window);
    }
    return found;
}

HWND FileDialog()
{
    const std::vector<HWND> found = Dialogs(kTitle);
    return found.empty() ? nullptr : found.front();
}

// The file-name field: an edit box inside the dialog's combo box.
HWND FileNameField(HWND dialog)
{
    const HWND combo = GetDlgItem(dialog, cmb13);
    HWND edit = FindWindowExA(FindWindowExA(combo, nullptr, "ComboBox", nullptr), nullptr, "Edit", nullptr);
    return edit ? edit : combo;
}

Step WhenDialogUp(std::function<void(HWND)> act)
{
    return {[] { return FileDialog() != nullptr; }, [act] { act(FileDialog()); }};
}

void Press(HWND dialog, int button)
{
    PostMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

void Prepare(TOpenDialog& dialog, unsigned options)
{
    dialog.Title = kTitle;
    dialog.Filter = "Text files (*.txt)|*.txt|All files|*.*";
    dialog.Options = options;
}

} // namespace

TEST(OpenDialog, TheReadOnlyOptionsShowInTheDialog)
{
    const struct {
        unsigned options;
        bool boxShown;
        bool boxChecked;
    } cases[] = {
        {0, true, false},
        {ofReadOnly, true, true},
        {ofHideReadOnly, false, false},
        {ofReadOnly | ofHideReadOnly, false, true},
    };
    for (const auto& c : cases) {
        TOpenDialog dialog;
        Prepare(dialog, c.options);
        bool shown = false;
        bool checked = false;
        EXPECT_FALSE(ExecuteScripted(dialog, {WhenDialogUp([&](HWND window) {
                                         const HWND box = GetDlgItem(window, chx1);
                                         shown = box && IsWindowVisible(box);
                                         checked = box && IsDlgButtonChecked(window, chx1) == BST_CHECKED;
                                         Press(window, IDCANCEL);
                                     })}));
        EXPECT_EQ(shown, c.boxShown) << "options " << c.options;
        if (c.boxShown) {
            EXPECT_EQ(checked, c.boxChecked) << "options " << c.options;
        }
    }
}

TEST(OpenDialog, CancelKeepsTheFileNameAndAConfirmedFileGivesItsFullPath)
{
    const TempFolder folder;
    const std::string file = folder / "chosen.txt";
    WriteFileBytes(file, "text");
    TOpenDialog dialog;
    Prepare(dialog, ofFileMustExist);
    dialog.FileName = "start.txt";

    EXPECT_FALSE(ExecuteScripted(dialog, {WhenDialogUp([](HWND window) { Press(window, IDCANCEL); })}));
    EXPECT_EQ(dialog.FileName, "start.txt");

    EXPECT_TRUE(ExecuteScripted(dialog, {WhenDialogUp([&](HWND window) {
                                    SetWindowTextA(FileNameField(window), file.c_str());
                                    Press(window, IDOK);
                                })}));
    EXPECT_EQ(dialog.FileName, file);
}

TEST(OpenDialog, AMissingFileIsRefusedWhenTheFileMustExist)
{
    const TempFolder folder;
    const std::string missing = folder / "missing.txt";
    TOpenDialog dialog;
    Prepare(dialog, ofPathMustExist | ofFileMustExist);
    bool warned = false;
    const auto warning = [] { return Dialogs().size() >= 2; };

    EXPECT_FALSE(ExecuteScripted(
        dialog, {WhenDialogUp([&](HWND window) {
                     SetWindowTextA(FileNameField(window), missing.c_str());
                     Press(window, IDOK);
                 }),
                 // The system's warning box comes up over the dialog, which stays open.
                 {warning,
                  [&] {
                      warned = FileDialog() != nullptr;
                      PostMessageA(Dialogs().front(), WM_COMMAND, IDOK, 0);
                  }},
                 {[&] { return !warning(); }, [] { Press(FileDialog(), IDCANCEL); }}}));
    EXPECT_TRUE(warned);
    EXPECT_EQ(dialog.FileName, "");
}

TEST(OpenDialog, FilterPartsAreEndedByZeroBytesThenOneMore)
{
    using namespace std::string_literals;
    EXPECT_EQ(TOpenDialog::SystemFilter("Host program (host.exe)|host.exe"), "Host program (host.exe)\0host.exe\0\0"s);
    EXPECT_EQ(TOpenDialog::SystemFilter("A|*.a|B|*.b"), "A\0*.a\0B\0*.b\0\0"s);
}
