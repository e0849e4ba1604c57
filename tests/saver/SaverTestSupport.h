// Shared pieces of the saver's tests: bitmap files made to order, a capture of the headless
// screen, a recording input sink, and a fixture that gives every test a fresh 640 x 480 desktop,
// empty settings, the date library's program reference, and ends the effects it made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caltime/CalTimeRef.h"
#include "drawing/ScratchBitmapPool.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "saver/SaverEffect.h"
#include "saver/SaverInputSink.h"
#include "settings/SaverSettings.h"

namespace savertest {

// ---- Bitmap files ----------------------------------------------------------------------------

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// What a test bitmap file looks like. Pixels are given as colours; with a colour table the
// colour's index in `table` is stored (the colour must be in it).
struct BmpSpec {
    int width = 4;
    int height = 4;
    int bits = 24;               // 1, 4, 8, 16, 24 or 32
    uint32_t headerSize = 40;    // 12 (core), 40, or a later header size (52, 56, 108, 124)
    uint32_t colorsUsed = 0;     // the colours-used field (information headers only)
    uint32_t compression = 0;    // BI_RGB, or BI_BITFIELDS for 16 and 32 bits
    std::vector<COLORREF> table; // the colour table written (its size decides the entries)
    std::function<COLORREF(int x, int y)> pixel = [](int, int) { return RGB(255, 0, 0); };
    uint32_t storedOffset = 0; // the file header's offset field; 0: the right value
};

// The whole file (with its 14-byte file header).
inline std::vector<uint8_t> MakeBmp(const BmpSpec& spec) {
    std::vector<uint8_t> dib;
    const bool core = spec.headerSize < 40;
    if (core) {
        Put32(dib, 12);
        Put16(dib, static_cast<uint32_t>(spec.width));
        Put16(dib, static_cast<uint32_t>(spec.height));
        Put16(dib, 1);
        Put16(dib, static_cast<uint32_t>(spec.bits));
    } else {
        Put32(dib, spec.headerSize);
        Put32(dib, static_cast<uint32_t>(spec.width));
        Put32(dib, static_cast<uint32_t>(spec.height));
        Put16(dib, 1);
        Put16(dib, static_cast<uint32_t>(spec.bits));
        Put32(dib, spec.compression);
        Put32(dib, 0);
        Put32(dib, 2835);
        Put32(dib, 2835);
        Put32(dib, spec.colorsUsed);
        Put32(dib, 0);
        // Later headers: the masks first (red, green, blue, alpha), then zeros.
        const bool fields = spec.compression == BI_BITFIELDS;
        const uint32_t masks16[4] = {0xF800, 0x07E0, 0x001F, 0};
        const uint32_t masks32[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0};
        const uint32_t* masks = spec.bits == 16 ? masks16 : masks32;
        for (uint32_t at = 40; at < spec.headerSize; at += 4)
            Put32(dib, fields && at < 56 ? masks[(at - 40) / 4] : 0);
        if (fields && spec.headerSize == 40)
            for (int i = 0; i < 3; ++i)
                Put32(dib, masks[i]);
    }
    for (COLORREF c : spec.table) {
        dib.push_back(GetBValue(c));
        dib.push_back(GetGValue(c));
        dib.push_back(GetRValue(c));
        if (!core)
            dib.push_back(0);
    }
    const size_t bitsOffset = dib.size();
    auto indexOf = [&](COLORREF c) {
        for (size_t i = 0; i < spec.table.size(); ++i)
            if (spec.table[i] == c)
                return static_cast<uint32_t>(i);
        ADD_FAILURE() << "colour not in the table";
        return 0u;
    };
    const size_t rowBytes = ((static_cast<size_t>(spec.width) * spec.bits + 31) / 32) * 4;
    for (int y = spec.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < spec.width; ++x) {
            const COLORREF c = spec.pixel(x, y);
            switch (spec.bits) {
            case 1:
                if (indexOf(c))
                    row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? indexOf(c) << 4 : indexOf(c));
                break;
            case 8:
                row[x] = static_cast<uint8_t>(indexOf(c));
                break;
            case 16: {
                const uint32_t v =
                    ((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3);
                row[2 * x] = static_cast<uint8_t>(v & 0xFF);
                row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case 24:
            case 32: {
                const size_t at = static_cast<size_t>(x) * (spec.bits / 8);
                row[at] = GetBValue(c);
                row[at + 1] = GetGValue(c);
                row[at + 2] = GetRValue(c);
                break;
            }
            }
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> file{'B', 'M'};
    Put32(file, static_cast<uint32_t>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, spec.storedOffset ? spec.storedOffset : static_cast<uint32_t>(14 + bitsOffset));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// ---- Local time ------------------------------------------------------------------------------

// The calendar time of a local date and time (the tests run in UTC unless TZ says otherwise).
inline std::time_t LocalTimeOf(int year, int month, int day, int hour = 12, int minute = 0,
                               int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Sets the desktop's local time.
inline void SetNow(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    headless::SetLocalTime(LocalTimeOf(year, month, day, hour, minute, second));
}

// ---- The screen ------------------------------------------------------------------------------

// A copy of the whole headless screen, taken when constructed.
class Screen {
public:
    Screen() {
        m_width = GetSystemMetrics(SM_CXSCREEN);
        m_height = GetSystemMetrics(SM_CYSCREEN);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, m_width, m_height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, m_width, m_height, screen, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        m_pixels.resize(static_cast<size_t>(m_width) * m_height);
        GetBitmapBits(bitmap, static_cast<LONG>(m_pixels.size() * 4), m_pixels.data());
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The colour at (x, y) as a colour reference.
    COLORREF At(int x, int y) const {
        const uint32_t p = m_pixels[static_cast<size_t>(y) * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The bounding box of the pixels of colour `c` inside `area` (empty when there are none).
    RECT BoxOf(COLORREF c, RECT area = RECT{0, 0, 0, 0}) const {
        return Box(area, [&](COLORREF p) { return p == c; });
    }
    // The bounding box of the pixels inside `area` that are not `c`.
    RECT BoxNot(COLORREF c, RECT area = RECT{0, 0, 0, 0}) const {
        return Box(area, [&](COLORREF p) { return p != c; });
    }
    // How many pixels of `area` have colour `c`.
    int Count(COLORREF c, RECT area = RECT{0, 0, 0, 0}) const {
        area = Whole(area);
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += At(x, y) == c;
        return n;
    }
    // Every pixel of `area` has colour `c`.
    bool All(COLORREF c, RECT area) const {
        return Count(c, area) == (area.right - area.left) * (area.bottom - area.top);
    }

private:
    RECT Whole(RECT area) const {
        if (area.right <= area.left || area.bottom <= area.top)
            return RECT{0, 0, m_width, m_height};
        return area;
    }
    template <class Test> RECT Box(RECT area, Test test) const {
        area = Whole(area);
        RECT box{0, 0, 0, 0};
        bool any = false;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (test(At(x, y))) {
                    if (!any)
                        box = RECT{x, y, x + 1, y + 1};
                    any = true;
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}
#define EXPECT_RECT(actual, l, t, r, b)                                                            \
    EXPECT_TRUE(::savertest::SameRect((actual), RECT{(l), (t), (r), (b)}))                         \
        << "got " << ::savertest::Describe(actual)

// ---- An input sink that records the input forwarded to it ----------------------------------

class RecordingSink : public SaverInputSink {
public:
    std::vector<std::string> calls;

    void OnMouseMove(UINT flags, POINT p) override { Note("move", flags, p.x, p.y); }
    void OnKeyUp(UINT vk, UINT repeat, UINT) override { Note("keyup", vk, repeat, 0); }
    void OnSysKeyUp(UINT vk, UINT repeat, UINT) override { Note("syskeyup", vk, repeat, 0); }
    void OnLButtonUp(UINT flags, POINT p) override { Note("lbuttonup", flags, p.x, p.y); }
    void OnMButtonUp(UINT flags, POINT p) override { Note("mbuttonup", flags, p.x, p.y); }
    void OnRButtonUp(UINT flags, POINT p) override { Note("rbuttonup", flags, p.x, p.y); }

private:
    void Note(const char* what, UINT a, LONG b, LONG c) {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) +
                        " " + std::to_string(c));
    }
};

// ---- The fixture -----------------------------------------------------------------------------

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class SaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        std::error_code ignored;
        std::filesystem::remove(SaverSettings::SettingsPath().GetString(), ignored);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-saver-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_library = std::make_unique<CalTimeRef>(CalTimeRef::KeepTable::No);
        m_gdiObjects = headless::LiveGdiObjectCount();
    }

    void TearDown() override {
        for (SaverEffect* effect : m_effects)
            End(effect);
        m_effects.clear();
        SaverEffect::ReleaseCanvas();
        ScratchBitmapPool::Instance().DeleteFreeBitmaps();
        SaverEffect::SetSetupDialogRunner(nullptr);
        m_library.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        std::filesystem::remove(SaverSettings::SettingsPath().GetString(), ignored);
        EXPECT_EQ(headless::LiveGdiObjectCount(), m_gdiObjects) << "GDI objects leaked";
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // Writes a picture file and makes it the Bitmap setting.
    std::string UsePicture(const BmpSpec& spec, const std::string& name = "picture.bmp") {
        const std::string path = Path(name);
        WriteBytes(path, MakeBmp(spec));
        SaverSettings::Bitmap().Write(path.c_str());
        return path;
    }
    // A solid picture of one colour.
    std::string UseSolidPicture(int width, int height, COLORREF color) {
        BmpSpec spec;
        spec.width = width;
        spec.height = height;
        spec.pixel = [color](int, int) { return color; };
        return UsePicture(spec);
    }

    // The effect on a full-screen popup of the "static" class, as the factory makes it.
    template <class Effect> Effect* FullScreen() {
        auto* effect = new Effect();
        HWND hwnd = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_TRUE(effect->AttachFullScreen(hwnd));
        m_effects.push_back(effect);
        headless::PumpUntilIdle();
        return effect;
    }

    // A top-level window standing for the control panel, at (x, y) with the given size.
    HWND Panel(int x, int y, int width, int height) {
        HWND hwnd = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, x, y, width, height,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        headless::PumpUntilIdle();
        return hwnd;
    }

    // The effect as a preview control of `parent` at `rect`, as the factory makes it.
    template <class Effect> Effect* Preview(HWND parent, const RECT& rect) {
        auto* effect = new Effect();
        EXPECT_TRUE(effect->CreateEx(0, "static", "", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, parent,
                                     reinterpret_cast<HMENU>(404)));
        m_effects.push_back(effect);
        headless::PumpUntilIdle();
        return effect;
    }

    // Steps the effect `count` times, `ms` virtual milliseconds apart.
    static void Steps(SaverEffect* effect, int count, DWORD ms = 4) {
        for (int i = 0; i < count; ++i) {
            effect->Step(i);
            headless::AdvanceClock(ms);
        }
    }

    // Ends an effect the owner's way: window first, then the object.
    void End(SaverEffect* effect) {
        if (!effect)
            return;
        if (IsWindow(effect->GetSafeHwnd()))
            effect->DestroyWindow();
        delete effect;
    }
    void Forget(SaverEffect* effect) { std::erase(m_effects, effect); }

    std::string m_folder;
    std::unique_ptr<CalTimeRef> m_library;
    std::vector<SaverEffect*> m_effects;
    size_t m_gdiObjects = 0;
};

} // namespace savertest
