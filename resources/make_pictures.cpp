// Draws the program's pictures: the splash picture, the help picture and the
// three pictures of the author window as 24-bit uncompressed BMP files, and
// the program's icon as PNG files at the sizes of the desktop's icon theme,
// as an SVG file and as a Windows icon file. Standard C++ only, so the
// pictures can be made again on any machine with the same bytes.
//
//   make_pictures OUTPUT_DIR
//
// Shapes are filled with their coverage of each pixel (16 samples a pixel),
// so edges, letters and slanted faces come out smooth.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- colours

struct Colour {
    // Channels run from 0 to 255 and alpha from 0 to 1, all as doubles, so blending keeps
    // fractions and rounding happens only when Byte writes a file. The channels are not multiplied
    // by alpha; Blend and Png rely on that.
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour White{255, 255, 255};
constexpr Colour Blue{0, 0, 255};
constexpr Colour Red{255, 0, 0};
constexpr Colour Fuchsia{255, 0, 255};
constexpr Colour Black{0, 0, 0};

// Mixes alpha along with the channels, so a gradient can fade out. t = 0 gives a and t = 1 gives
// b; t is not clamped here, so callers keep it within 0 to 1.
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The target takes its alpha from c, so the tint leaves transparency alone. Lighter(Blue, 0.45),
// for instance, gives 114.75, 114.75, 255.
Colour Lighter(Colour c, double t) { return Mix(c, Colour{255, 255, 255, c.a}, t); }
Colour Darker(Colour c, double t) { return Mix(c, Colour{0, 0, 0, c.a}, t); }
Colour WithAlpha(Colour c, double a) { return {c.r, c.g, c.b, a}; }

// Rounds before clamping, so 254.6 becomes 255 and anything below zero becomes 0 instead of
// wrapping in the cast. The bounds are long because lround returns long and std::clamp wants one
// type.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The paint of a shape: a colour, or a linear gradient between two points.
struct Paint {
    Colour from, to;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 1;
    bool gradient = false;

    // Left implicit so that drawing calls taking a Paint accept a plain Colour.
    Paint(Colour c) : from(c), to(c) {} // NOLINT: a colour is a paint
    static Paint Linear(Colour a, Colour b, double ax, double ay, double bx, double by) {
        Paint p(a);
        p.to = b;
        p.x0 = ax, p.y0 = ay, p.x1 = bx, p.y1 = by;
        p.gradient = true;
        return p;
    }
    // Projects the point onto the line from (x0, y0) to (x1, y1) and uses how far along it falls.
    // From (0, 0) to (0, 100), a point at y = 25 gets t = 0.25 whatever its x. Beyond the ends the
    // end colours continue, and a line of no length gives the first colour.
    Colour At(double x, double y) const {
        if (!gradient) return from;
        const double dx = x1 - x0, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        return Mix(from, to, std::clamp(t, 0.0, 1.0));
    }
};

// ---------------------------------------------------------------- geometry

struct Point {
    double x, y;
};

// Even-odd test: each edge crossed by a ray going right from the point flips the answer. The
// one-sided comparison of y counts a corner shared by two edges consistently and skips level
// edges, so the division never meets a zero. An empty polygon contains nothing.
bool InPolygon(const std::vector<Point>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Clamping t to the segment makes the nearest point an end when the foot of the perpendicular lies
// outside, which gives Strokes its round ends. A segment of no length acts as a single point.
double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Pulls the point into the rectangle left after taking the radius off each side and measures how
// far it moved: nothing in the middle, the distance to the corner's centre in a corner. The radius
// must not exceed half of either side, or std::clamp gets crossed bounds. Radius 0 accepts the
// whole box. Right and bottom edges are excluded, so boxes that touch never claim the same sample.
bool InRoundRect(double x0, double y0, double x1, double y1, double radius, double x, double y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    const double cx = std::clamp(x, x0 + radius, x1 - radius);
    const double cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Points along an ellipse's arc, angles in degrees, counter-clockwise on the
// screen (y grows downwards).
std::vector<Point> Arc(double cx, double cy, double rx, double ry, double from, double to, int steps) {
    // Both ends are included, so there are steps + 1 points, and steps must not be 0. When from is
    // greater than to, the arc runs clockwise.
    std::vector<Point> pts;
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * 3.14159265358979323846 / 180.0;
        pts.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return pts;
}

// ---------------------------------------------------------------- canvas

class Canvas {
public:
    // Pixels are stored row by row from the top. The sizes are widened before the multiplication,
    // so the product is not computed in int.
    Canvas(int w, int h, Colour fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    int Width() const { return w_; }
    int Height() const { return h_; }
    Colour At(int x, int y) const { return px_[Index(x, y)]; }

    // Fills the pixels of the box [x0, x1) x [y0, y1) by the share of their 16
    // samples that lie inside the shape.
    void Cover(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
               const Paint& paint, double opacity = 1) {
        // The box is widened to whole pixels and cut to the canvas, so shapes may hang over the
        // edge or lie wholly outside. It only limits the search: it must enclose the shape, since
        // parts beyond it are not drawn.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)));
        const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions. With 8 of
                // 16 inside and an opacity of 0.5, the pixel gets a share of 0.25. The paint is
                // read once, at the pixel's centre.
                int n = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++n;
                if (n > 0) Blend(x, y, paint.At(x + 0.5, y + 0.5), opacity * n / 16.0);
            }
    }

    void Rect(double x0, double y0, double x1, double y1, const Paint& paint, double opacity = 1) {
        RoundRect(x0, y0, x1, y1, 0, paint, opacity);
    }
    void RoundRect(double x0, double y0, double x1, double y1, double radius, const Paint& paint, double opacity = 1) {
        Cover(x0, y0, x1, y1, [=](double x, double y) { return InRoundRect(x0, y0, x1, y1, radius, x, y); }, paint,
              opacity);
    }
    void Polygon(const std::vector<Point>& poly, const Paint& paint, double opacity = 1) {
        // Starts from the first corner, so the polygon must have at least one point.
        double x0 = poly[0].x, y0 = poly[0].y, x1 = x0, y1 = y0;
        for (const Point& p : poly) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        Cover(x0, y0, x1, y1, [&](double x, double y) { return InPolygon(poly, x, y); }, paint, opacity);
    }
    void Ellipse(double cx, double cy, double rx, double ry, const Paint& paint, double opacity = 1) {
        Cover(cx - rx, cy - ry, cx + rx, cy + ry,
              [=](double x, double y) {
                  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                  return dx * dx + dy * dy <= 1;
              },
              paint, opacity);
    }
    // A pen of the given width drawn along each polyline, with round ends.
    void Strokes(const std::vector<std::vector<Point>>& lines, double width, const Paint& paint, double opacity = 1) {
        // The bounds start inside out. With no points at all they stay that way, and Cover's loops
        // run over nothing.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const auto& line : lines)
            for (const Point& p : line) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        const double h = width / 2;
        struct Segment {
            Point a, b;
            double x0, y0, x1, y1; // its box, widened by the pen
        };
        // All segments go into one Cover call, so a sample touched by several of them counts once.
        // Drawing them one by one would make a translucent pen darker wherever strokes cross or
        // join.
        std::vector<Segment> segments;
        for (const auto& line : lines)
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const Point a = line[i], b = line[i + 1];
                segments.push_back({a, b, std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
                                    std::max(a.y, b.y) + h});
            }
        Cover(x0 - h, y0 - h, x1 + h, y1 + h,
              [&](double x, double y) {
                  // The widened box is checked first because it is much cheaper than the distance
                  // with its square root, and this runs for 16 samples in each pixel of the area.
                  for (const Segment& s : segments)
                      if (x >= s.x0 && x <= s.x1 && y >= s.y0 && y <= s.y1 && SegmentDistance({x, y}, s.a, s.b) <= h)
                          return true;
                  return false;
              },
              paint, opacity);
    }
    // A soft shadow: a rounded box drawn in rings of falling opacity.
    void Shadow(double x0, double y0, double x1, double y1, double radius, double spread, double opacity) {
        const int rings = 6;
        // Each ring is a filled box, so the opacities pile up towards the middle, where all six
        // overlap. They combine by blending and not by adding: with an opacity of 0.5 the middle
        // reaches 1 - (1 - 0.5/6)^6, about 0.41.
        for (int i = rings; i >= 1; --i) {
            const double g = spread * i / rings;
            RoundRect(x0 - g, y0 - g, x1 + g, y1 + g, radius + g, Black, opacity / rings);
        }
    }
    // A soft light falling off from its middle.
    void Glow(double cx, double cy, double rx, double ry, Colour colour, double strength) {
        // d is 0 in the middle and 1 on the ellipse's edge, and the squared fall-off makes the
        // light meet its surroundings without a visible rim: halfway out it has a quarter of its
        // strength. Both radii must be non-zero. With Black as the colour it serves as a soft
        // ground shadow.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < 1) Blend(x, y, colour, strength * (1 - d) * (1 - d));
            }
    }
    // Darkens the corners a little, the way a lens does.
    void Vignette(double strength) {
        const double cx = w_ / 2.0, cy = h_ / 2.0;
        // Half the diagonal, so d comes close to 1 in the corners. The cube keeps the middle
        // nearly untouched: halfway out only an eighth of the strength is applied.
        const double far = std::sqrt(cx * cx + cy * cy);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy)) / far;
                Blend(x, y, Black, strength * d * d * d);
            }
    }
    void Frame(Colour c) {
        // The sides overlap in the corner pixels, so a translucent colour would come out stronger
        // there. Splash and Help pass opaque ones.
        Rect(0, 0, w_, 1, c);
        Rect(0, h_ - 1, w_, h_, c);
        Rect(0, 0, 1, h_, c);
        Rect(w_ - 1, 0, w_, h_, c);
    }

    bool WriteBmp(const std::string& path) const;
    bool WritePng(const std::string& path) const;
    std::vector<uint8_t> Png() const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x); }

    // Source over: the paint with its share laid over what is there.
    void Blend(int x, int y, Colour c, double share) {
        Colour& d = px_[Index(x, y)];
        // The paint's own alpha and its share of the pixel multiply into one weight. The result is
        // divided by the combined alpha to keep the stored channels unmultiplied: half-covering
        // red over an empty pixel gives red 255 with alpha 0.5, not a darker red. The test for
        // zero avoids dividing 0 by 0 when both are transparent.
        const double sa = std::clamp(c.a * share, 0.0, 1.0);
        const double da = d.a * (1 - sa);
        const double a = sa + da;
        if (a <= 0) {
            d = Colour{0, 0, 0, 0};
            return;
        }
        d = Colour{(c.r * sa + d.r * da) / a, (c.g * sa + d.g * da) / a, (c.b * sa + d.b * da) / a, a};
    }

    int w_, h_;
    std::vector<Colour> px_;
};

// ---------------------------------------------------------------- files

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first, as BMP and ICO want it: 0x1234 goes out as 34 12. Bits above the lowest 16
    // are dropped.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Put32Be(std::vector<uint8_t>& out, uint32_t v) {
    // High byte first, the order PNG uses for its lengths, sizes and checksums.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so an error at that last moment also shows in the
    // stream state read below. A file that could not be opened ends up there too, as false.
    f.close();
    return static_cast<bool>(f);
}

bool Canvas::WriteBmp(const std::string& path) const {
    // BMP rows take a multiple of four bytes. A width of 205 needs 615 bytes and gets 616; a width
    // of 80 needs 240 and stays there.
    const int stride = (w_ * 3 + 3) / 4 * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride * h_);
    std::vector<uint8_t> out;
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    // The whole file's length: two headers of 14 and 40 bytes, then the pixels. For 80 by 90 that
    // is 54 + 21600 = 21654. The offset written two fields later is where the pixels start, so the
    // 54 must match the headers actually written.
    Put32(out, 14 + 40 + imageSize);
    Put32(out, 0);
    Put32(out, 14 + 40);
    // BITMAPINFOHEADER: bottom-up rows, 24 bits, no compression, 96 dpi
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w_));
    Put32(out, static_cast<uint32_t>(h_));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    // Pixels per metre across and down: 96 / 0.0254 is about 3780.
    Put32(out, 3780);
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height in the header means the bottom row comes first. Each pixel is stored blue,
    // green, red, and alpha is dropped, so the canvas should be opaque by now.
    for (int y = h_ - 1; y >= 0; --y) {
        for (int x = 0; x < w_; ++x) {
            const Colour& c = px_[Index(x, y)];
            out.push_back(Byte(c.b));
            out.push_back(Byte(c.g));
            out.push_back(Byte(c.r));
        }
        for (int p = w_ * 3; p < stride; ++p) out.push_back(0);
    }
    return WriteFile(path, out);
}

// Deflate with the fixed code table and matches found through a hash chain:
// small, and plenty for pictures made of flat areas.
class Deflater {
public:
    // Writes the whole input as a single block. The output and the bit buffer are not cleared at
    // the start, so one object serves for one call. Matching is greedy: at each position the
    // longest match found is taken, without checking whether waiting a byte would give a longer
    // one.
    std::vector<uint8_t> Compress(const std::vector<uint8_t>& in) {
        Bits(1, 1); // the final block
        Bits(1, 2); // fixed codes
        // head holds the latest position for each hash value and prev links each position to the
        // one before it with the same hash; -1 ends a chain.
        std::vector<int> head(1 << 15, -1), prev(in.size(), -1);
        // Reads three bytes, so i + 3 must not pass the end of the input; both callers check that
        // first. Different triples can share a hash, which is why the candidates are compared byte
        // by byte.
        auto hash = [&](size_t i) {
            return static_cast<size_t>(((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & 0x7FFF);
        };
        size_t i = 0;
        while (i < in.size()) {
            int bestLen = 0, bestDist = 0;
            if (i + 3 <= in.size()) {
                const size_t h = hash(i);
                // Bounds the work where the same bytes repeat for long stretches and chains grow
                // very long. A lower limit would be faster but could miss longer matches.
                int chain = 128;
                // Walks from the nearest candidate to older ones and stops at deflate's reach of
                // 32768 bytes. Position i is not in the chain yet, so the distance is at least 1.
                for (int j = head[h]; j >= 0 && chain-- > 0 && i - static_cast<size_t>(j) <= 32768; j = prev[static_cast<size_t>(j)]) {
                    int len = 0;
                    // A match may run past i into the bytes it is itself producing, which deflate
                    // allows. For 300 equal bytes the result is one literal, a match of 258 at
                    // distance 1 and a match of 41 at distance 1. 258 is the longest length the
                    // format can express.
                    while (len < 258 && i + static_cast<size_t>(len) < in.size() &&
                           in[static_cast<size_t>(j) + static_cast<size_t>(len)] == in[i + static_cast<size_t>(len)])
                        ++len;
                    // Strictly longer, so among equal lengths the nearest one wins, and nearer
                    // distances never need more extra bits.
                    if (len > bestLen) {
                        bestLen = len;
                        bestDist = static_cast<int>(i - static_cast<size_t>(j));
                        if (len == 258) break;
                    }
                }
            }
            const size_t step = bestLen >= 3 ? static_cast<size_t>(bestLen) : 1;
            if (bestLen >= 3)
                Match(bestLen, bestDist);
            else
                Literal(in[i]);
            // Positions inside a match are entered too, so that later matches can start in the
            // middle of it. The last two bytes have no full triple to hash and are left out.
            for (size_t k = 0; k < step; ++k, ++i)
                if (i + 3 <= in.size()) {
                    const size_t h = hash(i);
                    prev[i] = head[h];
                    head[h] = static_cast<int>(i);
                }
        }
        // 256 is the end-of-block symbol. The bits that remain are then written as a last byte,
        // its unused high bits zero.
        Code(256);
        if (count_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
        return out_;
    }

private:
    void Bits(uint32_t v, int n) {
        // Fills each byte from its lowest bit up. Fewer than 8 bits are waiting on entry and
        // callers add at most 13, so the 32-bit buffer cannot overflow. The block header shows the
        // packing: Bits(1, 1) then Bits(1, 2) leaves the value 3 in three bits. A count of 0 with
        // value 0 adds nothing.
        acc_ |= v << count_;
        count_ += n;
        while (count_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // Huffman codes go out with their first bit first.
    void Huffman(uint32_t code, int n) {
        // Bits packs low bits first, so the code is fed to it one bit at a time from the top.
        for (int b = n - 1; b >= 0; --b) Bits((code >> b) & 1, 1);
    }
    // Deflate's fixed table, computed from its four ranges: symbols 0 to 143 take 8 bits, 144 to
    // 255 take 9, 256 to 279 take 7 and the rest 8. Symbol 65 becomes 0x30 + 65 = 0x71 in 8 bits.
    void Code(int sym) {
        if (sym < 144)
            Huffman(0x30 + static_cast<uint32_t>(sym), 8);
        else if (sym < 256)
            Huffman(0x190 + static_cast<uint32_t>(sym - 144), 9);
        else if (sym < 280)
            Huffman(static_cast<uint32_t>(sym - 256), 7);
        else
            Huffman(0xC0 + static_cast<uint32_t>(sym - 280), 8);
    }
    void Literal(uint8_t b) { Code(b); }
    // A length or distance is sent as the code of the largest base not above it, then the
    // remainder in that code's extra bits. Length 20 uses base 19: code 269 and remainder 1 in 2
    // bits. Distance 100 uses base 97: code 13 and remainder 3 in 5 bits. The length must be at
    // least 3 and the distance at least 1, or the searches would run below the tables.
    void Match(int len, int dist) {
        static constexpr std::array<int, 29> lenBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<int, 29> lenExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::array<int, 30> distBase{1,   2,   3,   4,    5,    7,    9,    13,    17,    25,
                                                      33,  49,  65,  97,   129,  193,  257,  385,   513,   769,
                                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::array<int, 30> distExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        // Searching from the top finds 258 in its own entry, which has no extra bits, before the
        // entry with base 227.
        size_t l = lenBase.size() - 1;
        while (lenBase[l] > len) --l;
        Code(257 + static_cast<int>(l));
        Bits(static_cast<uint32_t>(len - lenBase[l]), lenExtra[l]);
        size_t d = distBase.size() - 1;
        while (distBase[d] > dist) --d;
        // Distance codes have a fixed width of 5 bits here but are still Huffman codes, so they go
        // out high bit first, unlike the extra bits after them.
        Huffman(static_cast<uint32_t>(d), 5);
        Bits(static_cast<uint32_t>(dist - distBase[d]), distExtra[d]);
    }

    std::vector<uint8_t> out_;
    // Bits not yet written, lowest first; count_ says how many and is below 8 between calls.
    uint32_t acc_ = 0;
    int count_ = 0;
};

uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        // The bracket turns the lowest bit into a mask of all ones or all zeros, so the polynomial
        // is applied only when a one is shifted out, without a branch or a table.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

bool Canvas::WritePng(const std::string& path) const { return WriteFile(path, Png()); }

std::vector<uint8_t> Canvas::Png() const {
    // Rows of RGBA, each after the filter byte "up" (the difference from the
    // row above), which suits pictures made of flat areas.
    std::vector<uint8_t> raw;
    // The row above the first one counts as zeros, so the first row's differences are its own
    // bytes.
    std::vector<uint8_t> above(static_cast<size_t>(w_) * 4, 0), row(static_cast<size_t>(w_) * 4);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Colour& c = px_[Index(x, y)];
            // Decided on the rounded alpha, so a pixel with an alpha of 0.001 counts as clear as
            // well. Giving invisible pixels one colour makes them equal bytes, which compress
            // better.
            const bool clear = Byte(c.a * 255) == 0;
            const size_t o = static_cast<size_t>(x) * 4;
            row[o] = clear ? 0 : Byte(c.r);
            row[o + 1] = clear ? 0 : Byte(c.g);
            row[o + 2] = clear ? 0 : Byte(c.b);
            row[o + 3] = Byte(c.a * 255);
        }
        raw.push_back(2);
        // The difference wraps modulo 256, as PNG expects: 3 below 5 is stored as 254. A row equal
        // to the one above becomes all zeros and shrinks to a few matches.
        for (size_t i = 0; i < row.size(); ++i) raw.push_back(static_cast<uint8_t>(row[i] - above[i]));
        above = row;
    }
    // PNG wants the deflate data in a zlib wrapper: two header bytes, the compressed stream, then
    // the Adler-32 checksum.
    std::vector<uint8_t> z{0x78, 0x01};
    const std::vector<uint8_t> deflated = Deflater().Compress(raw);
    z.insert(z.end(), deflated.begin(), deflated.end());
    // The checksum covers the uncompressed rows with their filter bytes, not the deflated data.
    // Reducing both sums at each byte keeps them below 65521, so they fit into 16 bits each.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t b : raw) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    Put32Be(z, (s2 << 16) | s1);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts the data alone, while the CRC also covers the four letters of the type.
    // That is why start is taken after the length. The closing chunk has length 0 and a CRC over
    // its type only.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        Put32Be(out, static_cast<uint32_t>(data.size()));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        Put32Be(out, Crc32(out.data() + start, out.size() - start));
    };
    std::vector<uint8_t> ihdr;
    Put32Be(ihdr, static_cast<uint32_t>(w_));
    Put32Be(ihdr, static_cast<uint32_t>(h_));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no interlace
    chunk("IHDR", ihdr);
    chunk("IDAT", z);
    chunk("IEND", {});
    return out;
}

// A Windows icon file holding the pictures, each as PNG (as Windows reads
// them since Vista), for the executable's icon.
bool WriteIco(const std::string& path, const std::vector<Canvas>& sizes) {
    // All pictures are encoded first because the directory at the front of the file needs their
    // lengths and offsets.
    std::vector<std::vector<uint8_t>> images;
    for (const Canvas& c : sizes) images.push_back(c.Png());
    std::vector<uint8_t> out;
    Put16(out, 0); // reserved
    Put16(out, 1); // an icon
    Put16(out, static_cast<uint32_t>(images.size()));
    // Data starts after the 6-byte header and one 16-byte entry per picture: with seven pictures
    // the first lies at 6 + 112 = 118. Each later offset adds the lengths before it, so the data
    // must be appended in the same order as the entries.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // The width is written for the height as well, so the pictures must be square.
        const int side = sizes[i].Width();
        out.push_back(static_cast<uint8_t>(side >= 256 ? 0 : side)); // 0 stands for 256
        out.push_back(static_cast<uint8_t>(side >= 256 ? 0 : side));
        out.push_back(0); // no palette
        out.push_back(0);
        Put16(out, 1);  // planes
        Put16(out, 32); // bits per pixel
        Put32(out, static_cast<uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return WriteFile(path, out);
}

// ---------------------------------------------------------------- pieces

// A fixed generator, so that every run draws the same noise.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    uint32_t Next() {
        // The multiplication wraps modulo 2^32 by intent. The upper half is returned because the
        // low bits of such a generator repeat quickly; with this odd multiplier and odd increment
        // the lowest one merely alternates. Changing a constant or the number of draws changes the
        // pictures.
        s_ = s_ * 1664525u + 1013904223u;
        return s_ >> 16;
    }
    bool Bit() { return (Next() & 1u) != 0; }

private:
    uint32_t s_;
};

// One cell of the field as a tile: its colour with a lit top-left edge and a
// shaded bottom-right one.
void Tile(Canvas& c, double x, double y, double size, Colour colour) {
    // A tenth of the tile but at least one pixel: 2 for tiles of 20, 1 for tiles of 10. The four
    // edge strips below are cut so that none overlaps another, and the corners keep a single
    // shade.
    const double e = std::max(1.0, size / 10);
    c.Rect(x, y, x + size, y + size, Paint::Linear(Lighter(colour, 0.12), Darker(colour, 0.10), x, y, x, y + size));
    c.Rect(x, y, x + size, y + e, Lighter(colour, 0.45));
    c.Rect(x, y + e, x + e, y + size, Lighter(colour, 0.30));
    c.Rect(x + e, y + size - e, x + size, y + size, Darker(colour, 0.28));
    c.Rect(x + size - e, y + e, x + size, y + size - e, Darker(colour, 0.18));
}

// Blue and white cells like the game's noise frames.
void Field(Canvas& c, double cell, uint32_t seed) {
    // One bit is drawn per tile, row by row, so cell size and canvas size as well as the seed
    // decide the pattern. Tiles that reach past the right or bottom edge are cut by Cover.
    Lcg rnd(seed);
    for (double y = 0; y < c.Height(); y += cell)
        for (double x = 0; x < c.Width(); x += cell) Tile(c, x, y, cell, rnd.Bit() ? Blue : Colour{246, 246, 250});
}

// A glossy square piece: a soft shadow, a gradient body, a dark rim and a
// highlight across its upper half.
void Piece(Canvas& c, double x, double y, double size, Colour colour) {
    // Everything scales with the size, and the parts are laid from back to front. The rim is the
    // full dark box left showing where the body is inset by b: for a size of 20 about 1.4 pixels.
    const double r = size * 0.18;
    c.Shadow(x + size * 0.08, y + size * 0.12, x + size * 1.04, y + size * 1.08, r, size * 0.12, 0.55);
    c.RoundRect(x, y, x + size, y + size, r, Darker(colour, 0.45));
    const double b = std::max(1.0, size / 14);
    c.RoundRect(x + b, y + b, x + size - b, y + size - b, r * 0.8,
                Paint::Linear(Lighter(colour, 0.25), Darker(colour, 0.15), x, y, x, y + size));
    c.RoundRect(x + size * 0.16, y + size * 0.1, x + size * 0.84, y + size * 0.46, r * 0.7,
                Paint::Linear(WithAlpha(White, 0.75), WithAlpha(White, 0.05), x, y + size * 0.1, x, y + size * 0.46));
}

// The letters of the title drawn by a round pen, in units of the height of a
// small letter: the base line is y = 0, y grows upwards, small letters reach
// 1, capitals 1.4 and descenders -0.45.
struct Glyph {
    // From the pen's centre on the left to its centre on the right. The pen's own thickness is not
    // included; TitleWidth and Title add it.
    double width;
    std::vector<std::vector<Point>> strokes;
};

std::vector<Glyph> TitleGlyphs() {
    // Arc() works with y growing downwards; glyphs have it growing upwards.
    const auto arc = [](double cx, double cy, double rx, double ry, double from, double to) {
        // The centre is negated going in and the points are negated coming out, so angles still
        // run counter-clockwise with y growing upwards.
        auto pts = Arc(cx, -cy, rx, ry, from, to, 32);
        for (Point& p : pts) p.y = -p.y;
        return pts;
    };
    const auto ring = [&](double cx, double cy, double rx, double ry) { return arc(cx, cy, rx, ry, 0, 360); };
    // The upper bow runs clockwise from 150 to -90 degrees and ends at y = 1.05 - 0.33 = 0.72. The
    // lower bow starts at 0.36 + 0.36 = 0.72, and the short bar lies at the same height, so all
    // three meet.
    const Glyph ze{0.78,
                   {arc(0.37, 1.05, 0.35, 0.33, 150, -90), arc(0.37, 0.36, 0.41, 0.36, 90, -150),
                    {{0.2, 0.72}, {0.37, 0.72}}}};
    const Glyph o{0.8, {ring(0.4, 0.5, 0.4, 0.5)}};
    const Glyph er{0.8, {{{0, 1}, {0, -0.45}}, ring(0.4, 0.5, 0.4, 0.5)}};
    const Glyph ka{0.72, {{{0, 0}, {0, 1}}, {{0.02, 0.47}, {0.68, 1}}, {{0.2, 0.6}, {0.72, 0}}}};
    const Glyph u{0.8, {{{0, 1}, {0.41, 0.04}}, {{0.8, 1}, {0.42, -0.12}, {0.32, -0.34}, {0.16, -0.45}, {0.03, -0.43}}}};
    const Glyph be{0.8, {ring(0.4, 0.45, 0.4, 0.45), {{0, 0.45}, {0.02, 0.95}, {0.12, 1.2}, {0.34, 1.34}, {0.76, 1.4}}}};
    const Glyph i{0.76, {{{0, 1}, {0, 0}}, {{0.76, 1}, {0.76, 0}}, {{0, 0}, {0.76, 1}}}};
    // "Зоркубик", letter by letter.
    return {ze, o, er, ka, u, be, i, ka};
}

constexpr double kPen = 0.25;   // width of the pen, in units
// Measured between boxes without the pen, which takes half its width from each side, so the
// visible gap is 0.42 - 0.25 = 0.17 units.
constexpr double kSpace = 0.42; // from one letter's box to the next

// Must add up the same steps as Title, or the title is no longer centred. The eight widths make
// 6.18, seven spaces 2.94 and the pen 0.25, together 9.37 units; at 37 pixels a unit that is about
// 346.7 pixels.
double TitleWidth(double unit) {
    double w = kPen;
    const auto glyphs = TitleGlyphs();
    for (size_t i = 0; i < glyphs.size(); ++i) w += glyphs[i].width + (i + 1 < glyphs.size() ? kSpace : 0);
    return w * unit;
}

// The title with its left edge at x and its base line at y.
void Title(Canvas& c, double x, double base, double unit) {
    std::vector<std::vector<Point>> lines;
    // Half a pen in from x, so that the ink and not the pen's centre starts there. The outline and
    // shadow reach slightly further.
    double left = x + kPen / 2 * unit;
    for (const Glyph& g : TitleGlyphs()) {
        for (const auto& stroke : g.strokes) {
            std::vector<Point> line;
            for (const Point& p : stroke) line.push_back({left + p.x * unit, base - p.y * unit});
            lines.push_back(line);
        }
        left += (g.width + kSpace) * unit;
    }
    auto moved = [&](double dx, double dy) {
        auto out = lines;
        for (auto& line : out)
            for (Point& p : line) p = {p.x + dx, p.y + dy};
        return out;
    };
    const double pen = kPen * unit;
    // Just beyond the tallest capital at 1.4 and the deepest descender at -0.45, so the gradient
    // runs over the whole title and not letter by letter.
    const double top = base - 1.45 * unit, bottom = base + 0.5 * unit;
    // The shadow, the outline and the fill each go over all letters before the next pass, so no
    // letter's outline covers its neighbour's fill. The outline is 3.5 pixels wider than the fill
    // and shows as a rim of 1.75 on each side.
    c.Strokes(moved(unit * 0.07, unit * 0.09), pen + 3, Black, 0.28);
    c.Strokes(lines, pen + 3.5, Colour{110, 0, 120});
    c.Strokes(lines, pen, Paint::Linear(Colour{255, 150, 255}, Colour{190, 0, 190}, 0, top, 0, bottom));
}

// ---------------------------------------------------------------- pictures

// 400 x 300: the field, a red cube and the player's fuchsia square, and a
// white band with the title. The closing text is written over the band's
// lower part (its letters take rows 167 to 195), so the title ends above it.
Canvas Splash() {
    Canvas c(400, 300, White);
    Field(c, 20, 2013);
    Piece(c, 60, 20, 20, Red);
    // Centred in the field's cell from 320 to 340 across and 240 to 260 down, with 3 pixels left
    // on each side.
    Piece(c, 323, 243, 14, Fuchsia);
    const double top = 58, bottom = 208;
    // Reaches 20 pixels past both sides, more than the shadow's spread of 8, so only its upper and
    // lower edges show on the picture.
    c.Shadow(-20, top, 420, bottom, 0, 8, 0.5);
    c.Rect(0, top, 400, bottom, Paint::Linear(White, Colour{236, 238, 250}, 0, top, 0, bottom));
    c.Rect(0, top, 400, top + 2, Fuchsia);
    c.Rect(0, bottom - 2, 400, bottom, Fuchsia);
    c.Rect(0, top + 2, 400, top + 3, Colour{255, 200, 255});
    const double unit = 37;
    // The deepest descender, pen and shadow included, ends near row 158, clear of the closing
    // text. A larger unit or a lower base line has to keep that gap.
    Title(c, (400 - TitleWidth(unit)) / 2, 132, unit);
    // Before the frame, so that the frame keeps one even colour.
    c.Vignette(0.35);
    c.Frame(Colour{0, 0, 90});
    return c;
}

// 80 x 90: a piece of the field with the red cube and the fuchsia square.
Canvas Help() {
    Canvas c(80, 90, White);
    Field(c, 10, 417);
    Piece(c, 20, 30, 10, Red);
    // Cells are 10 pixels wide here, so the square of 8 has a margin of 1 in the cell that starts
    // at (50, 60).
    Piece(c, 51, 61, 8, Fuchsia);
    c.Vignette(0.3);
    c.Frame(Colour{0, 0, 90});
    return c;
}

// An isometric view: a point (i, j) on the ground and k up.
struct Iso {
    double ox, oy, s;
    Point P(double i, double j, double k) const {
        // One unit along i goes right and down, along j left and down, along k straight up, each s
        // pixels long on the screen. With {102, 92, 74}, P(0, 0, 1) is (102, 18) and P(1, 1, 0) is
        // (102, 166). A larger i + j is nearer to the viewer.
        return {ox + (i - j) * s * 0.8660254, oy + (i + j) * s * 0.5 - k * s};
    }
    void Cube(Canvas& c, double i, double j, double k, Colour colour) const {
        // Only the three faces turned to the viewer are drawn. There is no depth test, so callers
        // must draw farther cubes first.
        const std::vector<Point> top{P(i, j, k + 1), P(i + 1, j, k + 1), P(i + 1, j + 1, k + 1), P(i, j + 1, k + 1)};
        const std::vector<Point> right{P(i + 1, j, k), P(i + 1, j + 1, k), P(i + 1, j + 1, k + 1), P(i + 1, j, k + 1)};
        const std::vector<Point> left{P(i, j + 1, k), P(i + 1, j + 1, k), P(i + 1, j + 1, k + 1), P(i, j + 1, k + 1)};
        // The far upper corner and the near lower one, the highest and lowest points on the
        // screen. Both side faces take their gradient over this whole span, so their shading lines
        // up.
        const Point a = P(i, j, k + 1), b = P(i + 1, j + 1, k);
        c.Polygon(left, Paint::Linear(Darker(colour, 0.15), Darker(colour, 0.45), 0, a.y, 0, b.y));
        c.Polygon(right, Paint::Linear(Darker(colour, 0.35), Darker(colour, 0.6), 0, a.y, 0, b.y));
        c.Polygon(top, Paint::Linear(Lighter(colour, 0.45), Lighter(colour, 0.15), 0, a.y, 0, P(i + 1, j + 1, k + 1).y));
        // Dark lines go along the three edges where the visible faces meet, a light one along the
        // far rim of the top.
        const Colour edge = WithAlpha(Darker(colour, 0.7), 0.6);
        c.Strokes({{P(i, j + 1, k + 1), P(i + 1, j + 1, k + 1), P(i + 1, j, k + 1)},
                   {P(i + 1, j + 1, k + 1), P(i + 1, j + 1, k)}},
                  1, edge);
        c.Strokes({{P(i, j + 1, k + 1), P(i, j, k + 1), P(i + 1, j, k + 1)}}, 1, WithAlpha(White, 0.7));
    }
    void GroundTile(Canvas& c, double i, double j, Colour colour) const {
        c.Polygon({P(i, j, 0), P(i + 1, j, 0), P(i + 1, j + 1, 0), P(i, j + 1, 0)}, colour);
        // Strokes only the two near edges; the neighbours stroke theirs, so a border between two
        // tiles is not drawn twice.
        c.Strokes({{P(i, j + 1, 0), P(i + 1, j + 1, 0), P(i + 1, j, 0)}}, 1, WithAlpha(Black, 0.25));
    }
};

// The author pictures show the team as cubes, like photographs in a studio:
// a lit backdrop, a floor, and the subject in the middle.
void Backdrop(Canvas& c, Colour top, Colour bottom) {
    c.Rect(0, 0, c.Width(), c.Height(), Paint::Linear(top, bottom, 0, 0, 0, c.Height()));
    c.Glow(c.Width() / 2.0, c.Height() * 0.4, c.Width() * 0.8, c.Height() * 0.55, White, 0.45);
}

// The first picture: the game's red cube as a face.
Canvas Portrait() {
    Canvas c(205, 256, White);
    Backdrop(c, Colour{120, 150, 215}, Colour{20, 30, 90});
    const Iso iso{102, 92, 74};
    // A dark glow under the cube's lowest corner at y = 166, drawn first so that the cube stands
    // on it.
    c.Glow(102, 176, 80, 14, Black, 0.7);
    iso.Cube(c, 0, 0, 0, Colour{235, 20, 20});
    // The face, on the cube's front-left side.
    const Point l = iso.P(0.3, 1, 0.55), r = iso.P(0.72, 1, 0.55);
    for (Point e : {l, r}) {
        c.Ellipse(e.x, e.y, 8, 10, White);
        c.Ellipse(e.x + 1.5, e.y + 1.5, 4, 5, Black);
        c.Ellipse(e.x, e.y - 1, 1.6, 1.6, White);
    }
    std::vector<Point> smile;
    for (int k = 0; k <= 12; ++k) {
        const double t = k / 12.0;
        // Runs along the same face from i = 0.22 to 0.78. The sine lowers the middle from 0.3 to
        // 0.18 and leaves the ends in place.
        Point p = iso.P(0.22 + 0.56 * t, 1, 0.3 - 0.12 * std::sin(t * 3.14159265358979323846));
        smile.push_back(p);
    }
    c.Strokes({smile}, 3, Colour{90, 0, 0});
    // The player's fuchsia square on the cube's top, like a cap.
    c.Polygon({iso.P(0.3, 0.3, 1), iso.P(0.7, 0.3, 1), iso.P(0.7, 0.7, 1), iso.P(0.3, 0.7, 1)},
              Colour{255, 60, 255});
    c.Vignette(0.4);
    return c;
}

// The second picture: a stepped pyramid of cubes, the fuchsia one on top.
Canvas Pyramid() {
    Canvas c(205, 256, White);
    Backdrop(c, Colour{255, 236, 200}, Colour{190, 120, 80});
    const Iso iso{102, 124, 22};
    c.Glow(102, 172, 100, 22, Black, 0.6);
    // Layers go from the ground up, and within a layer s = i + j walks the diagonals from back to
    // front, so nearer cubes cover farther ones. Layer k has 4 - k cubes a side: 16, 9, 4 and 1.
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= 2 * (3 - k); ++s)
            for (int i = 0; i <= s; ++i) {
                const int j = s - i;
                // The diagonals also pass through cells outside the layer's square; those are
                // skipped.
                if (i > 3 - k || j > 3 - k) continue;
                // Half a cube of shift per layer keeps them centred: the bottom one spans -2 to 2,
                // the next -1.5 to 1.5 and the top cube -0.5 to 0.5.
                iso.Cube(c, i + k * 0.5 - 2, j + k * 0.5 - 2, k, k == 3 ? Fuchsia : Colour{225, 25, 25});
            }
    c.Vignette(0.4);
    return c;
}

// The third picture: a board of blue and white tiles seen from above at an
// angle, with the red cube standing on one and the fuchsia square on another.
Canvas Board() {
    Canvas c(205, 256, White);
    Backdrop(c, Colour{60, 60, 80}, Colour{10, 10, 20});
    const Iso iso{102, 118, 16};
    // The plate reaches 3.2 while the tiles end at 3, which leaves a border of 0.2 around them.
    c.Polygon({iso.P(-3.2, -3.2, 0), iso.P(3.2, -3.2, 0), iso.P(3.2, 3.2, 0), iso.P(-3.2, 3.2, 0)},
              Colour{30, 30, 110});
    // The board's two near sides, for its thickness.
    c.Polygon({iso.P(3.2, -3.2, 0), iso.P(3.2, 3.2, 0), iso.P(3.2, 3.2, -0.4), iso.P(3.2, -3.2, -0.4)},
              Colour{10, 10, 60});
    c.Polygon({iso.P(-3.2, 3.2, 0), iso.P(3.2, 3.2, 0), iso.P(3.2, 3.2, -0.4), iso.P(-3.2, 3.2, -0.4)},
              Colour{20, 20, 80});
    Lcg rnd(1704);
    for (int i = -3; i < 3; ++i)
        for (int j = -3; j < 3; ++j) iso.GroundTile(c, i, j, rnd.Bit() ? Blue : Colour{245, 245, 250});
    // Centred on the tile from (1, -2) to (2, -1). It shows because it is drawn after the tiles;
    // the lift of 0.01 moves it by only 0.16 of a pixel.
    c.Polygon({iso.P(1.15, -1.85, 0.01), iso.P(1.85, -1.85, 0.01), iso.P(1.85, -1.15, 0.01), iso.P(1.15, -1.15, 0.01)},
              Fuchsia);
    // The shadow starts at the cube's far corner and reaches 0.3 beyond its two near sides. It has
    // to be drawn before the cube, which then hides the rest of it.
    c.Polygon({iso.P(-1, 0, 0), iso.P(0.3, 0, 0), iso.P(0.3, 1.3, 0), iso.P(-1, 1.3, 0)}, Black, 0.3);
    iso.Cube(c, -1, 0, 0, Colour{235, 20, 20});
    c.Vignette(0.3);
    return c;
}

// ---------------------------------------------------------------- the icon

// The icon: a red cube on a field of blue and white cells. The small sizes
// keep every edge on whole pixels so that the cells stay sharp; 16 pixels
// show 4 by 4 cells, larger sizes 5 by 5.
struct Shape {
    // A drawing step that does not depend on the output: Icon paints the list onto a canvas and
    // WriteSvg writes it as text, both in list order. A Box uses the coordinates and the radius, a
    // Poly only the points. IconShapes fills the fields by position, so their order matters.
    enum Kind { Box, Poly } kind;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, radius = 0;
    std::vector<Point> points;
    Paint paint;
    double opacity = 1;
};

std::vector<Shape> IconShapes(double size, bool snap) {
    // With snap, sizes and positions are rounded to whole pixels; without it they keep their exact
    // values.
    const auto q = [&](double v) { return snap ? std::round(v) : v; };
    const double s = size / 256;
    std::vector<Shape> shapes;
    auto box = [&](double x0, double y0, double x1, double y1, double radius, Paint paint, double opacity = 1) {
        shapes.push_back({Shape::Box, x0, y0, x1, y1, radius, {}, paint, opacity});
    };
    auto poly = [&](std::vector<Point> pts, Paint paint) { shapes.push_back({Shape::Poly, 0, 0, 0, 0, 0, pts, paint, 1}); };

    // Below 32 pixels the margin, gaps, rounded cells, shadow and gloss are left out, since they
    // would take up the few pixels the cells have.
    const bool tiny = size < 32;
    const int n = tiny ? 4 : 5;
    const double m = tiny ? 0 : q(8 * s);
    const double border = tiny ? 1 : q(14 * s);
    box(m, m, size - m, size - m, q(size * 0.14), Paint::Linear(Colour{40, 60, 170}, Colour{10, 15, 80}, 0, m, 0, size - m));
    const double a0 = m + border, a1 = size - m - border;
    // May be a fraction. Cell edges are rounded from their place in the grid and not from a
    // rounded cell, so errors do not add up. At 16 pixels the cell is 3.5, the edges fall on 1, 5,
    // 8, 12 and 15, and the cells are 4, 3, 4 and 3 wide.
    const double cell = (a1 - a0) / n;
    const double gap = tiny ? 0 : std::max(1.0, q(4 * s));
    static const char* const pattern4[] = {"BWBW", "WWBB", "BWWB", "WBBW"};
    static const char* const pattern5[] = {"BWBWW", "WWBBW", "BWWBB", "WBBWB", "BWBWW"};
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const bool blue = (tiny ? pattern4 : pattern5)[row][col] == 'B';
            // The gap is split between both sides of a cell. When snapping, an odd gap cannot be
            // halved in whole pixels, so a gap of 1 goes entirely to the right and bottom.
            const double lead = snap ? std::floor(gap / 2) : gap / 2;
            const double x0 = q(a0 + col * cell) + lead, y0 = q(a0 + row * cell) + lead;
            const double x1 = q(a0 + (col + 1) * cell) - (gap - lead), y1 = q(a0 + (row + 1) * cell) - (gap - lead);
            const Colour c = blue ? Colour{20, 50, 255} : Colour{250, 250, 255};
            box(x0, y0, x1, y1, tiny ? 0 : q(5 * s), Paint::Linear(Lighter(c, 0.15), Darker(c, 0.08), 0, y0, 0, y1));
        }
    // The cube: a front face with its top and right side, as if seen from
    // above and to the right.
    const double side = tiny ? q(size * 0.44) : q(size * 0.36);
    // At least 2 pixels on the tiny sizes, so that the top and side faces stay visible.
    const double depth = tiny ? std::max(2.0, q(size * 0.12)) : q(size * 0.11);
    // Centres the front face together with its depth. At 16 pixels the side is 7 and the depth 2,
    // which puts the corner at (4, 6) and the whole cube between 4 and 13 in both directions.
    const double x = q(size * 0.5 - (side + depth) / 2), y = q(size * 0.5 - side / 2 + depth / 2);
    if (!tiny) box(x + q(10 * s), y + q(14 * s), x + side + depth + q(10 * s), y + side + q(14 * s), q(10 * s), Black, 0.35);
    poly({{x, y}, {x + depth, y - depth}, {x + side + depth, y - depth}, {x + side, y}},
         Paint::Linear(Colour{255, 150, 150}, Colour{255, 90, 90}, 0, y - depth, 0, y));
    poly({{x + side, y}, {x + side + depth, y - depth}, {x + side + depth, y + side - depth}, {x + side, y + side}},
         Paint::Linear(Colour{170, 0, 0}, Colour{110, 0, 0}, 0, y, 0, y + side));
    box(x, y, x + side, y + side, 0, Paint::Linear(Colour{255, 40, 40}, Colour{200, 0, 0}, 0, y, 0, y + side));
    if (!tiny) {
        box(x + q(side * 0.1), y + q(side * 0.08), x + side - q(side * 0.1), y + q(side * 0.42), q(8 * s),
            Paint::Linear(WithAlpha(White, 0.6), WithAlpha(White, 0.0), 0, y, 0, y + side * 0.42));
    }
    return shapes;
}

Canvas Icon(int size) {
    // Starts fully transparent, so the area outside the rounded background stays clear in the PNG.
    // Sizes up to 64 are snapped to whole pixels; at 128 and 256 smoothed edges are fine enough.
    Canvas c(size, size, Colour{0, 0, 0, 0});
    for (const Shape& sh : IconShapes(size, size <= 64)) {
        if (sh.kind == Shape::Box)
            c.RoundRect(sh.x0, sh.y0, sh.x1, sh.y1, sh.radius, sh.paint, sh.opacity);
        else
            c.Polygon(sh.points, sh.paint, sh.opacity);
    }
    return c;
}

std::string Num(double v) {
    char buf[32];
    // Two decimals with the trailing zeros cut: 0.5 gives "0.5" and 100 gives "100". The zeros are
    // cut before the point, and the point stops that loop, so zeros of the whole part survive.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Rgb(Colour c) {
    char buf[16];
    // Alpha is left out; WriteSvg writes it as a separate attribute.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", Byte(c.r), Byte(c.g), Byte(c.b));
    return buf;
}

bool WriteSvg(const std::string& path) {
    std::string defs, body;
    int id = 0;
    // Same list as the 256-pixel icon, also without snapping, so the two agree in shape.
    for (const Shape& sh : IconShapes(256, false)) {
        std::string fill;
        if (sh.paint.gradient) {
            const std::string name = "g" + std::to_string(++id);
            // Gradient points are in picture coordinates, as Paint keeps them, hence
            // userSpaceOnUse; the default would read them as fractions of each shape's box.
            defs += "<linearGradient id=\"" + name + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Num(sh.paint.x0) +
                    "\" y1=\"" + Num(sh.paint.y0) + "\" x2=\"" + Num(sh.paint.x1) + "\" y2=\"" + Num(sh.paint.y1) +
                    "\"><stop offset=\"0\" stop-color=\"" + Rgb(sh.paint.from) + "\" stop-opacity=\"" +
                    Num(sh.paint.from.a) + "\"/><stop offset=\"1\" stop-color=\"" + Rgb(sh.paint.to) +
                    "\" stop-opacity=\"" + Num(sh.paint.to.a) + "\"/></linearGradient>\n";
            fill = "url(#" + name + ")";
        } else {
            fill = Rgb(sh.paint.from);
        }
        // A gradient already carries alpha in its stops, so only a plain colour's alpha is
        // multiplied in here. Otherwise a fading gradient would be thinned twice.
        const double opacity = sh.opacity * (sh.paint.gradient ? 1 : sh.paint.from.a);
        const std::string op = opacity < 1 ? " fill-opacity=\"" + Num(opacity) + "\"" : "";
        if (sh.kind == Shape::Box) {
            body += "<rect x=\"" + Num(sh.x0) + "\" y=\"" + Num(sh.y0) + "\" width=\"" + Num(sh.x1 - sh.x0) +
                    "\" height=\"" + Num(sh.y1 - sh.y0) + "\"" +
                    (sh.radius > 0 ? " rx=\"" + Num(sh.radius) + "\"" : "") + " fill=\"" + fill + "\"" + op + "/>\n";
        } else {
            std::string pts;
            for (const Point& p : sh.points) pts += (pts.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
            body += "<polygon points=\"" + pts + "\" fill=\"" + fill + "\"" + op + "/>\n";
        }
    }
    const std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
                            "<defs>\n" +
                            defs + "</defs>\n" + body + "</svg>\n";
    return WriteFile(path, std::vector<uint8_t>(svg.begin(), svg.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code error;
    // Makes OUTPUT_DIR as well when it is missing. This form does not throw; if the folder cannot
    // be made, the writes below fail and are reported.
    std::filesystem::create_directories(dir + "/icons", error);
    const struct {
        const char* name;
        Canvas picture;
    } pictures[] = {
        {"splash.bmp", Splash()}, {"help.bmp", Help()},       {"photo7.bmp", Portrait()},
        {"photo1.bmp", Pyramid()}, {"photo6.bmp", Board()},
    };
    bool ok = true;
    // The write stands before && so that it runs even after an earlier failure: one bad file does
    // not keep the others from being made, and ok remembers it.
    for (const auto& p : pictures) ok = p.picture.WriteBmp(dir + "/" + p.name) && ok;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok = Icon(size).WritePng(dir + "/icons/zorkubik-" + std::to_string(size) + ".png") && ok;
    ok = WriteSvg(dir + "/icons/zorkubik.svg") && ok;
    std::vector<Canvas> windowsSizes;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) windowsSizes.push_back(Icon(size));
    ok = WriteIco(dir + "/icons/zorkubik.ico", windowsSizes) && ok;
    // Exit status 1 means at least one file failed, and those already written stay in place; 2 is
    // kept for a wrong command line.
    if (!ok) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
