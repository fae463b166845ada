#pragma once
#include "common/Rect.h"

namespace zk {

// The splash as designed: the picture's size, and the closing text's place
// and size in pixels, in red on the picture.
struct TSplashDesign {
    static constexpr int Width = 400;
    static constexpr int Height = 300;
    static constexpr int LabelLeft = 8;
    static constexpr int LabelTop = 160;
    static constexpr int LabelPixels = 32;
};

// The help window as designed: its client size, the picture's corner, the
// memo's bounds and bold font, and the button's bounds.
struct THelpWindowDesign {
    static constexpr int Width = 500;
    static constexpr int Height = 399;
    static constexpr int PictureLeft = 8;
    static constexpr int PictureTop = 8;
    static constexpr TRect Memo{96, 0, 404, 399};
    static constexpr int MemoFontPixels = 16;
    static constexpr TRect Button{8, 368, 81, 25};
};

} // namespace zk
