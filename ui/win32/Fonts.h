#pragma once
#include <windows.h>

#include <string>

#include "common/DisplayScale.h"

namespace zk {

// Points at 96 dots per inch to pixels, rounded: 8 pt = 11 px, 18 pt = 24 px.
int PointsToPixels(int points);

// The face the windows are drawn in: "MS Sans Serif" where the system has it
// with Cyrillic letters, otherwise the first of a few sans-serif faces with
// Cyrillic (Microsoft Sans Serif, Liberation Sans, DejaVu Sans, Arial).
const std::wstring& SansSerifFace();

// That face with characters `pixels` high, normal or bold, kept for the
// life of the program. `twoColours` asks for letters without smoothing, as
// the field's texts are drawn.
HFONT SansSerifFont(int pixels, bool bold = false, bool twoColours = false);

// One of SansSerifFont's fonts, or any other, at a display scale: the same
// face and kind with its characters' height scaled and rounded; a font that
// SansSerifFont did not make is given back as it is.
HFONT ScaledFont(HFONT font, TDisplayScale scale);

} // namespace zk
