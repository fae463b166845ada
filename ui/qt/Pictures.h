#pragma once

namespace zk {

// Registers the program's pictures (":/splash.bmp", ":/help.bmp",
// ":/photo7.bmp", ":/photo1.bmp", ":/photo6.bmp"). They live in a static
// library, whose resources the linker keeps only when something calls this;
// every window that loads a picture calls it first. Safe to call many times.
void InitPictures();

} // namespace zk
