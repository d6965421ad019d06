// The application-wide busy cursor as the pointer shows it: the wait cursor over a window of the
// program as soon as it is set, without a move of the mouse, and the normal pointer while a message
// is up, the busy cursor again once the message is dismissed.
#include "support/test_font.h"
#include "ui/form.h"
#include "ui/message_dialog.h"
#include "ui/screen.h"
#include "ui/task_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PointerForm : public TForm {
public:
    PointerForm()
    {
        CreateForm("UiTestPointerForm", "", 200, 100, CreateTestFont());
        Show();
        RECT outer{};
        GetWindowRect(Handle(), &outer);
        SetCursorPos((outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2);
    }
    ~PointerForm() override { Screen.SetCursor(crDefault); }
};

// Seen from inside the message's own loop: the application-wide cursor while the message is up.
TCursor cursorWhileUp = crHourGlass;
bool messageSeen = false;

// Once the message is up, notes the cursor and clicks OK.
void CALLBACK AnswerMessage(HWND, UINT, UINT_PTR, DWORD)
{
    for (HWND window : ui::ThreadWindows()) {
        char className[32]{};
        GetClassNameA(window, className, sizeof className);
        if (std::string(className) != "TMessageForm" || !IsWindowVisible(window) || messageSeen) continue;
        messageSeen = true;
        cursorWhileUp = Screen.Cursor();
        PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    }
}

} // namespace

TEST(BusyCursor, ShowsOverTheWindowAsSoonAsItIsSetAndGoesAsSoonAsItIsSwitchedOff)
{
    const PointerForm form;
    Screen.SetCursor(crHourGlass);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    Screen.SetCursor(crDefault);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

// Only the client area shows it: the caption and the frame keep the system's pointers.
TEST(BusyCursor, LeavesTheCaptionAndTheFrameTheirOwnPointers)
{
    const PointerForm form;
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(form.Handle(), &outer));
    const LONG middle = (outer.left + outer.right) / 2;
    const struct {
        const char* where;
        POINT point;
    } places[] = {
        {"caption", {middle, outer.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2}},
        {"left frame", {outer.left + 1, (outer.top + outer.bottom) / 2}},
        {"bottom frame", {middle, outer.bottom - 2}},
    };
    for (const auto& place : places) {
        ASSERT_TRUE(SetCursorPos(place.point.x, place.point.y));
        const LRESULT hit = SendMessageA(form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(place.point.x, place.point.y));
        ASSERT_NE(hit, HTCLIENT) << place.where;
        Screen.SetCursor(crHourGlass);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW)) << place.where << ", hit test " << hit;
        Screen.SetCursor(crDefault);
    }
}

TEST(BusyCursor, IsTheNormalPointerWhileAMessageIsUpAndComesBackAfterIt)
{
    const PointerForm form;
    Screen.SetCursor(crHourGlass);
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerMessage);
    ShowMessage("The busy cursor waits while this is read.");
    KillTimer(nullptr, timer);
    EXPECT_TRUE(messageSeen);
    EXPECT_EQ(cursorWhileUp, crDefault);
    EXPECT_EQ(Screen.Cursor(), crHourGlass);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
}
