// A form starts its keyboard cues as the dialog manager starts a dialog's: it is told once, after
// its controls exist and before it shows, to set them from the last input (WM_CHANGEUISTATE with
// UIS_INITIALIZE); where the user has the cues always shown it is not told, and they stay shown.
// Wine shows no cue state (WM_QUERYUISTATE answers 0), so the messages a form receives are read.
#include "support/test_font.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/message_dialog.h"
#include "ui/task_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    bool withControls;
};

std::string watchedClass;
std::vector<Received> received;

std::string ClassOf(HWND window)
{
    char name[64]{};
    GetClassNameA(window, name, sizeof name);
    return name;
}

LRESULT CALLBACK RecordSent(int code, WPARAM sentByOtherThread, LPARAM message)
{
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(message);
    if (code == HC_ACTION && ClassOf(m->hwnd) == watchedClass)
        received.push_back({m->message, m->wParam, GetWindow(m->hwnd, GW_CHILD) != nullptr});
    return CallNextHookEx(nullptr, code, sentByOtherThread, message);
}

void SetCuesAlwaysShown(BOOL shown)
{
    SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(shown)), 0);
}

// Records the messages sent to the windows of one class, with the user's cue setting given, and
// puts the setting back afterwards.
class RecordedMessages {
public:
    RecordedMessages(const std::string& className, BOOL cuesAlwaysShown)
    {
        SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &previous_, 0);
        SetCuesAlwaysShown(cuesAlwaysShown);
        watchedClass = className;
        received.clear();
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, RecordSent, nullptr, GetCurrentThreadId());
    }
    ~RecordedMessages()
    {
        UnhookWindowsHookEx(hook_);
        SetCuesAlwaysShown(previous_);
    }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    bool Hooked() const { return hook_ != nullptr; }

    static std::vector<Received> Initialisations()
    {
        std::vector<Received> found;
        std::copy_if(received.begin(), received.end(), std::back_inserter(found), [](const Received& r) {
            return r.message == WM_CHANGEUISTATE && LOWORD(r.wParam) == UIS_INITIALIZE;
        });
        return found;
    }

    // The first initialisation came before the first showing.
    static bool InitialisedBeforeShown()
    {
        const auto first = [](auto match) { return std::find_if(received.begin(), received.end(), match); };
        const auto initialised = first([](const Received& r) {
            return r.message == WM_CHANGEUISTATE && LOWORD(r.wParam) == UIS_INITIALIZE;
        });
        const auto shown = first([](const Received& r) { return r.message == WM_SHOWWINDOW && r.wParam; });
        return initialised != received.end() && shown != received.end() && initialised < shown;
    }

private:
    BOOL previous_ = FALSE;
    HHOOK hook_ = nullptr;
};

class CueForm : public TForm {
public:
    CueForm()
    {
        CreateForm("UiTestCueForm", "", 120, 60, CreateTestFont());
        button_.Create(Handle(), IDOK, "OK", {10, 10, 75, 23}, TGroup::Starts);
    }

private:
    TButton button_;
};

// Shown twice, as a form shown modally again would be.
void ShowACueFormTwice()
{
    CueForm form;
    form.Show();
    ShowWindow(form.Handle(), SW_HIDE);
    form.Show();
}

void CALLBACK ClickOkOnTheMessage(HWND, UINT, UINT_PTR, DWORD)
{
    for (HWND window : ui::ThreadWindows()) {
        if (ClassOf(window) == "TMessageForm" && IsWindowVisible(window))
            PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    }
}

void ShowAMessage()
{
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, ClickOkOnTheMessage);
    ShowMessage("Cues start from the last input.");
    KillTimer(nullptr, timer);
}

// A form of the program's own kind, and the message dialog.
const struct {
    const char* className;
    void (*show)();
} kForms[] = {
    {"UiTestCueForm", ShowACueFormTwice},
    {"TMessageForm", ShowAMessage},
};

} // namespace

TEST(KeyboardCues, EachFormIsToldOnceWithItsControlsMadeBeforeItShows)
{
    for (const auto& form : kForms) {
        const RecordedMessages recorded(form.className, FALSE);
        ASSERT_TRUE(recorded.Hooked());
        form.show();
        const std::vector<Received> initialisations = RecordedMessages::Initialisations();
        ASSERT_EQ(initialisations.size(), 1u) << form.className;
        EXPECT_TRUE(initialisations.front().withControls) << form.className;
        EXPECT_TRUE(RecordedMessages::InitialisedBeforeShown()) << form.className;
    }
}

TEST(KeyboardCues, StayShownWhereTheUserHasThemAlwaysShown)
{
    for (const auto& form : kForms) {
        const RecordedMessages recorded(form.className, TRUE);
        ASSERT_TRUE(recorded.Hooked());
        form.show();
        EXPECT_FALSE(received.empty()) << form.className << " was not watched";
        EXPECT_TRUE(RecordedMessages::Initialisations().empty()) << form.className;
    }
}
