#pragma once
// A scripted host and two field views for driving the game session without a
// window: a fake clock, scripted cells, a seeded generator for the noise, and
// every call recorded.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "game/FieldView.h"
#include "game/PixelField.h"
#include "game/Session.h"
#include "game/SessionHost.h"
#include "settings/Settings.h"

namespace zk::test {

// The settings that the tests' sessions and fields are handed.
inline TGameSettings& Settings() {
    static TGameSettings settings;
    return settings;
}
inline void SetSettings(int32_t dlinax, int32_t dlinay, int32_t delta, int32_t zazor, int32_t count) {
    Settings() = TGameSettings{dlinax, dlinay, delta, zazor, count};
}
inline void DefaultSettings() { SetSettings(50, 45, 10, 1, 4); }

// Slightly over 100 ms, so that ten ticks always reach a second and nine never
// do, whatever the rounding of the day fractions.
constexpr TDateTime TickLength = 0.1001 * OneSecond;

class TScriptHost : public TSessionHost {
public:
    bool shown = true;
    TDateTime now = 1000.0;
    std::string nameAnswer;
    std::string stamp = "22.12.2026 05:00:00";
    std::deque<int32_t> cells; // answers to RandomBelow(n) for n > 2, in order
    TRandom bits;              // answers to RandomBelow(2)
    std::vector<std::string> calls;   // pointer, tick and prompt calls in order
    std::vector<bool> rests;          // each change of the ticks' rest, in order
    std::vector<std::string> history; // appended lines
    std::vector<std::string> statuses;
    std::string keys;
    int randomCalls = 0;

    bool IsShown() override { return shown; }
    void StopTicks() override { calls.push_back("StopTicks"); }
    void StartTicks() override { calls.push_back("StartTicks"); }
    void RestTicks(bool resting) override { rests.push_back(resting); }
    std::string AskName() override {
        calls.push_back("AskName");
        return nameAnswer;
    }
    void AppendHistory(const std::string& line) override { history.push_back(line); }
    std::string TimeStamp() override { return stamp; }
    TDateTime CurrentTime() override { return now; }
    int32_t RandomBelow(int32_t n) override {
        ++randomCalls;
        if (n <= 1) return 0;
        if (n == 2) return bits.Below(2);
        if (cells.empty()) return 0;
        const int32_t v = cells.front();
        cells.pop_front();
        return std::min(v, n - 1);
    }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void SetKeys(const std::string& text) override { keys = text; }
    void HidePointer() override { calls.push_back("HidePointer"); }
    void ShowPointer() override { calls.push_back("ShowPointer"); }
    void ParkPointer() override { calls.push_back("ParkPointer"); }
    std::string Title() override { return W("Зоркубик"); }
};

struct TOp {
    enum TKind { Cube, Text, Clear } kind;
    int32_t x = 0, y = 0;
    TColor colour = 0; // the cube's colour, the text's font colour
    bool inCells = false;
    int32_t inset = 0;
    std::string text;
    TColor back = 0;
    int32_t size = 0;
};

// Records every paint and paints nothing.
class TRecordingField : public TFieldView {
public:
    int32_t width = 500, height = 450;
    std::vector<TOp> ops;

    void DrawCube(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset) override {
        ops.push_back({TOp::Cube, x, y, colour, inCells, inset, {}, 0, 0});
    }
    void WriteText(int32_t x, int32_t y, const std::string& text, TColor font, TColor back,
                   int32_t size) override {
        ops.push_back({TOp::Text, x, y, font, false, 0, text, back, size});
    }
    void ClearField() override { ops.push_back({TOp::Clear, 0, 0, 0, false, 0, {}, 0, 0}); }
    int32_t FieldWidth() const override { return width; }
    int32_t FieldHeight() const override { return height; }
    TColor FieldColour() const override { return clWhite; }
};

// Stands in for a font: a text's box is size / 2 pixels per byte by size
// pixels, filled with the background, with one pixel of the font colour.
inline void PaintTextBox(uint32_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, const std::string& text,
                         TColor font, TColor back, int32_t size, TFieldRect* touched = nullptr,
                         std::ptrdiff_t stride = 0) {
    if (stride == 0) stride = w;
    const int64_t x2 = static_cast<int64_t>(x) + static_cast<int64_t>(text.size()) * (size / 2);
    const int64_t y2 = static_cast<int64_t>(y) + size;
    const int32_t l = static_cast<int32_t>(std::clamp<int64_t>(x, 0, w));
    const int32_t t = static_cast<int32_t>(std::clamp<int64_t>(y, 0, h));
    const int32_t r = static_cast<int32_t>(std::clamp<int64_t>(x2, 0, w));
    const int32_t b = static_cast<int32_t>(std::clamp<int64_t>(y2, 0, h));
    for (int32_t py = t; py < b; ++py)
        for (int32_t px = l; px < r; ++px) pixels[py * stride + px] = 0xFF000000u | back;
    if (l < r && t < b) pixels[t * stride + l] = 0xFF000000u | font;
    if (touched) *touched = {l, t, r, b};
}

// Paints into the buffer it was given once after Resize, as a window's image
// over the same pixels does, without going through the field.
class TBoxRenderer : public TFieldTextRenderer {
public:
    int calls = 0;
    uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;

    void Wrap(TPixelField& field) {
        pixels = field.Data();
        stride = field.BytesPerLine() / 4;
    }
    TFieldRect RenderText(TPixelField& field, int32_t x, int32_t y, const std::string& text, TColor font,
                          TColor back, int32_t size) override {
        ++calls;
        TFieldRect r;
        PaintTextBox(pixels, field.Width(), field.Height(), x, y, text, font, back, size, &r, stride);
        return r;
    }
};

// The plain reading of the drawing rules: every square painted pixel by
// pixel at once, the corners in 64 bits.
class TReferenceField : public TFieldView {
public:
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

    void Resize(int32_t w, int32_t h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
    }
    void DrawCube(int32_t x, int32_t y, TColor colour, bool inCells, int32_t inset) override {
        const int64_t d = Settings().delta;
        const int64_t x1 = inCells ? x * d + inset : x, y1 = inCells ? y * d + inset : y;
        const int64_t x2 = x1 + d - 2 * static_cast<int64_t>(inset), y2 = y1 + d - 2 * static_cast<int64_t>(inset);
        for (int64_t py = std::max<int64_t>(y1, 0); py < std::min<int64_t>(y2, height); ++py)
            for (int64_t px = std::max<int64_t>(x1, 0); px < std::min<int64_t>(x2, width); ++px)
                pixels[static_cast<size_t>(py * width + px)] = 0xFF000000u | colour;
    }
    void WriteText(int32_t x, int32_t y, const std::string& text, TColor font, TColor back,
                   int32_t size) override {
        if (!pixels.empty()) PaintTextBox(pixels.data(), width, height, x, y, text, font, back, size);
    }
    void ClearField() override { std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu); }
    int32_t FieldWidth() const override { return width; }
    int32_t FieldHeight() const override { return height; }
    TColor FieldColour() const override { return clWhite; }
};

inline bool SamePixels(TPixelField& field, const TReferenceField& ref) {
    const uint32_t* data = field.Data();
    if (field.Width() != ref.width || field.Height() != ref.height) return false;
    const std::ptrdiff_t stride = field.BytesPerLine() / 4;
    for (int32_t y = 0; y < ref.height; ++y) {
        const auto row = ref.pixels.begin() + static_cast<std::ptrdiff_t>(y) * ref.width;
        if (!std::equal(row, row + ref.width, data + y * stride)) return false;
    }
    return true;
}

// One tick, the clock moved on first.
inline void TickOnce(TGameSession& session, TScriptHost& host) {
    host.now += TickLength;
    session.Tick();
}

} // namespace zk::test
