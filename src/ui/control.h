#pragma once

#include "bounds.h"
#include "object.h"

#include <windows.h>

#include <string>

// Where a control stands in the arrow keys' groups, which the dialog manager reads from WS_GROUP:
// the first of a group, or the next in the group of the control created just before it. The arrow
// keys move the focus only within a group.
enum class TGroup { Starts, Continues };

// A view of one of the system's standard controls (Static, Edit, Button). The parent window
// destroys the control; this object only speaks to it, and unlinks itself from the control when
// it goes, so that no later notification can reach it.
class TControl : public TObject {
public:
    TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;

    HWND Handle() const noexcept { return handle_; }

    std::string Text() const;
    void SetText(const std::string& text);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Through the dialog manager of the form the control lies in.
    void SetFocus();

    // The control object behind one of the program's controls, or nullptr.
    static TControl* FromHandle(HWND control);
    // Passes a control's notification from its parent's WM_COMMAND on to the control object.
    static void Notify(HWND control, WORD code);
    // Button-face background for labels and disabled edits, and text that reads on it: the
    // answer to WM_CTLCOLORSTATIC of a window that holds labels.
    static LRESULT PaintColours(HDC dc);

protected:
    static constexpr DWORD GroupStyle(TGroup group) { return group == TGroup::Starts ? WS_GROUP : 0; }
    void CreateControl(HWND parent, int id, const char* className, const std::string& text, DWORD style,
                       DWORD exStyle, const ui::Bounds& bounds);
    virtual void OnNotify(WORD code);

private:
    HWND handle_ = nullptr;
};
