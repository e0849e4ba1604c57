// Draws the program's icon: a little monitor whose screen shows the saver's evening lake (the
// sun going down behind the ridges, a star or two, the glow on the water), on its stand.
//
//   orvane-icon-art OUTPUT_DIR
//
// writes
//   IconResources.cpp            icon resource 2: an .ICO image set of 16, 32 and 48 pixels
//                                (32-bit with alpha, and the AND mask), compiled into the program
//   orvane.ico                   the same bytes, to be looked at
//   orvane-16.png ... -256.png   the icon at 16, 32, 48 and 256 pixels for the desktop
//
// The picture is described once, on a 32 x 32 grid, as shapes in paint order. Every straight
// edge of the monitor, the screen, the stand and the stars lies on a whole grid line, so at
// 32 pixels the icon is crisp: a pixel is either inside an edge or outside it, and only the
// rounded corners, the sun and the slopes of the ridges are smoothed. Other sizes sample the
// same shapes (8 x 8 samples a pixel); outlines stay at least one pixel wide at any size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <png.h>

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0; // straight colour, alpha 0..1
};

Rgba Solid(int r, int g, int b) {
    return Rgba{r / 255.0, g / 255.0, b / 255.0, 1};
}

Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

// `top` painted over `under` (straight alpha).
Rgba Over(const Rgba& top, const Rgba& under) {
    const double a = top.a + under.a * (1 - top.a);
    if (a <= 0)
        return Rgba{};
    auto channel = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return Rgba{channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

bool InRect(double u, double v, double l, double t, double r, double b) {
    return u >= l && u < r && v >= t && v < b;
}

bool InRoundRect(double u, double v, double l, double t, double r, double b, double radius) {
    if (!InRect(u, v, l, t, r, b))
        return false;
    const double cx = std::clamp(u, l + radius, r - radius);
    const double cy = std::clamp(v, t + radius, b - radius);
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
}

// The height of the ridge line at u: straight slopes between peaks and saddles.
double RidgeAt(double u, const std::vector<std::pair<double, double>>& points) {
    for (size_t i = 1; i < points.size(); ++i)
        if (u <= points[i].first) {
            const auto [u0, v0] = points[i - 1];
            const auto [u1, v1] = points[i];
            return v0 + (v1 - v0) * (u - u0) / (u1 - u0);
        }
    return points.back().second;
}

// The colour of the icon at grid point (u, v); `line` is the outline width in grid units.
Rgba Scene(double u, double v, double line) {
    const Rgba outline = Solid(30, 32, 54);
    Rgba out;

    // The stand: a foot and a neck, grey with the outline.
    auto paintGrey = [&](bool inOuter, bool inInner, double shade) {
        if (!inOuter)
            return;
        out = inInner ? Mix(Solid(226, 224, 234), Solid(150, 148, 166), shade) : outline;
    };
    paintGrey(InRoundRect(u, v, 8, 27, 24, 30, 1),
              InRoundRect(u, v, 8 + line, 27 + line, 24 - line, 30 - line, 0.5), (v - 27) / 3);
    paintGrey(InRect(u, v, 13, 24, 19, 28), InRect(u, v, 13 + line, 24, 19 - line, 28),
              0.4 + (u - 13) / 12);

    // The monitor's case, lit from the top left.
    if (InRoundRect(u, v, 2, 3, 30, 25, 2)) {
        const bool inner = InRoundRect(u, v, 2 + line, 3 + line, 30 - line, 25 - line, 1.5);
        out = inner ? Mix(Solid(238, 236, 244), Solid(168, 166, 184), ((u - 2) + (v - 3)) / 50)
                    : outline;
    }
    // A small power light under the screen.
    if (InRect(u, v, 25, 22, 27, 23))
        out = Solid(90, 210, 120);

    // The screen, sunk into the case by a dark rim.
    if (InRect(u, v, 5, 6, 27, 22)) {
        if (!InRect(u, v, 5 + line, 6 + line, 27, 22)) {
            out = Solid(70, 70, 92);
            return out;
        }
        // Sky: night blue at the top, violet, then the orange of the sunset at the horizon.
        const double t = (v - 6) / 12.0;
        Rgba sky = t < 0.55 ? Mix(Solid(18, 22, 60), Solid(104, 80, 150), t / 0.55)
                            : Mix(Solid(104, 80, 150), Solid(250, 160, 92), (t - 0.55) / 0.45);
        // Stars: whole grid cells.
        if (InRect(u, v, 8, 8, 9, 9) || InRect(u, v, 12, 10, 13, 11) || InRect(u, v, 23, 8, 24, 9))
            sky = Solid(255, 255, 255);
        // The sun, half set.
        const double du = u - 16.5, dv = v - 16.5;
        const double d = std::sqrt(du * du + dv * dv);
        if (d < 4)
            sky = Solid(255, 234, 160);
        else if (d < 5.5)
            sky = Mix(Solid(255, 196, 120), sky, (d - 4) / 1.5);
        out = sky;
        // Two ridges, a far violet one and a near dark one, opening into a saddle where the
        // sun goes down.
        static const std::vector<std::pair<double, double>> kFar = {
            {5, 14}, {8, 12}, {11, 14.5}, {12.5, 16.5}, {20.5, 16.5}, {23, 13}, {27, 15}};
        static const std::vector<std::pair<double, double>> kNear = {
            {5, 16}, {8, 15}, {11, 17.5}, {22, 17.5}, {24.5, 16}, {27, 17}};
        if (v >= RidgeAt(u, kFar) && v < 18)
            out = Solid(120, 84, 150);
        if (v >= RidgeAt(u, kNear) && v < 18)
            out = Solid(52, 40, 86);
        // The lake, with the sun's glow on it.
        if (v >= 18) {
            out = Mix(Solid(58, 66, 140), Solid(24, 30, 72), (v - 18) / 4);
            if (InRect(u, v, 14, 18, 19, 19) || InRect(u, v, 15, 20, 18, 21))
                out = Solid(255, 206, 120);
        }
        // A soft glare across the top left of the glass.
        const double glare = (u - 5) + (v - 6);
        if (glare > 3 && glare < 6)
            out = Mix(out, Solid(255, 255, 255), 0.12);
    }
    return out;
}

struct Image {
    int size = 0;
    std::vector<uint8_t> rgba; // rows top-down, straight alpha
};

Image Render(int size) {
    constexpr int kSamples = 8;
    const double unit = 32.0 / size; // grid units per pixel
    const double line = std::max(1.0, unit);
    Image image;
    image.size = size;
    image.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0; // premultiplied sums
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples) * unit;
                    const double v = (y + (sy + 0.5) / kSamples) * unit;
                    const Rgba c = Over(Scene(u, v, line), Rgba{});
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const size_t i = (static_cast<size_t>(y) * size + x) * 4;
            const double n = kSamples * kSamples;
            auto byte = [](double v) {
                return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L));
            };
            image.rgba[i + 3] = byte(a / n);
            if (a > 0) {
                image.rgba[i + 0] = byte(r / a);
                image.rgba[i + 1] = byte(g / a);
                image.rgba[i + 2] = byte(b / a);
            }
        }
    return image;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One icon image: a BITMAPINFOHEADER of double height, 32-bit BGRA rows bottom-up, and the
// AND mask (1 where the icon is fully transparent), rows bottom-up and padded to 32 bits.
std::vector<uint8_t> IconImage(const Image& image) {
    const int n = image.size;
    const uint32_t maskStride = ((n + 31) / 32) * 4;
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(n));
    Put32(out, static_cast<uint32_t>(2 * n));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(n * n * 4 + maskStride * n));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * n + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < n; ++x)
            if (image.rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] == 0)
                row[static_cast<size_t>(x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An .ICO file: the directory, then each image.
std::vector<uint8_t> IcoFile(const std::vector<Image>& images) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const Image& i : images)
        bodies.push_back(IconImage(i));
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t k = 0; k < images.size(); ++k) {
        out.push_back(static_cast<uint8_t>(images[k].size >= 256 ? 0 : images[k].size));
        out.push_back(static_cast<uint8_t>(images[k].size >= 256 ? 0 : images[k].size));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<uint32_t>(bodies[k].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(bodies[k].size());
    }
    for (const auto& b : bodies)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

bool WritePng(const std::string& path, const Image& image) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.size),
                 static_cast<png_uint_32>(image.size), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.size; ++y)
        png_write_row(png, image.rgba.data() + static_cast<size_t>(y) * image.size * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orvane-icon-art OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<Image> desktop;
    for (int size : {16, 32, 48, 256}) {
        desktop.push_back(Render(size));
        if (!WritePng(dir + "/orvane-" + std::to_string(size) + ".png", desktop.back())) {
            std::cerr << "orvane-icon-art: cannot write the PNG files in " << dir << "\n";
            return 1;
        }
    }
    // The program's own icon holds the sizes a window and a dialog draw.
    const std::vector<uint8_t> ico = IcoFile({desktop[0], desktop[1], desktop[2]});
    std::ofstream icoFile(dir + "/orvane.ico", std::ios::binary | std::ios::trunc);
    icoFile.write(reinterpret_cast<const char*>(ico.data()),
                  static_cast<std::streamsize>(ico.size()));
    std::ofstream source(dir + "/IconResources.cpp", std::ios::trunc);
    source << "// Generated by resources/art/IconArt.cpp: the program's icon as icon resource 2\n"
              "// (the bytes of an .ICO file). Do not edit.\n"
              "#include \"platform/core/ResourceTable.h\"\n\n"
              "namespace {\n"
              "alignas(8) const unsigned char kProgramIcon[] = {";
    for (size_t i = 0; i < ico.size(); ++i) {
        if (i % 24 == 0)
            source << "\n   ";
        source << ' ' << static_cast<int>(ico[i]) << ',';
    }
    source << "\n};\n} // namespace\n\n"
              "// RT_GROUP_ICON is resource type 14.\n"
              "PLATFORM_RESOURCE(g_programIcon, 14, 2, kProgramIcon, sizeof kProgramIcon);\n";
    if (!icoFile || !source) {
        std::cerr << "orvane-icon-art: cannot write the icon files in " << dir << "\n";
        return 1;
    }
    return 0;
}
