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

} // namespace zk
