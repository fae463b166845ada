#pragma once
#include <QFont>

namespace zk {

// Points at 96 dots per inch to pixels, rounded: 8 pt = 11 px, 18 pt = 24 px.
int PointsToPixels(int points);

// "MS Sans Serif" at a pixel size, falling back to a free sans-serif with
// Cyrillic letters (Liberation Sans, then DejaVu Sans) where it is missing.
// The first call also registers the fallbacks as substitutes, so that any
// QFont asking for "MS Sans Serif" finds them.
QFont SansSerifFont(int pixelSize, bool bold = false);

} // namespace zk
