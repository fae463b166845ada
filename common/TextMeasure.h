#pragma once
#include <string>

#include "common/Rect.h"

namespace zk {

// A font as the windows ask for it: the program's sans-serif at a size in
// pixels.
struct TFont {
    int Pixels = 11;
    bool operator==(const TFont&) const = default;
};

// How a front-end measures text in its own fonts, for the layouts the core
// makes: each front-end answers with its system's own metrics.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    // The size in pixels of a text (Windows-1251) in the font, its lines
    // (separated by '\n') set one below the other, unwrapped: the widest
    // line, a fraction of a pixel counting as a whole one, and the height of
    // the lines with the letters they hold. An empty text is one line high.
    virtual TSize TextSize(const std::string& text, const TFont& font) = 0;
};

} // namespace zk
