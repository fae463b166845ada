#pragma once
#include <Qt>

namespace zk {

// The dialog border: a fixed frame and a caption bar with only the close box.
constexpr Qt::WindowFlags kDialogBorder = Qt::Dialog | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowCloseButtonHint |
                                          Qt::MSWindowsFixedSizeDialogHint;

} // namespace zk
