#pragma once
#include <windows.h>

#include <string>

#include "common/DisplayScale.h"

namespace zk {

struct TDisplayList;

// Paints a display list the core laid out, its places in logical pixels,
// onto a device context at the display scale: rectangles, lines and
// letters through a world transform, pictures smoothly scaled to their
// rectangle's device pixels. The context's transform is the identity again
// afterwards.
void PaintDisplayList(HDC dc, const TDisplayList& list, TDisplayScale scale);

// One of the program's pictures by its name ("help", "splash", "photo1",
// "photo6", "photo7"): a bitmap the caller deletes, or null for another name.
HBITMAP LoadNamedPicture(const std::string& name);

} // namespace zk
