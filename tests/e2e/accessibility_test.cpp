// What a screen reader learns of the setup window through the system's accessibility interface:
// every text sits in a standard control, so the system names each control by itself.
#include "setup_window_fixture.h"

#include <oleacc.h>

namespace {

// mingw's own IID_IAccessible does not link as a usable identifier.
constexpr IID kAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

struct ComLibrary {
    ComLibrary() { CoInitialize(nullptr); }
    ~ComLibrary() { CoUninitialize(); }
    ComLibrary(const ComLibrary&) = delete;
    ComLibrary& operator=(const ComLibrary&) = delete;
};

class BString {
public:
    BString() = default;
    ~BString() { SysFreeString(text_); }
    BString(const BString&) = delete;
    BString& operator=(const BString&) = delete;

    BSTR* Out() { return &text_; }
    std::string Narrow() const
    {
        if (!text_) return {};
        const int length = WideCharToMultiByte(CP_ACP, 0, text_, -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_ACP, 0, text_, -1, text.data(), length, nullptr, nullptr);
        text.resize(text.empty() ? 0 : text.size() - 1);
        return text;
    }

private:
    BSTR text_ = nullptr;
};

// The name and value that the client area of the control gives a screen reader.
struct Accessible {
    std::string name;
    std::string value;
};

Accessible AccessibleOf(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), kAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        throw std::runtime_error("no accessible object for control " + std::to_string(GetDlgCtrlID(control)));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BString name;
    BString value;
    accessible->get_accName(self, name.Out());
    accessible->get_accValue(self, value.Out());
    accessible->Release();
    return {name.Narrow(), value.Narrow()};
}

} // namespace

TEST_F(SetupWindow, ScreenReadersNameThePathBoxAfterItsPromptAndReadItsValue)
{
    const ComLibrary com;
    Start();
    // The system names an edit box after the label just before it.
    EXPECT_EQ(GetWindow(Item(kPathBox), GW_HWNDPREV), Item(kLabel1));

    HWND pathBox = Item(kPathBox);
    Type(pathBox, HostExe());
    ASSERT_TRUE(WaitUntil([&] { return Text(pathBox) == HostExe(); }));
    const Accessible box = AccessibleOf(pathBox);
    EXPECT_EQ(box.name, kLocationPrompt);
    EXPECT_EQ(box.value, HostExe());
}

TEST_F(SetupWindow, ScreenReadersNameEachButtonByItsCaption)
{
    const ComLibrary com;
    Start();
    const struct {
        int id;
        const char* name;
    } buttons[] = {{kBrowse, kBrowseCaption}, {kInstall, kInstallCaption}, {kQuit, kQuitCaption}};
    for (const auto& button : buttons) EXPECT_EQ(AccessibleOf(Item(button.id)).name, button.name);
}
