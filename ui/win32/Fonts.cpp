#include "ui/win32/Fonts.h"

#include <map>
#include <tuple>

namespace zk {

namespace {

// Being called at all means that a matching face exists; returning 0 ends the enumeration after
// the first.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasCyrillicFace(HDC dc, const wchar_t* face) {
    LOGFONTW lf{};
    lf.lfCharSet = RUSSIAN_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

} // namespace

// Halves round away from zero: 8 gives (768 + 36) / 72 = 11, and -8 gives -11.
int PointsToPixels(int points) {
    const long long n = static_cast<long long>(points) * 96;
    return static_cast<int>(n >= 0 ? (n + 36) / 72 : (n - 36) / 72);
}

const std::wstring& SansSerifFace() {
    static const std::wstring face = [] {
        const wchar_t* const faces[] = {L"MS Sans Serif", L"Microsoft Sans Serif",
                                        L"Liberation Sans", L"DejaVu Sans", L"Arial"};
        HDC dc = GetDC(nullptr);
        // The first name stays in place when no candidate has Cyrillic.
        std::wstring chosen = faces[0];
        for (const wchar_t* f : faces) {
            if (HasCyrillicFace(dc, f)) {
                chosen = f;
                break;
            }
        }
        ReleaseDC(nullptr, dc);
        return chosen;
    }();
    return face;
}

namespace {

using TFontKey = std::tuple<int, bool, bool>;

// Every font made, by its key, and the key of each.
std::map<TFontKey, HFONT>& Fonts() {
    static std::map<TFontKey, HFONT> fonts;
    return fonts;
}
std::map<HFONT, TFontKey>& Keys() {
    static std::map<HFONT, TFontKey> keys;
    return keys;
}

} // namespace

HFONT ScaledFont(HFONT font, TDisplayScale scale) {
    if (scale.Unscaled()) return font;
    const auto it = Keys().find(font);
    if (it == Keys().end()) return font;
    const auto& [pixels, bold, twoColours] = it->second;
    return SansSerifFont(scale.ToDevice(pixels), bold, twoColours);
}

HFONT SansSerifFont(int pixels, bool bold, bool twoColours) {
    auto& fonts = Fonts();
    const auto key = std::make_tuple(pixels > 0 ? pixels : 1, bold, twoColours);
    const auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = -std::get<0>(key); // the characters' height, without the leading
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfQuality = twoColours ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    lstrcpynW(lf.lfFaceName, SansSerifFace().c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    fonts.emplace(key, font);
    if (font != nullptr) Keys().emplace(font, key);
    return font;
}

} // namespace zk
