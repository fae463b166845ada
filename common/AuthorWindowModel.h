#pragma once
#include <cstdint>
#include <string>

#include "common/KeyWatcher.h"
#include "common/Rect.h"

namespace zk {

// The author window's photograph: the number of the holder's picture shown,
// 7, 1 or 6 (Image7, Image1, Image6). Each opening starts with 7; each click
// on the photo shows the next one, 7, 1, 6, 7 and so on (any other number is
// followed by 1).
constexpr uint8_t FirstPhotoNumber = 7;
uint8_t NextPhotoNumber(uint8_t photoNumber);

// The close keys' test, looked at whenever a key changes while the window is
// open: Shift and Esc both down close the window.
// Esc alone does nothing.
bool CloseKeysDown(const TKeyDown& down);

// The window's controls, from the size of the photographs (all three have the
// same) and the front-end's default button height: the biography beside the
// photo, as high as it, and the "Исчезни!" button centred below.
struct TAuthorLayout {
    TRect Photo;
    TRect BioMemo;
    TRect CloseButton;
    TSize Client;
};
TAuthorLayout LayoutAuthorWindow(TSize photo, int buttonHeight = 25);

// The window's texts (Windows-1251): the caption, the biography (paragraphs
// separated by CR LF), the photo's hint and the button's caption.
std::string AuthorName();
std::string AuthorBiography();
std::string PhotoHint();
std::string CloseButtonCaption();

} // namespace zk
