/*
 * Checks the conversion between logical pixels, counted at 96 dots an inch, and the pixels of a
 * denser or coarser screen. The first tests pin the rounding of single lengths, of pointer
 * positions and of rectangle edges. The last one takes the real layouts of the parameters dialog,
 * the input dialog and the game field, scales them and checks that everything keeps its size
 * within a pixel and that dialog controls stay inside their client area. The ExpectScaled helpers
 * hold that one-pixel rule for lengths and rectangles.
 */
#include "common/DisplayScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/InputDialogModel.h"
#include "game/Layout.h"
#include "settings/ParamsDialog.h"

using namespace zk;

namespace {

// 100, 125 and 150 percent.
constexpr int kDpis[] = {96, 120, 144};

// A device length is the logical one times the scale, within a pixel.
void ExpectScaled(int logical, int device, int dpi, const std::string& what) {
    // Both sides are multiplied by 96 to avoid a division, so 96 here is one device pixel. For 75
    // at 144 the exact length is 112.5; the device length 113 gives 113 * 96 - 75 * 144 = 48, half
    // a pixel off.
    EXPECT_LE(std::abs(device * 96.0 - logical * dpi), 96.0) << what << " at " << dpi;
}

// A scaled width is the difference of two rounded edges, each up to half a pixel off, so it can
// miss the exact width by up to a whole pixel. That is why the rule allows one pixel and not a
// half.
void ExpectScaled(TRect logical, TRect device, int dpi, const std::string& what) {
    ExpectScaled(logical.Left, device.Left, dpi, what + " left");
    ExpectScaled(logical.Top, device.Top, dpi, what + " top");
    ExpectScaled(logical.Width, device.Width, dpi, what + " width");
    ExpectScaled(logical.Height, device.Height, dpi, what + " height");
}

} // namespace

TEST(DisplayScale, LengthsRoundedAndPointerPixelsTurnedBack) {
    const struct {
        // Lengths round halves away from zero, while the way back rounds down: -2 at 120 is -2.5
        // and becomes -3, and device pixel -3 lies at -2.4, which belongs to logical pixel -3. So
        // "back" may differ from "logical".
        int dpi, logical, device, back;
    } cases[] = {
        {96, 0, 0, 0},      {96, 75, 75, 75},     {96, -7, -7, -7},
        {120, 4, 5, 4},     {120, 2, 3, 2},       {120, 10, 13, 10}, // 12.5 rounds up
        {120, -2, -3, -3},  {144, 1, 2, 1},       {144, 3, 5, 3},
        {144, 75, 113, 75}, {144, -1, -2, -2},    {0, 40, 40, 40}, // no scale counts as 96
    };
    for (const auto& c : cases) {
        const TDisplayScale s{c.dpi};
        EXPECT_EQ(s.ToDevice(c.logical), c.device) << c.dpi << " " << c.logical;
        EXPECT_EQ(s.ToLogical(c.device), c.back) << c.dpi << " " << c.device;
    }
    // Every logical pixel of a wide field is found again at its first device
    // pixel, and every device pixel of the field shows one of the field's.
    for (int dpi : {72, 96, 120, 144, 168, 192}) {
        const TDisplayScale s{dpi};
        for (int x = -30; x <= 2000; ++x) {
            // Below 96 several logical pixels share one device pixel, so not every one can be
            // found again.
            if (dpi >= 96) {
                EXPECT_EQ(s.ToLogical(s.FirstDevicePixel(x)), x) << dpi << " " << x;
            }
        }
        for (int width : {1, 7, 13, 500, 1999}) {
            const int device = s.ToDevice(width);
            // The last device pixel of a field must not point past its last logical one: 7 at 120
            // is 9 pixels wide, and pixel 8 turns back into 6.
            EXPECT_LT(s.ToLogical(device - 1), width) << dpi << " " << width;
            // Below 96 one more pixel may be skipped at the end: 7 at 72 is 5 wide, and pixel 4
            // turns back into 5, not 6.
            EXPECT_GE(s.ToLogical(device - 1), width - 1 - (dpi < 96)) << dpi << " " << width;
        }
    }
}

TEST(DisplayScale, RectanglesByTheirEdgesStayAbutting) {
    const TDisplayScale s{120};
    const TRect left{3, 5, 7, 9}, right{10, 5, 7, 9};
    const TRect l = s.ToDevice(left), r = s.ToDevice(right);
    EXPECT_EQ(l.Right(), r.Left);
    // The edges are scaled and the size follows from them: top 5 goes to 6 and bottom 14 to 18, so
    // the height is 12, while 9 scaled alone would give 11.
    EXPECT_EQ(l, (TRect{4, 6, 9, 12}));
    EXPECT_EQ(s.ToDevice(TSize{216, 91}), (TSize{270, 114}));
}

TEST(DisplayScale, EveryWindowPlanScaledWithinAPixel) {
    const TDialogPlan& params = TParamsDialog::Plan();
    // Two wrapped prompts and one extra button, so that labels, edits and buttons are all present.
    const TInputLayout input = LayoutInputFields({{{689, 65}, {10, 13}}, 21, {75, 25}}, 1);
    const TFieldLayout field = LayoutField(20, 30, 25);
    for (int dpi : kDpis) {
        const TDisplayScale s{dpi};
        ExpectScaled(params.Client.Width, s.ToDevice(params.Client).Width, dpi, "parameters client");
        ExpectScaled(params.Client.Height, s.ToDevice(params.Client).Height, dpi, "parameters client");
        ExpectScaled(params.FontPixels, s.ToDevice(params.FontPixels), dpi, "parameters font");
        for (const TDialogControl& c : params.Controls) {
            const TRect d = s.ToDevice(c.Bounds);
            ExpectScaled(c.Bounds, d, dpi, "parameters " + c.Name);
            // A control inside the client at 96 must not be cut off by rounding at another scale.
            EXPECT_LE(d.Right(), s.ToDevice(params.Client.Width)) << c.Name << " at " << dpi;
            EXPECT_LE(d.Bottom(), s.ToDevice(params.Client.Height)) << c.Name << " at " << dpi;
        }

        // One list, so that every kind of control goes through the same checks.
        std::vector<TRect> controls = input.Labels;
        controls.insert(controls.end(), input.Edits.begin(), input.Edits.end());
        controls.insert(controls.end(), input.Buttons.begin(), input.Buttons.end());
        controls.push_back(input.Ok);
        controls.push_back(input.Cancel);
        const TSize client = s.ToDevice(input.Client);
        ExpectScaled(input.Client.Width, client.Width, dpi, "input client");
        ExpectScaled(input.Client.Height, client.Height, dpi, "input client");
        for (const TRect& c : controls) {
            const TRect d = s.ToDevice(c);
            ExpectScaled(c, d, dpi, "input control");
            EXPECT_LE(d.Right(), client.Width) << dpi;
            EXPECT_LE(d.Bottom(), client.Height) << dpi;
        }
        // Ok and Cancel keep the same gap on each side of the middle.
        const TRect ok = s.ToDevice(input.Ok), cancel = s.ToDevice(input.Cancel);
        // The pixel of slack is needed: at 144 the left gap 315 becomes 473, while on the right
        // 1182 - 710 leaves 472.
        EXPECT_LE(std::abs((ok.Left - 0) - (client.Width - cancel.Right())), 1) << dpi;

        const TLayoutBoxes<int32_t>& b = field.Applied;
        const TRect fieldBox = s.ToDevice(TRect{b.FieldLeft, b.FieldTop, b.FieldWidth, b.FieldHeight});
        ExpectScaled(TRect{b.FieldLeft, b.FieldTop, b.FieldWidth, b.FieldHeight}, fieldBox, dpi, "field");
        ExpectScaled(b.LinesLeft, s.ToDevice(b.LinesLeft), dpi, "lines");
        ExpectScaled(b.ClientWidth, s.ToDevice(b.ClientWidth), dpi, "game client");
        ExpectScaled(b.ClientHeight, s.ToDevice(b.ClientHeight), dpi, "game client");
        // The lines begin right of the field, as at 96.
        EXPECT_GT(s.ToDevice(b.LinesLeft), fieldBox.Right()) << dpi;
        // A cell is delta times the scale wide, within a pixel, wherever it lies.
        for (int cell = 0; cell < 30; ++cell) {
            // The width is taken between the first pixels of two neighbouring cells, so cells
            // drawn this way neither overlap nor leave a gap.
            const int from = s.FirstDevicePixel(cell * 20), to = s.FirstDevicePixel((cell + 1) * 20);
            ExpectScaled(20, to - from, dpi, "cell");
        }
    }
}
