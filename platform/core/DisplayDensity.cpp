#include "platform/core/DisplayDensity.h"

#include <algorithm>

#include "platform/core/BackendDriver.h"

namespace platform {

std::optional<int> ParseDpiSetting(std::string_view text) {
    // Read by hand rather than with strtod, which would follow the locale's decimal mark.
    size_t i = 0;
    auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    auto digit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    blanks();
    if (!digit())
        return std::nullopt;
    long whole = 0;
    for (; digit(); ++i)
        whole = std::min(whole * 10 + (text[i] - '0'), static_cast<long>(kMaxDpi) + 1);
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Only the first decimal decides the rounding (halves round up).
        if (digit() && text[i] >= '5')
            ++whole;
        while (digit())
            ++i;
    }
    blanks();
    if (i != text.size() || whole < kMinDpi || whole > kMaxDpi)
        return std::nullopt;
    return static_cast<int>(whole);
}

int LogicalDpi() {
    const int dpi = Backend().LogicalDpi();
    return dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : kDefaultDpi;
}

namespace {

// value * LogicalDpi() / per, rounded to the nearest whole number, halves away from zero.
int ScaleRounded(int value, int per) {
    const long long scaled = static_cast<long long>(value) * LogicalDpi();
    const long long half = per / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / per : -((-scaled + half) / per));
}

} // namespace

int ScaleForDpi(int pixelsAt96) {
    return ScaleRounded(pixelsAt96, kDefaultDpi);
}

int PointsToPixels(int points) {
    return ScaleRounded(points, 72);
}

} // namespace platform
