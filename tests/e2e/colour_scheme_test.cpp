// The setup window's texts stay readable in every colour scheme: black, as the layout has it, in
// the usual light scheme, the scheme's own button-text colour in a dark one. Judged by the pixels
// on the screen.
#include "setup_window_fixture.h"

#include "platform/system_library.h"
#include "ui/label_colour.h"

#include <cstdio>
#include <map>
#include <utility>

namespace {

using Scheme = std::vector<std::pair<int, COLORREF>>;

struct HookTraits {
    using Handle = HHOOK;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { UnhookWindowsHookEx(h); }
};

// Changes the system colours inside a running program: Wine keeps each process's colours to
// itself, so a change made here reaches the program's windows as WM_SYSCOLORCHANGE but leaves
// its GetSysColor as it was. A message hook in the program makes the change there.
class ProgramColours {
public:
    explicit ProgramColours(HWND programWindow)
        : window_(programWindow), library_(LoadLibraryA(WinePath(SCHEME_HOOK_DLL).c_str())),
          setSysColor_(RegisterWindowMessageA("InstPlug.SetSysColor"))
    {
        const HOOKPROC hook = platform::FunctionOf<LRESULT CALLBACK(int, WPARAM, LPARAM)>(library_.Get(), "SchemeHook");
        if (!hook) throw std::runtime_error("the colour hook did not load");
        hook_.Reset(SetWindowsHookExA(WH_CALLWNDPROC, hook, library_.Get(), GetWindowThreadProcessId(window_, nullptr)));
        if (!hook_) throw std::runtime_error("the colour hook could not be set");
    }
    // Sent, so that every colour is set before the hook can be taken away: posted, the last ones
    // could still wait in the program's queue when it goes. A program that has ended needs no change.
    void Apply(const Scheme& scheme) const
    {
        for (const auto& [index, colour] : scheme)
            SendMessageTimeoutA(window_, setSysColor_, index, colour, SMTO_NORMAL, 10000, nullptr);
    }

private:
    HWND window_;
    platform::LibraryHandle library_;
    platform::UniqueHandle<HookTraits> hook_;
    UINT setSysColor_;
};

// The system's colours for as long as the object lives, then the earlier ones again: in this
// process and the programs it starts meanwhile (every test of the run shares them), and, when one
// is given, in a program that is already running.
class SystemColours {
public:
    explicit SystemColours(const Scheme& scheme, HWND runningProgram = nullptr)
    {
        for (const auto& [index, colour] : scheme) {
            indexes_.push_back(index);
            earlier_.push_back(GetSysColor(index));
            wanted_.push_back(colour);
        }
        if (runningProgram) program_.emplace(runningProgram);
        if (!Apply(wanted_)) throw std::runtime_error("SetSysColors failed");
    }
    ~SystemColours() { Apply(earlier_); }
    SystemColours(const SystemColours&) = delete;
    SystemColours& operator=(const SystemColours&) = delete;

private:
    bool Apply(const std::vector<COLORREF>& colours)
    {
        Scheme scheme;
        for (std::size_t i = 0; i < indexes_.size(); ++i) scheme.emplace_back(indexes_[i], colours[i]);
        if (program_) program_->Apply(scheme);
        return SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), colours.data()) != FALSE;
    }

    std::vector<int> indexes_;
    std::vector<COLORREF> earlier_;
    std::vector<COLORREF> wanted_;
    std::optional<ProgramColours> program_;
};

const Scheme kDarkScheme = {
    {COLOR_BTNFACE, RGB(0, 0, 0)},
    {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_WINDOW, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
};

// Fewer pixels than this cannot be a line of text.
constexpr int kTextPixels = 40;

// What a text looks like on the screen: its background, the colour most of its glyphs' pixels
// have, and how many pixels have that colour.
struct TextLook {
    COLORREF background = 0;
    COLORREF ink = 0;
    int inkPixels = 0;
};

TextLook LookOf(HWND text)
{
    RECT rect{};
    if (!GetWindowRect(text, &rect)) throw std::runtime_error("no rectangle for the text");
    std::map<COLORREF, int> counts;
    for (const COLORREF pixel : ScreenPixels(rect)) ++counts[pixel];
    const auto byCount = [](const auto& a, const auto& b) { return a.second < b.second; };
    TextLook look;
    look.background = std::max_element(counts.begin(), counts.end(), byCount)->first;
    counts.erase(look.background);
    if (counts.empty()) return look;
    const auto ink = std::max_element(counts.begin(), counts.end(), byCount);
    look.ink = ink->first;
    look.inkPixels = ink->second;
    return look;
}

std::string Hex(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(colour));
    return text;
}

// Waits for the text to be drawn on the face in the colour, and says what was seen otherwise.
testing::AssertionResult ShowsIn(HWND text, COLORREF ink)
{
    TextLook look;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const bool shown = WaitUntil([&] {
        look = LookOf(text);
        return look.background == face && look.ink == ink && look.inkPixels >= kTextPixels;
    });
    if (shown && ui::ContrastRatio(look.ink, look.background) >= 4.5) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "background " << Hex(look.background) << " (face " << Hex(face)
                                       << "), ink " << Hex(look.ink) << " in " << look.inkPixels
                                       << " pixels, contrast " << ui::ContrastRatio(look.ink, look.background);
}

const int kLabels[] = {kLabel1, kLabel3, kLabel5};

} // namespace

class ColourScheme : public SetupWindow {
protected:
    void ExpectLabelsIn(COLORREF ink)
    {
        for (const int id : kLabels) EXPECT_TRUE(ShowsIn(Item(id), ink)) << "control " << id;
    }
    // The labels of the setup window, then the text of a message dialog.
    void ExpectEveryTextIn(COLORREF ink)
    {
        ExpectLabelsIn(ink);
        ClickInstall(host_.Path());
        HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
        EXPECT_TRUE(ShowsIn(Control(dialog, kMessageText), ink));
        Dismiss(dialog);
    }
};

TEST_F(ColourScheme, TextsAreBlackInTheUsualScheme)
{
    ASSERT_GE(ui::ContrastRatio(RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE)), 4.5) << "the usual scheme has a light face";
    Start();
    ExpectEveryTextIn(RGB(0, 0, 0));
}

TEST_F(ColourScheme, TextsTakeTheButtonTextColourInADarkScheme)
{
    const SystemColours dark(kDarkScheme);
    Start();
    ExpectEveryTextIn(RGB(255, 255, 255));
}

TEST_F(ColourScheme, TextsFollowASchemeChangeWhileTheWindowIsOpen)
{
    Start();
    {
        const SystemColours dark(kDarkScheme, setup_);
        ExpectLabelsIn(RGB(255, 255, 255));
    }
    ExpectLabelsIn(RGB(0, 0, 0));
}
