#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "GameHarness.h"
#include "game/Layout.h"

using namespace zk;
using namespace zk::test;

namespace {

class PixelFieldTest : public ::testing::Test {
protected:
    void SetUp() override { DefaultSettings(); }
    void TearDown() override { DefaultSettings(); }
};

// Every pixel inside the rectangle has the colour, every other one is white.
::testing::AssertionResult PaintedExactly(TPixelField& f, TFieldRect r, TColor colour) {
    for (int32_t y = 0; y < f.Height(); ++y)
        for (int32_t x = 0; x < f.Width(); ++x) {
            const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            const TColor want = inside ? colour : clWhite;
            if (f.PixelAt(x, y) != want)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                                     << f.PixelAt(x, y) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

TEST_F(PixelFieldTest, DrawCubeCornersAndClipping) {
    struct Case {
        int32_t delta, x, y;
        bool inCells;
        int32_t inset;
        TFieldRect painted; // clipped to the 500 x 450 field; empty: nothing
    };
    const Case cases[] = {
        {10, 0, 0, true, 0, {0, 0, 10, 10}},
        {10, 49, 44, true, 0, {490, 440, 500, 450}},
        {10, 100, 200, false, 1, {100, 200, 108, 208}},
        {10, 3, 4, true, -200, {0, 0, 240, 250}},
        {10, 3, 4, true, 2, {32, 42, 38, 48}},
        {10, 495, 445, false, 0, {495, 445, 500, 450}},
        {10, -5, -5, false, 0, {0, 0, 5, 5}},
        {10, 50, 0, true, 0, {}},
        {10, -1, 0, true, 0, {}},
        {10, 3, 4, true, 5, {}},  // side 0
        {10, 3, 4, true, 6, {}},  // side -2
        {10, 3, 4, false, 5, {}}, // side 0, in pixels
        {0, 3, 4, true, 0, {}},
        {-7, 3, 4, true, 0, {}},
        {-7, 3, 4, true, -10, {}},
        {-7, -3, -3, true, -20, {1, 1, 34, 34}},
        {INT_MAX, 0, 0, true, 0, {0, 0, 500, 450}},
        {INT_MAX, 1, 0, true, 0, {}},
        {INT_MIN, -1, -1, true, INT_MIN, {0, 0, 500, 450}},
        {10, INT_MAX, INT_MAX, true, INT_MIN, {}},
        {10, INT_MIN, INT_MIN, false, INT_MIN, {0, 0, 500, 450}},
        {INT_MAX, INT_MAX, INT_MAX, false, INT_MIN, {}},
    };
    for (const Case& c : cases) {
        test::Settings().delta = c.delta;
        TPixelField f{test::Settings()};
        f.Resize(500, 450);
        f.TakeDirty();
        f.DrawCube(c.x, c.y, clRed, c.inCells, c.inset);
        const TFieldRect painted = c.painted.Empty() ? TFieldRect{} : c.painted;
        EXPECT_TRUE(PaintedExactly(f, painted, clRed))
            << "delta " << c.delta << " at " << c.x << "," << c.y << (c.inCells ? " cells" : " pixels")
            << " inset " << c.inset;
        EXPECT_EQ(f.TakeDirty(), painted);
    }
}

// A block of cells paints what its cells one by one paint, wherever it
// starts and however far it reaches, with any cell size.
TEST_F(PixelFieldTest, BlocksOfCellsAtTheEdges) {
    struct Case {
        int32_t delta, x, y, columns, rows;
    };
    const Case cases[] = {
        {10, 0, 0, 50, 45},         {10, 45, 40, 10, 10},       {10, -3, -3, 6, 6},
        {10, 50, 0, 3, 45},         {10, -1, 0, 1, 45},         {10, 7, INT_MAX - 2, 2, 8},
        {10, INT_MAX - 1, 3, 4, 2}, {10, 7, INT_MIN, 2, 8},     {10, INT_MIN + 1, 0, INT_MAX, 1},
        {10, 2, 44, 1, 1},          {7, 70, 0, 3, 70},          {0, 1, 1, 3, 3},
        {-10, 1, 1, 3, 3},          {INT_MAX, -1, -1, 3, 3},    {1, 490, 0, 12, 450},
        {10, 4, 3, 0, 5},           {10, 4, 3, 5, 0},           {10, 4, 3, -5, 5},
        {10, 4, 3, 5, -5},
    };
    for (const Case& c : cases) {
        // At most 6000 picks: a longer block lies outside the field but for that many cells.
        const int64_t count = std::clamp<int64_t>(int64_t{c.columns} * c.rows, 0, 6000);
        const int32_t columns = c.rows > 0 ? static_cast<int32_t>(std::min<int64_t>(c.columns, count / c.rows)) : c.columns;
        // Picks of 0, 1 and other numbers, which pick the second colour too.
        std::vector<int32_t> picks(static_cast<size_t>(count));
        for (size_t k = 0; k < picks.size(); ++k) picks[k] = k % 3 == 0 ? 0 : k % 3 == 1 ? 1 : -7;
        const TColor colours[2] = {clBlue, clRed};
        TPixelField f{test::Settings()};
        TReferenceField ref;
        f.Resize(500, 450);
        ref.Resize(500, 450);
        // A cell of 10 pixels first: the block's cells are of that size or
        // make a new grid.
        test::Settings().delta = 10;
        f.DrawCube(0, 0, clGreen, true, 0);
        ref.DrawCube(0, 0, clGreen, true, 0);
        test::Settings().delta = c.delta;
        f.DrawCubeBlock(c.x, c.y, columns, c.rows, picks.data(), colours);
        ref.DrawCubeBlock(c.x, c.y, columns, c.rows, picks.data(), colours);
        EXPECT_TRUE(SamePixels(f, ref)) << "delta " << c.delta << " block at " << c.x << "," << c.y << ", "
                                        << columns << " x " << c.rows;
    }
}

// Frames of noise over the whole field, as the game paints them, at cell
// sizes that take each way of painting a row of cells, on a field that is
// not a whole number of cells.
TEST_F(PixelFieldTest, NoiseFramesAtEveryCellSize) {
    for (int32_t delta : {1, 2, 3, 4, 5, 8, 9, 10, 12, 13, 16, 17, 20, 24, 25, 30, 32, 33, 40, 48, 49, 64, 65, 100}) {
        test::Settings().delta = delta;
        TRandom r;
        r.Seed(static_cast<uint64_t>(delta));
        TPixelField f{test::Settings()};
        TReferenceField ref;
        f.Resize(503, 451);
        ref.Resize(503, 451);
        const int32_t columns = (503 + delta - 1) / delta, rows = (451 + delta - 1) / delta;
        std::vector<int32_t> picks(static_cast<size_t>(columns * rows));
        const TColor colours[2] = {clBlue, clWhite};
        for (int frame = 0; frame < 3; ++frame) {
            for (int32_t& pick : picks) pick = r.Below(2);
            f.DrawCubeBlock(0, 0, columns, rows, picks.data(), colours);
            ref.DrawCubeBlock(0, 0, columns, rows, picks.data(), colours);
            ASSERT_TRUE(SamePixels(f, ref)) << "delta " << delta << " frame " << frame;
        }
    }
}

TEST_F(PixelFieldTest, ResizeBoundsTheFieldAndClearsIt) {
    struct Case {
        int32_t w, h, wantW, wantH;
    };
    for (const Case& c : {Case{500, 450, 500, 450}, Case{0, 10, 0, 10}, Case{-5, 7, 0, 7},
                          Case{5000, 450, 5000, 450}, Case{4097, 4097, 4097, 4095},
                          Case{INT_MAX, 3, 1 << 24, 1}, Case{INT_MIN, INT_MIN, 0, 0}}) {
        TPixelField f{test::Settings()};
        f.Resize(20, 20);
        f.DrawCube(0, 0, clBlue, true, 0);
        f.Resize(c.w, c.h);
        EXPECT_EQ(std::make_tuple(f.Width(), f.Height(), f.FieldWidth(), f.FieldHeight()),
                  std::make_tuple(c.wantW, c.wantH, c.wantW, c.wantH));
        EXPECT_EQ(f.BytesPerLine(), 4 * c.wantW);
        EXPECT_EQ(f.TakeDirty(), (TFieldRect{0, 0, c.wantW, c.wantH}));
        for (int32_t delta : {0, 10, 3}) {
            test::Settings().delta = delta;
            f.DrawCube(0, 0, clRed, true, -3);
            f.DrawCube(1, 1, clRed, true, 0);
        }
        f.WriteText(0, 0, "x", clRed, clLime, 10);
        f.ClearField();
        if (c.wantW * c.wantH == 0) {
            EXPECT_EQ(f.Data(), nullptr);
        } else {
            EXPECT_TRUE(PaintedExactly(f, {}, clRed));
            EXPECT_EQ(f.Data()[0], 0xFFFFFFFFu); // opaque white, as Format_RGB32 reads it
        }
    }
}

TEST_F(PixelFieldTest, WriteTextGoesThroughTheRendererAfterEarlierPaints) {
    TBoxRenderer renderer;
    TPixelField f(test::Settings(), &renderer);
    f.Resize(500, 450);
    renderer.Wrap(f);
    f.DrawCube(0, 0, clBlue, true, 0); // recorded, painted before the text
    f.TakeDirty();
    f.DrawCube(1, 0, clBlue, true, 0);
    f.WriteText(5, 3, "abcd", clRed, clLime, 20);
    EXPECT_EQ(renderer.calls, 1);
    EXPECT_EQ(f.PixelAt(12, 2), clBlue);
    EXPECT_EQ(f.PixelAt(12, 5), clLime); // the text over the cell painted before it
    EXPECT_EQ(f.PixelAt(5, 3), clRed);
    EXPECT_EQ(f.PixelAt(44, 22), clLime);
    EXPECT_EQ(f.PixelAt(45, 22), clWhite);
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{5, 0, 45, 23}));
    f.WriteText(490, 440, "abcd", clRed, clLime, 20); // cut off at the edges
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{490, 440, 500, 450}));

    TPixelField bare{test::Settings()};
    bare.Resize(50, 50);
    bare.TakeDirty();
    bare.WriteText(0, 0, "abcd", clRed, clLime, 20);
    EXPECT_TRUE(bare.TakeDirty().Empty());
    EXPECT_TRUE(PaintedExactly(bare, {}, clRed));
}

// Outside memory for the field's pixels: rows `stride` pixels apart, the
// pixels beyond the field's width black, and a new identity on every Move.
class TTestPlacer : public TPixelPlacer {
public:
    std::vector<uint32_t> memory;
    TPixelPlace place;
    int32_t width = 0, height = 0;

    void Move(int32_t w, int32_t h, std::ptrdiff_t stride) {
        width = w;
        height = h;
        memory.assign(static_cast<size_t>(stride) * static_cast<size_t>(std::max(h, 1)), 0xFF000000u);
        place = {memory.data(), stride, place.Identity + 1};
    }
    TPixelPlace Place() override { return place; }
    bool MarginsUntouched() const {
        for (int32_t y = 0; y < height; ++y)
            for (std::ptrdiff_t x = width; x < place.Stride; ++x)
                if (memory[static_cast<size_t>(y * place.Stride + x)] != 0xFF000000u) return false;
        return true;
    }
};

// Deferred cell painting against painting every square at once: any mix of
// operations (single cells and blocks of them), cell sizes changed on the
// way, more colours than a palette holds, fields not a whole number of cells; in the field's own pixels and
// in outside memory whose rows are farther apart than the field is wide.
TEST_F(PixelFieldTest, DeferredPaintingMatchesImmediatePainting) {
    struct Case {
        int32_t w, h;
        bool placed;
    };
    for (const Case& c : {Case{500, 450, false}, Case{97, 61, false}, Case{1, 1, false}, Case{0, 5, false},
                          Case{97, 61, true}, Case{500, 450, true}}) {
        TRandom r;
        r.Seed(static_cast<uint64_t>(c.w) * 1000 + c.h);
        TBoxRenderer renderer;
        TPixelField f(test::Settings(), &renderer);
        TReferenceField ref;
        TTestPlacer placer;
        f.Resize(c.w, c.h);
        if (c.placed) {
            placer.Move(c.w, c.h, c.w + 13);
            f.SetPlacer(&placer);
        }
        renderer.Wrap(f);
        ref.Resize(c.w, c.h);
        const int32_t deltas[] = {10, 10, 10, 7, 1, 0, -3, 30, 4, 13, 20, 45};
        for (int step = 0; step < 4000; ++step) {
            test::Settings().delta = deltas[r.Below(12)];
            const TColor colour =
                r.Below(4) == 0 ? static_cast<TColor>(r.Below(1 << 24)) : (r.Below(2) ? clBlue : clWhite);
            const int32_t x = r.Below(60) - 5, y = r.Below(60) - 5, inset = r.Below(50) - 25;
            const int kind = r.Below(20);
            // A block of cells (the reference paints it cell by cell), now
            // and then reaching outside the grid.
            const int32_t columns = r.Below(7), rows = r.Below(70);
            std::vector<int32_t> picks(static_cast<size_t>(columns * rows));
            for (int32_t& pick : picks) pick = r.Below(2);
            const TColor pair[2] = {r.Below(2) ? clBlue : colour, r.Below(4) ? clWhite : colour ^ 0x10};
            for (TFieldView* view : {static_cast<TFieldView*>(&f), static_cast<TFieldView*>(&ref)}) {
                switch (kind) {
                case 0: view->ClearField(); break;
                case 1: view->DrawCube(x * 9, y * 9, colour, false, inset); break;
                case 2: view->DrawCube(x, y, colour, true, inset); break;
                case 3: view->WriteText(x * 9, y * 9, "ab", colour, clLime, 12); break;
                case 5:
                case 6: view->DrawCubeBlock(x, y - 5, columns, rows, picks.data(), pair); break;
                default: view->DrawCube(x, y, colour, true, 0); break;
                }
            }
            if (kind == 4) f.TakeDirty();
            if (step % 97 == 0) {
                ASSERT_TRUE(SamePixels(f, ref)) << c.w << "x" << c.h << " step " << step;
            }
        }
        EXPECT_TRUE(SamePixels(f, ref));
        if (c.placed) {
            EXPECT_TRUE(f.PaintsStraight());
            EXPECT_EQ(f.Data(), placer.memory.data());
            EXPECT_TRUE(placer.MarginsUntouched());
        }
    }
}

// A cell square in the colour its cell shows already paints nothing, and
// nothing of it is dirty; what other paints cover is painted again.
TEST_F(PixelFieldTest, OnlyWhatChangesIsPainted) {
    TBoxRenderer renderer;
    TPixelField f(test::Settings(), &renderer);
    f.Resize(100, 80);
    renderer.Wrap(f);
    f.TakeDirty();
    const TFieldRect cell{20, 30, 30, 40}; // column 2, row 3 of 10-pixel cells
    struct Step {
        const char* what;
        std::function<void()> paint;
        TFieldRect dirty;
        TColor atCell;
    };
    const Step steps[] = {
        {"white on the new white field", [&] { f.DrawCube(2, 3, clWhite, true, 0); }, {}, clWhite},
        {"blue", [&] { f.DrawCube(2, 3, clBlue, true, 0); }, cell, clBlue},
        {"blue again", [&] { f.DrawCube(2, 3, clBlue, true, 0); }, {}, clBlue},
        {"a square in pixels over it", [&] { f.DrawCube(22, 32, clRed, false, 4); }, {22, 32, 24, 34}, clRed},
        {"blue over the square", [&] { f.DrawCube(2, 3, clBlue, true, 0); }, cell, clBlue},
        {"text over it", [&] { f.WriteText(21, 31, "a", clRed, clLime, 10); }, {21, 31, 26, 41}, clLime},
        {"blue over the text", [&] { f.DrawCube(2, 3, clBlue, true, 0); }, cell, clBlue},
        {"cleared", [&] { f.ClearField(); }, {0, 0, 100, 80}, clWhite},
        {"white on the cleared field", [&] { f.DrawCube(2, 3, clWhite, true, 0); }, {}, clWhite},
        {"red, then white again in one go",
         [&] {
             f.DrawCube(2, 3, clRed, true, 0);
             f.DrawCube(2, 3, clWhite, true, 0);
         },
         {}, clWhite},
        {"two cells apart, one of them unchanged",
         [&] {
             f.DrawCube(1, 3, clBlue, true, 0);
             f.DrawCube(2, 3, clWhite, true, 0);
             f.DrawCube(5, 3, clBlue, true, 0);
         },
         {10, 30, 60, 40}, clWhite},
        {"another cell size: nothing known", [&] {
             test::Settings().delta = 5;
             f.DrawCube(4, 6, clWhite, true, 0);
         }, {20, 30, 25, 35}, clWhite},
    };
    for (const Step& step : steps) {
        step.paint();
        EXPECT_EQ(f.TakeDirty(), step.dirty) << step.what;
        EXPECT_EQ(f.PixelAt(22, 32), step.atCell) << step.what;
    }
    EXPECT_EQ(f.PixelAt(15, 35), clBlue);
    EXPECT_EQ(f.PixelAt(55, 35), clBlue);
}

// A text written again where nothing has been painted over it since changes
// no pixel, and is not written again; anything painted over any part of it
// makes the next writing a real one.
TEST_F(PixelFieldTest, ATextIsWrittenAgainOnlyOverWhatChanged) {
    TBoxRenderer renderer;
    TPixelField f(test::Settings(), &renderer);
    TTestPlacer placer;
    placer.Move(100, 80, 128);
    f.SetPlacer(&placer);
    f.Resize(100, 80);
    renderer.Wrap(f);
    f.TakeDirty();
    const auto text = [&] { f.WriteText(10, 10, "ab", clRed, clLime, 10); };
    text();
    const TFieldRect box = f.TakeDirty();
    ASSERT_FALSE(box.Empty());
    struct Step {
        const char* what;
        std::function<void()> before;
        int writes;
    };
    const Step steps[] = {
        {"nothing", [] {}, 0},
        {"another text elsewhere", [&] { f.WriteText(60, 60, "c", clBlue, clWhite, 10); }, 0},
        {"a cell elsewhere", [&] { f.DrawCube(8, 7, clBlue, true, 0); }, 0},
        {"the text in another colour", [&] { f.WriteText(10, 10, "ab", clBlue, clLime, 10); }, 1},
        {"another text over a part of it", [&] { f.WriteText(box.Right - 1, box.Bottom - 1, "c", clBlue, clWhite, 10); }, 1},
        {"a cell over it", [&] { f.DrawCube(1, 1, clBlue, true, 0); }, 1},
        {"a square in pixels inside it", [&] { f.DrawCube(box.Left + 2, box.Top + 2, clGreen, false, 4); }, 1},
        {"a noise block", [&] {
             const int32_t picks[4] = {1, 0, 1, 0};
             const TColor colours[2] = {clWhite, clBlue};
             f.DrawCubeBlock(0, 0, 2, 2, picks, colours);
         }, 1},
        {"cleared", [&] { f.ClearField(); }, 1},
        {"the window's memory made anew", [&] {
             placer.Move(100, 80, 100);
             renderer.Wrap(f);
         }, 1},
    };
    for (const Step& step : steps) {
        step.before();
        f.TakeDirty();
        const int calls = renderer.calls;
        text();
        EXPECT_EQ(renderer.calls - calls, step.writes) << step.what;
        EXPECT_EQ(f.TakeDirty(), step.writes ? box : TFieldRect{}) << step.what;
        EXPECT_EQ(f.PixelAt(10, 10), clRed) << step.what;
        EXPECT_EQ(f.PixelAt(box.Right - 1, box.Bottom - 1), clLime) << step.what;
    }
}

// A new field whose memory a placer gives holds no buffer of its own on
// the way: it is made white where it is placed.
TEST_F(PixelFieldTest, ANewFieldGoesStraightToItsPlace) {
    TPixelField f{test::Settings()};
    f.Resize(300, 200);
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{0, 0, 300, 200}));
    EXPECT_EQ(f.OwnBytes(), 0u);
    TTestPlacer placer;
    placer.Move(300, 200, 320);
    f.SetPlacer(&placer);
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{0, 0, 300, 200})) << "the place's memory is painted white";
    EXPECT_TRUE(PaintedExactly(f, {}, clRed));
    EXPECT_TRUE(placer.MarginsUntouched());
    EXPECT_EQ(f.OwnBytes(), 0u);

    TPixelField own{test::Settings()}; // no place: its own buffer once it is painted, and no change shown for it
    own.Resize(300, 200);
    own.TakeDirty();
    EXPECT_EQ(own.OwnBytes(), 0u);
    EXPECT_TRUE(own.TakeDirty().Empty());
    own.DrawCube(1, 1, clRed, true, 0);
    EXPECT_EQ(own.TakeDirty(), (TFieldRect{10, 10, 20, 20}));
    EXPECT_GE(own.OwnBytes(), 300u * 200u * 4u);
    EXPECT_TRUE(PaintedExactly(own, {10, 10, 20, 20}, clRed));
}

// The field moves into outside memory once a placer gives it some: the
// picture so far goes with it. When that memory becomes other memory, the
// picture was lost with the old one: the field is white and wholly dirty.
TEST_F(PixelFieldTest, PicturesMoveWhereThePlacerPutsThem) {
    TPixelField f{test::Settings()};
    f.Resize(30, 20);
    f.DrawCube(1, 1, clRed, true, 0);
    TTestPlacer placer;
    placer.Move(30, 20, 40);
    f.SetPlacer(&placer);
    EXPECT_EQ(f.PixelAt(15, 15), clRed);
    EXPECT_EQ(placer.memory[15 * 40 + 15], 0xFFFF0000u);
    EXPECT_EQ(f.BytesPerLine(), 160);
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{0, 0, 30, 20}));
    f.DrawCube(2, 0, clBlue, true, 0);
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{20, 0, 30, 10}));
    EXPECT_EQ(placer.memory[5 * 40 + 25], 0xFF0000FFu);
    EXPECT_TRUE(placer.MarginsUntouched());

    placer.Move(30, 20, 30); // the window's image made anew
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{0, 0, 30, 20}));
    EXPECT_TRUE(PaintedExactly(f, {}, clRed));
    f.DrawCube(2, 0, clBlue, true, 0); // not known to be blue any more
    EXPECT_EQ(f.TakeDirty(), (TFieldRect{20, 0, 30, 10}));

    placer.place = {}; // no place: back to the field's own pixels
    EXPECT_TRUE(PaintedExactly(f, {}, clRed));
    EXPECT_FALSE(f.PaintsStraight());
    EXPECT_EQ(f.BytesPerLine(), 120);
    f.Resize(10, 10);
    EXPECT_FALSE(f.PaintsStraight());
}

} // namespace
