// Draws the program's pictures and writes them as 24-bit uncompressed BMP
// files: the splash picture, the help picture and the three pictures of the
// author window. Standard C++ only, so the pictures can be made again on any
// machine with the same bytes.
//
//   make_pictures OUTPUT_DIR

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb White{255, 255, 255};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Fuchsia{255, 0, 255};
constexpr Rgb Green{0, 128, 0};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Silver{192, 192, 192};
constexpr Rgb Navy{0, 0, 128};

class Picture {
public:
    Picture(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w * h), fill) {}

    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = c;
    }

    // A filled square with a one-pixel darker rim, the look of a cube.
    void Cube(int x, int y, int size, Rgb c) {
        const Rgb rim{static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                      static_cast<uint8_t>(c.b / 2)};
        Fill(x, y, x + size, y + size, rim);
        Fill(x + 1, y + 1, x + size - 1, y + size - 1, c);
    }

    bool Write(const std::string& path) const {
        const int stride = (w_ * 3 + 3) / 4 * 4;
        const uint32_t imageSize = static_cast<uint32_t>(stride * h_);
        std::vector<uint8_t> out;
        auto u16 = [&](uint32_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        // BITMAPFILEHEADER
        out.push_back('B');
        out.push_back('M');
        u32(14 + 40 + imageSize);
        u32(0);
        u32(14 + 40);
        // BITMAPINFOHEADER: bottom-up rows, 24 bits, no compression, 96 dpi
        u32(40);
        u32(static_cast<uint32_t>(w_));
        u32(static_cast<uint32_t>(h_));
        u16(1);
        u16(24);
        u32(0);
        u32(imageSize);
        u32(3780);
        u32(3780);
        u32(0);
        u32(0);
        for (int y = h_ - 1; y >= 0; --y) {
            for (int x = 0; x < w_; ++x) {
                const Rgb& c = px_[static_cast<size_t>(y * w_ + x)];
                out.push_back(c.b);
                out.push_back(c.g);
                out.push_back(c.r);
            }
            for (int p = w_ * 3; p < stride; ++p) out.push_back(0);
        }
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return static_cast<bool>(f);
    }

    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// A fixed generator, so that every run draws the same noise.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    uint32_t Next() {
        s_ = s_ * 1664525u + 1013904223u;
        return s_ >> 16;
    }
    bool Bit() { return (Next() & 1u) != 0; }

private:
    uint32_t s_;
};

// Blue and white cells like the game's noise frames.
void Noise(Picture& p, int cell, uint32_t seed) {
    Lcg rnd(seed);
    for (int y = 0; y < p.Height(); y += cell)
        for (int x = 0; x < p.Width(); x += cell)
            p.Fill(x, y, x + cell, y + cell, rnd.Bit() ? Blue : White);
}

// The letters of the title on a grid 5 wide and 10 high: rows 0..7 reach the
// base line, rows 8 and 9 hold descenders.
struct Glyph {
    std::array<const char*, 10> rows;
};

const Glyph kZe{{".###.", "#...#", "....#", "..##.", "....#", "....#", "#...#", ".###.", ".....", "....."}};
const Glyph kO{{".....", ".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....", "....."}};
const Glyph kEr{{".....", ".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}};
const Glyph kKa{{".....", ".....", ".....", "#...#", "#..#.", "###..", "#..#.", "#...#", ".....", "....."}};
const Glyph kU{{".....", ".....", ".....", "#...#", "#...#", "#...#", ".####", "....#", "....#", ".###."}};
const Glyph kBe{{"....#", ".###.", "#....", "####.", "#...#", "#...#", "#...#", ".###.", ".....", "....."}};
const Glyph kI{{".....", ".....", ".....", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".....", "....."}};

// "Зоркубик", letter by letter.
const Glyph* const kTitle[] = {&kZe, &kO, &kEr, &kKa, &kU, &kBe, &kI, &kKa};

void Title(Picture& p, int left, int top, int scale, Rgb c) {
    int x = left;
    for (const Glyph* g : kTitle) {
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[static_cast<size_t>(row)][col] == '#')
                    p.Fill(x + col * scale, top + row * scale, x + (col + 1) * scale,
                           top + (row + 1) * scale, c);
        x += 6 * scale;
    }
}

Picture Splash() {
    Picture p(400, 300, White);
    Noise(p, 10, 2013);
    p.Cube(60, 40, 10, Red);
    p.Fill(322, 232, 328, 238, Fuchsia);
    // The white band across the middle and the title in it.
    p.Fill(0, 100, 400, 200, White);
    p.Fill(0, 100, 400, 102, Fuchsia);
    p.Fill(0, 198, 400, 200, Fuchsia);
    const int scale = 7;
    const int width = (6 * 8 - 1) * scale;
    Title(p, (400 - width) / 2, 115, scale, Fuchsia);
    return p;
}

Picture Help() {
    Picture p(80, 90, White);
    Noise(p, 10, 417);
    p.Cube(20, 30, 10, Red);
    p.Fill(52, 62, 58, 68, Fuchsia);
    return p;
}

// Author pictures: the team shown as cubes.
Picture Face() {
    Picture p(205, 256, Silver);
    const int c = 15;
    const int ox = 10, oy = 20;
    // A head of blue cubes, 13 by 14 cells.
    const char* head[] = {
        "....#####....",
        "..#########..",
        ".###########.",
        "#############",
        "###RR###RR###",
        "###RR###RR###",
        "#############",
        "######F######",
        "######F######",
        "#############",
        ".##G#####G##.",
        "..##GGGGG##..",
        "...#######...",
        ".....###.....",
    };
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 13; ++col) {
            const char ch = head[row][col];
            if (ch == '.') continue;
            const Rgb colour = ch == 'R' ? Red : ch == 'F' ? Fuchsia : ch == 'G' ? Green : Blue;
            p.Cube(ox + col * c, oy + row * c, c, colour);
        }
    p.Fill(0, 236, 205, 256, Navy);
    return p;
}

Picture Pyramid() {
    Picture p(205, 256, White);
    const int c = 24;
    for (int row = 0; row < 7; ++row) {
        const int n = row + 1;
        const int left = (205 - n * c) / 2;
        for (int i = 0; i < n; ++i) p.Cube(left + i * c, 40 + row * c, c, row == 0 ? Fuchsia : Red);
    }
    p.Fill(0, 40 + 7 * c + 4, 205, 40 + 7 * c + 8, Black);
    return p;
}

Picture Spiral() {
    Picture p(205, 256, White);
    Noise(p, 5, 1704);
    p.Fill(22, 38, 183, 218, White);
    // Cubes along a square spiral, each one lighter red, the last fuchsia.
    const int c = 20;
    int x = 3, y = 4, dx = 1, dy = 0, run = 1, done = 0, turns = 0, k = 0;
    const int total = 27;
    while (k < total) {
        const uint8_t shade = static_cast<uint8_t>(120 + k * 5);
        p.Cube(22 + x * c + 1, 38 + y * c + 1, c - 2, k == total - 1 ? Fuchsia : Rgb{shade, 0, 0});
        ++k;
        x += dx;
        y += dy;
        if (++done == run) {
            done = 0;
            const int t = dx;
            dx = -dy;
            dy = t;
            if (++turns % 2 == 0) ++run;
        }
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        Picture picture;
    } pictures[] = {
        {"splash.bmp", Splash()}, {"help.bmp", Help()},       {"photo7.bmp", Face()},
        {"photo1.bmp", Pyramid()}, {"photo6.bmp", Spiral()},
    };
    for (const auto& p : pictures) {
        if (!p.picture.Write(dir + "/" + p.name)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), p.name);
            return 1;
        }
    }
    return 0;
}
