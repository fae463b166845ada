#pragma once
#include <windows.h>

#include <string>

#include "ui/win32/Window.h"

namespace zk {

// The help window: the goal and the rules of the game beside a small
// picture, and one button that closes it. Created once at start-up, after
// the program title is set; shown modally.
class TForm4 : public TDialogWindow {
public:
    TForm4();
    ~TForm4() override;

    // Sets the caption and the memo's text from the program title.
    void FormCreate();
    void Button1Click();

    // The memo's text as stored (Windows-1251, CR LF between lines).
    std::string MemoText() const;

    enum : int { Image1Id = 100, Memo1Id = 101, Button1Id = 102 };
    HWND Image1 = nullptr;
    HWND Memo1 = nullptr;
    HWND Button1 = nullptr;

protected:
    void ButtonClick(int id) override;
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    HBITMAP picture_ = nullptr;
};

} // namespace zk
