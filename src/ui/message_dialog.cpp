#include "message_dialog.h"

#include "application.h"
#include "device_context.h"
#include "form.h"
#include "label.h"
#include "screen.h"

#include <algorithm>
#include <utility>

using namespace ui;

namespace ui {

namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// The text is shown literally: an '&' in a folder name is not turned into an underline.
constexpr UINT kTextFlags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

platform::FontHandle CreateMessageFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return platform::FontHandle(CreateFontIndirectA(&metrics.lfMessageFont));
}

} // namespace

} // namespace ui

namespace {

// A form made for one message, sized to its text and destroyed after use.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(const std::string& text)
    {
        platform::FontHandle font = CreateMessageFont();
        // Lines wrap at half the screen's width; a longer word widens the text instead.
        const SIZE textSize = TextSize(font.Get(), text, Screen.Width() / 2, kTextFlags);
        const int clientWidth = std::max<int>(textSize.cx, kButtonWidth) + 2 * kMargin;
        const int clientHeight = kMargin + textSize.cy + kMargin + kButtonHeight + kMargin;
        CreateForm("TMessageForm", Application.Title(), clientWidth, clientHeight, std::move(font));

        text_.CreateWrapped(Handle(), kMessageTextId, text, {kMargin, kMargin, textSize.cx, textSize.cy});
        ok_.Create(Handle(), IDOK, "OK",
                   {(clientWidth - kButtonWidth) / 2, kMargin + textSize.cy + kMargin, kButtonWidth, kButtonHeight},
                   TGroup::Starts);
        ok_.OnClick = [this](TObject*) { Close(); };
        SetDefaultButton(ok_);
    }

private:
    // Esc closes the message as OK does.
    void OnCancel() override { Close(); }

    TLabel text_;
    TButton ok_;
};

} // namespace

void ShowMessage(const std::string& text)
{
    TMessageForm dialog(text);
    const TCursor remembered = Screen.Cursor();
    Screen.SetCursor(crDefault);
    dialog.ShowModal();
    // A cursor set while the dialog was up stays.
    if (Screen.Cursor() == crDefault) Screen.SetCursor(remembered);
}
