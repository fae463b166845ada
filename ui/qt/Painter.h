#pragma once

class QPainter;

namespace zk {

struct TDisplayList;

// Paints a display list the core laid out, its places in the widget's own
// (logical) pixels, which Qt scales to the screen.
void PaintDisplayList(QPainter& painter, const TDisplayList& list);

} // namespace zk
