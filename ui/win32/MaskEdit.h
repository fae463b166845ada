#pragma once
#include <windows.h>

#include <string>

#include "common/MaskEditModel.h"

namespace zk {

// A one-line edit control with an optional input mask: the system's edit,
// whose typing, pasting, cutting, Backspace and Delete go through the
// masked edit's model while a mask is set, so that the positions are
// overwritten in place and the model's text is what the edit gives. Without
// a mask it is a plain edit. The control lives as long as its window.
class TMaskEdit {
public:
    TMaskEdit(HWND parent, int id, int x, int y, int width, int height, HFONT font);
    TMaskEdit(const TMaskEdit&) = delete;
    TMaskEdit& operator=(const TMaskEdit&) = delete;
    ~TMaskEdit();

    HWND Handle() const { return hwnd_; }

    // Windows-1251 texts.
    void SetEditMask(const std::string& mask);
    // 0 means none.
    void SetPasswordChar(char c);
    void SetText(const std::string& text);
    std::string Text() const;
    bool IsMasked() const { return model_.IsMasked(); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    TEditCaret Caret() const;
    void Show(int cursor);
    void TypeText(const std::wstring& text);
    void CopySelection();
    // The focus comes from, or goes to, this window: a popup or another window.
    bool OutsideWindow(HWND other) const;

    HWND hwnd_ = nullptr;
    TMaskEditModel model_;
    bool clicking_ = false;
};

} // namespace zk
