#include "ui/control.h"
#include "ui/form.h"
#include "ui/window.h"

#include "platform/errors.h"
#include "support/test_font.h"
#include "user_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kControlId = 1;

// A plain top-level window of the program's own class, parent of the controls under test.
class ParentWindow : public TWindow {
public:
    ParentWindow() { CreateHandle({"UiTestParent"}, "", {nullptr, WS_POPUP, 0, {0, 0, 200, 100}, 0}); }
};

// A push button that counts the notifications reaching the object at its address.
class CountingControl : public TControl {
public:
    explicit CountingControl(int& notifications) : notifications_(notifications) {}
    void Create(HWND parent) { CreateControl(parent, kControlId, "Button", "", 0, 0, {0, 0, 20, 20}); }

private:
    void OnNotify(WORD) override { ++notifications_; }

    int& notifications_;
};

void SendClick(HWND parent, HWND control)
{
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(kControlId, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A form with one control of its own, built like the setup window.
class TestForm : public TForm {
public:
    explicit TestForm(int& notifications) : button(notifications)
    {
        CreateForm("UiTestForm", "", 120, 60, CreateTestFont());
        button.Create(Handle());
    }

    CountingControl button;
};

// A child of a form that, as the form's teardown destroys it, uses what the form gave it: the
// form's font, and a notification naming one of the form's controls.
class DyingChild : public TWindow {
public:
    struct Seen {
        bool destroyed = false;
        bool fontAlive = false;
    };

    DyingChild(HWND form, HWND control, Seen& seen)
        : font_(reinterpret_cast<HFONT>(SendMessageA(form, WM_GETFONT, 0, 0))), control_(control), seen_(seen)
    {
        CreateHandle({"UiTestDyingChild"}, "", {form, WS_CHILD, 0, {0, 0, 10, 10}, 2});
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY) {
            seen_.destroyed = true;
            seen_.fontAlive = GetObjectType(font_) == OBJ_FONT;
            SendClick(GetParent(Handle()), control_);
        }
        return TWindow::HandleMessage(message, wParam, lParam);
    }

private:
    HFONT font_;
    HWND control_;
    Seen& seen_;
};

} // namespace

TEST(ControlLink, ADestroyedControlIsReachedByNoLaterNotification)
{
    ParentWindow parent;
    int toFirst = 0;
    int toSecond = 0;
    std::optional<CountingControl> control(std::in_place, toFirst);
    control->Create(parent.Handle());
    const HWND button = control->Handle();
    SendClick(parent.Handle(), button);
    ASSERT_EQ(toFirst, 1);

    control.reset();
    // A new object in the same storage: a link left behind by the first would lead here.
    control.emplace(toSecond);
    ASSERT_TRUE(IsWindow(button)) << "the parent, not the object, destroys the control's window";
    SendClick(parent.Handle(), button);
    EXPECT_EQ(toSecond, 0);
    EXPECT_EQ(TControl::FromHandle(button), nullptr);
}

TEST(FormTeardown, ChildrenGoWhileTheFontLivesAndReachNoControlThatHasGone)
{
    DyingChild::Seen seen;
    int notifications = 0;
    // The child object outlives the form; its window goes with the form's.
    std::optional<DyingChild> child;
    HWND formWindow = nullptr;
    {
        TestForm form(notifications);
        formWindow = form.Handle();
        child.emplace(form.Handle(), form.button.Handle(), seen);
        ASSERT_FALSE(seen.destroyed);
    }
    EXPECT_TRUE(seen.destroyed);
    EXPECT_TRUE(seen.fontAlive) << "the form's font was deleted while its children still had it";
    EXPECT_EQ(notifications, 0);
    EXPECT_FALSE(IsWindow(formWindow));
    EXPECT_EQ(child->Handle(), nullptr);
}

// The class documentation forbids a system brush for a class: the colour's index plus one instead.
TEST(FormClass, PaintsItsBackgroundWithTheButtonFaceColourByIndex)
{
    int notifications = 0;
    const TestForm form(notifications);
    EXPECT_EQ(GetClassLongPtrA(form.Handle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

namespace {

std::vector<std::string> reportedErrors;

void RecordError(const std::exception& error)
{
    reportedErrors.emplace_back(error.what());
}

// Installs an error handler for one test and puts the one before it back.
class InstalledErrorHandler {
public:
    explicit InstalledErrorHandler(TWindow::ErrorHandler handler) : previous_(TWindow::SetErrorHandler(handler)) {}
    ~InstalledErrorHandler() { TWindow::SetErrorHandler(previous_); }
    InstalledErrorHandler(const InstalledErrorHandler&) = delete;
    InstalledErrorHandler& operator=(const InstalledErrorHandler&) = delete;

private:
    TWindow::ErrorHandler previous_;
};

const std::string kProgramError = UnableToWriteMessage(std::string("C:\\Host\\") + kRegisterFile);
constexpr UINT kThrowProgramError = WM_APP;
constexpr UINT kThrowForeignObject = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;

class ThrowingWindow : public TWindow {
public:
    ThrowingWindow() { CreateHandle({"UiTestThrowing"}, "", {nullptr, WS_POPUP, 0, {0, 0, 50, 50}, 0}); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kThrowProgramError) throw Exception(kProgramError);
        if (message == kThrowForeignObject) throw 42;
        if (message == kAnswer) return 7;
        return TWindow::HandleMessage(message, wParam, lParam);
    }
};

} // namespace

TEST(WindowErrors, AnErrorEscapingAHandlerGoesToTheInstalledHandlerAndTheWindowRunsOn)
{
    const InstalledErrorHandler installed(RecordError);
    reportedErrors.clear();
    ThrowingWindow window;

    EXPECT_EQ(SendMessageA(window.Handle(), kThrowProgramError, 0, 0), 0);
    EXPECT_EQ(SendMessageA(window.Handle(), kThrowForeignObject, 0, 0), 0);
    EXPECT_EQ(SendMessageA(window.Handle(), kAnswer, 0, 0), 7);

    EXPECT_EQ(reportedErrors, (std::vector<std::string>{kProgramError, "Unknown error"}));
}
