// Draws the program's two built-in pictures and writes them as 16-colour Windows bitmaps:
//
//   picture101.bmp  the saver's picture, 314 x 233: a mountain lake at dusk, the sun setting
//                   behind the ridges, pines on the shore and a lit cabin mirrored in the water
//   picture100.bmp  the About picture, 288 x 72: the same evening as a banner with the name
//
// and a C++ source that compiles them into the program as bitmap resources 101 and 100 (each a
// packed DIB: the file without its 14-byte file header).
//
// Everything is computed: the scene is painted in floating-point RGB from a few shapes (sky
// gradient, sun and glow, cloud streaks, three mountain ridges, pines, the cabin, the reflection
// with ripples and glitter), then reduced to the 16-colour palette below with 8 x 8 ordered
// dithering. The output is the same on every machine and every run.
//
//   orvane-picture-art OUTPUT_DIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Add(Rgb a, Rgb b, float k) {
    return Rgb{a.r + b.r * k, a.g + b.g * k, a.b + b.b * k};
}

// The 16 colours of both pictures, chosen along the evening's gradients.
constexpr std::array<std::array<uint8_t, 3>, 16> kPalette{{
    {14, 18, 46},    // 0 night blue
    {44, 52, 112},   // 1 twilight blue
    {96, 78, 146},   // 2 violet
    {150, 104, 164}, // 3 mauve: far ridge
    {208, 114, 140}, // 4 rose
    {246, 162, 96},  // 5 orange
    {255, 232, 164}, // 6 pale gold: the sun
    {255, 255, 255}, // 7 white: stars, glints
    {80, 62, 112},   // 8 dusk purple: middle ridge
    {38, 44, 78},    // 9 slate: near hills, deep water
    {18, 30, 36},    // 10 pine
    {206, 176, 212}, // 11 lilac: snow in the last light
    {62, 72, 134},   // 12 lake blue
    {255, 192, 72},  // 13 lamp gold
    {6, 10, 14},     // 14 black
    {172, 122, 152}, // 15 dusty rose: cloud shade
}};

class Image {
public:
    Image(int width, int height) : m_width(width), m_height(height), m_pixels(width * height) {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    Rgb Get(int x, int y) const {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
        return m_pixels[static_cast<size_t>(y) * m_width + x];
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// A small deterministic generator for star and glitter positions.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : m_state(seed) {}
    uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    float Unit() { return static_cast<float>(Next() % 10000) / 10000.0f; }

private:
    uint32_t m_state;
};

// ---- Painting --------------------------------------------------------------------------------

Rgb SkyAt(float t) {
    struct Stop {
        float at;
        Rgb color;
    };
    static const Stop kStops[] = {{0.00f, {14, 18, 52}},    {0.30f, {46, 54, 118}},
                                  {0.55f, {100, 80, 148}},  {0.76f, {200, 112, 140}},
                                  {0.92f, {240, 150, 100}}, {1.00f, {250, 178, 110}}};
    for (size_t i = 1; i < std::size(kStops); ++i) {
        if (t <= kStops[i].at) {
            const float local = (t - kStops[i - 1].at) / (kStops[i].at - kStops[i - 1].at);
            return Mix(kStops[i - 1].color, kStops[i].color, local);
        }
    }
    return kStops[std::size(kStops) - 1].color;
}

// The sky down to `horizon`; its gradient reaches the sunset's colours at `glowLine`.
void PaintSky(Image& image, int horizon, int glowLine, float sunX, float sunY, float sunRadius) {
    for (int y = 0; y < horizon; ++y) {
        const Rgb base = SkyAt(std::min(1.0f, static_cast<float>(y) / glowLine));
        for (int x = 0; x < image.Width(); ++x) {
            Rgb c = base;
            const float d = std::hypot(x - sunX, (y - sunY) * 1.3f);
            c = Add(c, Rgb{255, 190, 110}, 0.55f * std::exp(-std::max(0.0f, d - sunRadius) / 34));
            if (d <= sunRadius)
                c = Mix(Rgb{255, 236, 170}, Rgb{255, 214, 140}, d / sunRadius);
            image.At(x, y) = c;
        }
    }
}

void PaintStars(Image& image, int count, int maxY, uint32_t seed) {
    Lcg random(seed);
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(random.Next() % image.Width());
        const int y = static_cast<int>(random.Next() % maxY);
        const float fade = 1.0f - static_cast<float>(y) / maxY;
        image.At(x, y) = Mix(image.At(x, y), Rgb{255, 255, 255}, 0.35f + 0.65f * fade);
        if (random.Next() % 7 == 0 && fade > 0.5f) { // a brighter star with a small cross
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (image.Inside(x + dx, y + dy))
                    image.At(x + dx, y + dy) =
                        Mix(image.At(x + dx, y + dy), Rgb{200, 200, 255}, 0.5f);
        }
    }
}

// Long thin clouds lit from below by the sunken sun.
void PaintClouds(Image& image, const std::vector<std::array<float, 4>>& clouds) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            float density = 0;
            for (const auto& c : clouds) { // centre x, centre y, half length, half thickness
                const float dx = (x - c[0]) / c[2];
                const float dy = (y - c[1]) / c[3] + 0.25f * std::sin(x * 0.05f + c[1]);
                density += std::exp(-(dx * dx * dx * dx) - dy * dy);
            }
            if (density < 0.02f)
                continue;
            const float lit = std::clamp((y - 40.0f) / 60.0f, 0.0f, 1.0f);
            const Rgb cloud = Mix(Rgb{170, 118, 152}, Rgb{246, 168, 120}, lit);
            image.At(x, y) = Mix(image.At(x, y), cloud, std::min(1.0f, density * 0.9f));
        }
    }
}

float Ridge(float x, float base, const std::vector<std::array<float, 3>>& waves) {
    float y = base;
    for (const auto& w : waves) // amplitude, frequency, phase
        y += w[0] * std::sin(x * w[1] + w[2]);
    return y;
}

void PaintRidge(Image& image, int bottom, float base,
                const std::vector<std::array<float, 3>>& waves, Rgb top, Rgb low, float snowBelow,
                Rgb snow) {
    for (int x = 0; x < image.Width(); ++x) {
        const float ridge = Ridge(static_cast<float>(x), base, waves);
        for (int y = std::max(0, static_cast<int>(std::ceil(ridge))); y < bottom; ++y) {
            const float t = (y - ridge) / std::max(1.0f, bottom - ridge);
            Rgb c = Mix(top, low, t);
            // Snow on the highest peaks, in a thin band under the ridge line.
            if (ridge < snowBelow && y - ridge < (snowBelow - ridge) * 0.55f)
                c = Mix(c, snow, 0.85f);
            // Light from the sun on the left slopes of the far ridge.
            image.At(x, y) = c;
        }
    }
}

void PaintPine(Image& image, int x, int baseY, int height, Rgb color, uint32_t seed = 1) {
    Lcg random(seed + static_cast<uint32_t>(x) * 31u);
    const int trunk = std::max(1, height / 10);
    const float tier = std::max(3.0f, height / 7.0f);
    for (int dy = 0; dy < height; ++dy) {
        const int y = baseY - dy;
        // Tiers of drooping boughs: each widest at its bottom, narrowing upward, on a cone that
        // narrows to the tip; the edge is ragged by a pixel.
        const float up = static_cast<float>(dy) / height;
        const float layer = std::fmod(static_cast<float>(dy - trunk), tier) / tier;
        const float cone = (1.0f - up) * height * 0.26f;
        int half =
            static_cast<int>(cone * (1.0f - 0.45f * layer)) + static_cast<int>(random.Next() % 2);
        if (dy < trunk)
            half = std::max(1, height / 30);
        for (int dx = -half; dx <= half; ++dx)
            if (image.Inside(x + dx, y))
                image.At(x + dx, y) = color;
    }
}

void FillRect(Image& image, int left, int top, int right, int bottom, Rgb color) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (image.Inside(x, y))
                image.At(x, y) = color;
}

void PaintCabin(Image& image, int x, int groundY) {
    const Rgb wall{34, 30, 40};
    const Rgb roof{20, 18, 26};
    FillRect(image, x, groundY - 9, x + 16, groundY, wall);
    for (int i = 0; i < 6; ++i) // the roof, a low triangle overhanging both walls
        FillRect(image, x - 2 + i, groundY - 10 - i, x + 18 - i, groundY - 9 - i, roof);
    FillRect(image, x + 12, groundY - 17, x + 14, groundY - 12, roof); // chimney
    FillRect(image, x + 4, groundY - 7, x + 8, groundY - 3, Rgb{255, 196, 80});
    FillRect(image, x + 10, groundY - 7, x + 13, groundY - 1, Rgb{70, 52, 40});
}

// The lake: the scene above the water line mirrored, darkened toward the lake's blue, broken
// by ripples, with the sun's path of glitter.
void PaintLake(Image& image, int waterLine, float sunX, uint32_t seed) {
    const Image above = image;
    Lcg random(seed);
    for (int y = waterLine; y < image.Height(); ++y) {
        const float depth = static_cast<float>(y - waterLine) / (image.Height() - waterLine);
        for (int x = 0; x < image.Width(); ++x) {
            const int ripple = static_cast<int>(std::lround(
                (0.6f + 2.4f * depth) * std::sin(y * 1.7f + std::sin(x * 0.045f) * 2.0f)));
            const int mirrorY = 2 * waterLine - y - 1 + ripple / 2;
            Rgb c = above.Get(x + ripple, mirrorY);
            c = Mix(c, Rgb{48, 60, 122}, 0.25f + 0.35f * depth);
            image.At(x, y) = c;
        }
        // Glitter: short bright streaks under the sun, sparser and wider with distance.
        const int streaks = 2 + static_cast<int>(depth * 3);
        for (int i = 0; i < streaks; ++i) {
            if (random.Next() % 3 != 0)
                continue;
            const float spread = 10 + depth * 34;
            const int cx = static_cast<int>(sunX + (random.Unit() - 0.5f) * 2 * spread);
            const int length =
                2 + static_cast<int>(random.Next() % (3 + static_cast<int>(depth * 9)));
            for (int dx = 0; dx < length; ++dx)
                if (image.Inside(cx + dx, y))
                    image.At(cx + dx, y) = Mix(image.At(cx + dx, y), Rgb{255, 226, 160}, 0.85f);
        }
    }
    // A thin line of light where the water meets the far shore.
    for (int x = 0; x < image.Width(); ++x)
        image.At(x, waterLine) = Mix(image.At(x, waterLine), Rgb{120, 104, 160}, 0.6f);
}

// ---- The two pictures --------------------------------------------------------------------------

Image PaintLakeAtDusk() {
    const int width = 314, height = 233, water = 152;
    const float sunX = 212, sunY = 78, sunRadius = 13;
    Image image(width, height);
    PaintSky(image, water, 100, sunX, sunY, sunRadius);
    PaintStars(image, 46, 64, 7);
    PaintClouds(image, {{{70, 54, 60, 4}},
                        {{168, 72, 80, 3.2f}},
                        {{262, 48, 46, 3.0f}},
                        {{120, 92, 52, 2.6f}},
                        {{286, 88, 40, 2.4f}}});
    PaintRidge(image, water, 92, {{{14, 0.021f, 1.4f}}, {{8, 0.058f, 0.3f}}, {{3, 0.16f, 2.0f}}},
               Rgb{150, 104, 164}, Rgb{112, 86, 150}, 86, Rgb{214, 182, 214});
    PaintRidge(image, water, 118, {{{10, 0.034f, 2.2f}}, {{6, 0.083f, 1.1f}}, {{2, 0.21f, 0.5f}}},
               Rgb{84, 64, 116}, Rgb{66, 56, 104}, 0, Rgb{});
    PaintRidge(image, water, 138, {{{5, 0.05f, 0.2f}}, {{3, 0.11f, 2.6f}}}, Rgb{40, 46, 80},
               Rgb{30, 38, 66}, 0, Rgb{});
    // Pines along the near shore, their feet on the hill line; the cabin among them.
    Lcg random(11);
    for (int x = 4; x < width; x += 5 + static_cast<int>(random.Next() % 7)) {
        if (x > 236 && x < 262)
            continue;
        const int foot = static_cast<int>(Ridge(static_cast<float>(x), 138,
                                                {{{5, 0.05f, 0.2f}}, {{3, 0.11f, 2.6f}}})) +
                         3;
        PaintPine(image, x, foot, 8 + static_cast<int>(random.Next() % 12), Rgb{20, 32, 40});
    }
    PaintCabin(image, 240,
               static_cast<int>(Ridge(248, 138, {{{5, 0.05f, 0.2f}}, {{3, 0.11f, 2.6f}}})) + 4);
    FillRect(image, 0, water - 2, width, water, Rgb{30, 38, 66}); // the shore's edge
    PaintLake(image, water, sunX, 23);
    // The near bank, bottom left, with two tall pines framing the view.
    PaintPine(image, 26, 226, 160, Rgb{12, 22, 26}, 3);
    PaintPine(image, 64, 230, 108, Rgb{14, 26, 30}, 5);
    PaintPine(image, 92, 234, 60, Rgb{16, 28, 32}, 9);
    for (int x = 0; x < 130; ++x) {
        const float bank = 204 + 0.0022f * x * x + 2 * std::sin(x * 0.23f);
        FillRect(image, x, static_cast<int>(bank), x + 1, height, Rgb{10, 18, 22});
    }
    return image;
}

// A 5 x 7 pixel alphabet, only the letters the banner needs.
const char* Glyph(char c) {
    switch (c) {
    case 'V':
        return "10001100011000110001100010101000100";
    case 'E':
        return "11111100001000011110100001000011111";
    case 'L':
        return "10000100001000010000100001000011111";
    case 'K':
        return "10001100101010011000101001001010001";
    case 'O':
        return "01110100011000110001100011000101110";
    case 'R':
        return "11110100011000111110101001001010001";
    case 'A':
        return "01110100011000111111100011000110001";
    case 'N':
        return "10001110011010110011100011000110001";
    default:
        return "00000000000000000000000000000000000";
    }
}

void PaintText(Image& image, const std::string& text, int x, int y, int scale, Rgb color,
               Rgb shadow) {
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? 1 : 0;
        const Rgb ink = pass == 0 ? shadow : color;
        int cx = x;
        for (char c : text) {
            if (c != ' ') {
                const char* bits = Glyph(c);
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (bits[row * 5 + col] == '1')
                            FillRect(image, cx + col * scale + offset, y + row * scale + offset,
                                     cx + (col + 1) * scale + offset,
                                     y + (row + 1) * scale + offset, ink);
            }
            cx += 6 * scale;
        }
    }
}

Image PaintBanner() {
    const int width = 288, height = 72, water = 58;
    const float sunX = 44, sunY = 44, sunRadius = 8;
    Image image(width, height);
    PaintSky(image, water, 50, sunX, sunY, sunRadius);
    PaintStars(image, 30, 30, 5);
    PaintClouds(image, {{{160, 22, 70, 2.2f}}, {{250, 30, 40, 2.0f}}});
    PaintRidge(image, water, 44, {{{5, 0.04f, 0.8f}}, {{3, 0.11f, 1.9f}}}, Rgb{150, 104, 164},
               Rgb{112, 86, 150}, 41, Rgb{214, 182, 214});
    PaintRidge(image, water, 52, {{{3, 0.06f, 2.5f}}, {{2, 0.17f, 0.4f}}}, Rgb{40, 46, 80},
               Rgb{30, 38, 66}, 0, Rgb{});
    PaintLake(image, water, sunX, 3);
    PaintText(image, "VELK ORVANE", 84, 16, 3, Rgb{255, 232, 164}, Rgb{14, 18, 46});
    return image;
}

// ---- Reduction to 16 colours and the file formats -----------------------------------------

std::vector<uint8_t> Quantise(const Image& image) {
    static const int kBayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    const float kSpread = 30.0f;
    std::vector<uint8_t> indices(static_cast<size_t>(image.Width()) * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const float offset = (kBayer[y & 7][x & 7] / 64.0f - 0.5f) * kSpread;
            const Rgb c = image.Get(x, y);
            const float r = c.r + offset, g = c.g + offset, b = c.b + offset;
            int best = 0;
            float bestDistance = 1e30f;
            for (int i = 0; i < 16; ++i) {
                // Weighted toward green, as the eye is.
                const float dr = r - kPalette[i][0], dg = g - kPalette[i][1],
                            db = b - kPalette[i][2];
                const float distance = 0.30f * dr * dr + 0.59f * dg * dg + 0.11f * db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
            indices[static_cast<size_t>(y) * image.Width() + x] = static_cast<uint8_t>(best);
        }
    }
    return indices;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A packed 4-bit DIB: information header, 16 colour entries, bottom-up rows padded to 4 bytes.
std::vector<uint8_t> PackedDib(const std::vector<uint8_t>& indices, int width, int height) {
    const uint32_t rowBytes = ((static_cast<uint32_t>(width) * 4 + 31) / 32) * 4;
    std::vector<uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, static_cast<uint32_t>(width));
    Put32(dib, static_cast<uint32_t>(height));
    Put16(dib, 1);
    Put16(dib, 4);
    Put32(dib, 0); // BI_RGB
    Put32(dib, rowBytes * height);
    Put32(dib, 2835); // 72 dots per inch
    Put32(dib, 2835);
    Put32(dib, 16);
    Put32(dib, 16);
    for (const auto& c : kPalette) {
        dib.push_back(c[2]);
        dib.push_back(c[1]);
        dib.push_back(c[0]);
        dib.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const uint8_t index = indices[static_cast<size_t>(y) * width + x];
            row[x / 2] |= (x % 2 == 0) ? static_cast<uint8_t>(index << 4) : index;
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

bool WriteBmp(const std::string& path, const std::vector<uint8_t>& dib) {
    std::vector<uint8_t> header{'B', 'M'};
    Put32(header, static_cast<uint32_t>(14 + dib.size()));
    Put32(header, 0);
    Put32(header, 14 + 40 + 16 * 4);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()),
              static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
    return static_cast<bool>(out);
}

void WriteArray(std::ofstream& out, const std::string& name, const std::vector<uint8_t>& bytes) {
    out << "alignas(8) const unsigned char " << name << "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0)
            out << "\n   ";
        out << ' ' << static_cast<int>(bytes[i]) << ',';
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orvane-picture-art OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const Image lake = PaintLakeAtDusk();
    const Image banner = PaintBanner();
    const auto lakeDib = PackedDib(Quantise(lake), lake.Width(), lake.Height());
    const auto bannerDib = PackedDib(Quantise(banner), banner.Width(), banner.Height());
    if (!WriteBmp(dir + "/picture101.bmp", lakeDib) ||
        !WriteBmp(dir + "/picture100.bmp", bannerDib)) {
        std::cerr << "orvane-picture-art: cannot write the bitmaps in " << dir << "\n";
        return 1;
    }
    std::ofstream source(dir + "/PictureResources.cpp", std::ios::trunc);
    source << "// Generated by resources/art/PictureArt.cpp: the built-in pictures as bitmap\n"
              "// resources (packed 16-colour DIBs). Do not edit.\n"
              "#include \"platform/core/ResourceTable.h\"\n\n"
              "namespace {\n";
    WriteArray(source, "kLakeAtDusk", lakeDib);
    WriteArray(source, "kBanner", bannerDib);
    source << "} // namespace\n\n"
              "// RT_BITMAP is resource type 2.\n"
              "PLATFORM_RESOURCE(g_builtInPicture, 2, 101, kLakeAtDusk, sizeof kLakeAtDusk);\n"
              "PLATFORM_RESOURCE(g_aboutPicture, 2, 100, kBanner, sizeof kBanner);\n";
    if (!source) {
        std::cerr << "orvane-picture-art: cannot write the resource source in " << dir << "\n";
        return 1;
    }
    return 0;
}
