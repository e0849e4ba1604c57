/*
 * Turns the command line into a RenderOptions, or into a one-line error message. One pass over
 * argv reads the arguments through small strict parsers, which write their result only when the
 * whole text is valid. What depends on several arguments together is checked after that pass, so
 * the order on the command line does not matter for it. Window mode has its own required arguments
 * and defaults and leaves early; gallery and list modes skip the checks on effect, size and output
 * that a single rendering needs.
 */
#include "RenderOptions.h"

#include "platform/core/DisplayDensity.h"
#include "platform/core/Monitors.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Limits a side given to --size or --preview and the right and bottom edges of a monitor alike, so
// the narrowing from long to int loses nothing.
constexpr int kMaxSide = 16384;
// This is 86,400,000, which fits a 32-bit long and also the DWORD that WindowRenderer casts atMs
// to.
constexpr long kMaxMs = 24L * 60 * 60 * 1000; // a virtual day
constexpr int kMaxFrames = 100000;

// Reads a decimal number from low to high, both included, that takes up the whole text. On failure
// *value keeps what it had, which lets callers pass a field that holds a default.
bool ParseLong(const std::string& text, long low, long high, long* value) {
    // For an empty text strtol stops at the terminator and gives 0, which would pass the test
    // below wherever 0 is in range.
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for this call's.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The test on *end refuses text left over: "12ms" stops at 'm', and "abc" stops at its first
    // letter.
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    *value = v;
    return true;
}

} // namespace

bool ParseSize(const std::string& text, int* width, int* height) {
    // Splits at the first 'x': "640x480" gives "640" and "480", while "640x480x2" leaves "480x2"
    // for the height, which ParseLong refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    long w = 0;
    long h = 0;
    // Both parts go to locals first, so a good width with a bad height changes neither output.
    if (!ParseLong(text.substr(0, x), 1, kMaxSide, &w) ||
        !ParseLong(text.substr(x + 1), 1, kMaxSide, &h))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Reads the six fields, checks their ranges, then lets mktime convert them and compares the date
// it hands back. *when is written only on success.
bool ParseLocalTime(const std::string& text, std::time_t* when) {
    std::tm tm{};
    // Catches a character after the seconds: sscanf then returns 7 instead of 6, so "2024-05-01
    // 10:00:00Z" is refused. Too few fields give less than 6.
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &rest) != 6)
        return false;
    // The fields still hold what was typed here, a full year and a month from 1. tm's own counting
    // starts further down.
    if (tm.tm_year < 1970 || tm.tm_year > 9999 || tm.tm_mon < 1 || tm.tm_mon > 12 ||
        tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 ||
        tm.tm_min > 59 || tm.tm_sec < 0 || tm.tm_sec > 59)
        return false;
    // Kept because mktime rewrites tm in place; the comparison below needs the date as it was
    // typed.
    const int year = tm.tm_year;
    const int month = tm.tm_mon;
    const int day = tm.tm_mday;
    // tm counts years from 1900 and months from 0, so 2024-04 becomes 124 and 3.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value makes mktime work out itself whether daylight saving time applies on that
    // date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime moves a 31 April on to 1 May: such a date is not a date.
    if (t == static_cast<std::time_t>(-1) || tm.tm_year != year - 1900 || tm.tm_mon != month - 1 ||
        tm.tm_mday != day)
        return false;
    *when = t;
    return true;
}

// The defaults named in this text, such as 640x480 and 1000 ms for --window, are applied by
// ParseRenderOptions from its own numbers, so a change to one needs the same change in the other.
const char* RenderUsage() {
    return "usage: orvane-render --effect NAME --size WxH [--monitors WxH+X+Y,...]\n"
           "         [--preview WxH] [--set Key=Value]...\n"
           "         [--at MS] [--now \"YYYY-MM-DD HH:MM:SS\"] [--frames N --every MS]\n"
           "         [--config DIR] --out FILE.png\n"
           "       orvane-render --gallery DIR [--now ...] [--set ...] [--config DIR]\n"
           "       orvane-render --window main|setup|about [--size WxH] [--dpi N] [--at MS]\n"
           "         [--now ...] [--set ...] [--ini FILE | --config DIR] --out FILE.png\n"
           "       orvane-render --list\n"
           "\n"
           "Renders a saver effect on a headless screen of WxH pixels (or as a preview whose\n"
           "client area is the --preview size, on that screen) after MS virtual milliseconds\n"
           "of animation, to a PNG file. NAME is a saver type name as --list shows it; it is\n"
           "written to the ScreenSaver setting. --set writes a setting (e.g. Speed=50,\n"
           "Color=16711680) to the settings file used: DIR/velk/REVURU.INI with --config DIR,\n"
           "a temporary one otherwise. --frames N writes FILE-0000.png ... FILE-(N-1).png, MS\n"
           "apart. --gallery writes every effect at 640x480, at 1920x1080 and as a preview\n"
           "into DIR and prints the paths.\n"
           "--monitors shows the screen on several monitors, given as X geometries (e.g.\n"
           "800x600+0+0,800x600+800+0, the primary first): the full-screen saver is laid out\n"
           "on each as on a screen of its own; without --size the screen is as large as the\n"
           "monitors together.\n"
           "--window renders one of the program's own windows as it shows it on a WxH screen\n"
           "(default 640x480): the main window after MS virtual milliseconds (default 1000),\n"
           "the Setup dialog or the About sheet. --ini FILE starts from the settings in FILE\n"
           "(a REVURU.INI; copied, never changed). --dpi N renders them on a desktop of N dots\n"
           "per inch (72 to 480; default 96, or ORVANE_DPI), where fonts, dialogs and controls\n"
           "are larger; the default screen then grows to the same size in inches.\n";
}

std::optional<RenderOptions> ParseRenderOptions(int argc, const char* const* argv,
                                                std::string* error) {
    RenderOptions options;
    bool sawSize = false;
    bool sawEvery = false;
    // Lets an error set the message and leave the function in a single return statement.
    auto fail = [&](const std::string& message) -> std::optional<RenderOptions> {
        *error = message;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. It is taken as it stands, even when it starts with dashes;
        // false means argv has ended.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        // Returns at once: what follows --help is not looked at, but an error before it has
        // already ended the parse.
        if (arg == "--help" || arg == "-h") {
            options.mode = RenderOptions::Mode::Help;
            return options;
        } else if (arg == "--list") {
            // --list, --window and --gallery each set the mode, so the last one given decides.
            options.mode = RenderOptions::Mode::List;
        } else if (arg == "--effect") {
            if (!value(&options.effect))
                return fail("--effect needs a saver type name");
        } else if (arg == "--size") {
            if (!value(&v) || !ParseSize(v, &options.width, &options.height))
                return fail("--size needs WxH, e.g. 640x480");
            sawSize = true;
        } else if (arg == "--preview") {
            if (!value(&v) || !ParseSize(v, &options.previewWidth, &options.previewHeight))
                return fail("--preview needs WxH, e.g. 160x120");
            options.preview = true;
        } else if (arg == "--set") {
            // A missing value becomes npos, so one test covers it along with a missing '='. The
            // split is at the first '=': "A=b=c" gives key "A" and value "b=c". An empty value is
            // allowed, an empty key is not.
            const size_t eq = value(&v) ? v.find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0)
                return fail("--set needs Key=Value");
            options.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (arg == "--at") {
            if (!value(&v) || !ParseLong(v, 0, kMaxMs, &options.atMs))
                return fail("--at needs milliseconds from 0 to " + std::to_string(kMaxMs));
            // Tells an explicit --at 0 from no --at, which window mode treats differently.
            options.sawAt = true;
        } else if (arg == "--now") {
            std::time_t when = 0;
            if (!value(&v) || !ParseLocalTime(v, &when))
                return fail("--now needs a local time \"YYYY-MM-DD HH:MM:SS\"");
            options.now = when;
        } else if (arg == "--frames") {
            long n = 0;
            if (!value(&v) || !ParseLong(v, 1, kMaxFrames, &n))
                return fail("--frames needs a count from 1 to " + std::to_string(kMaxFrames));
            options.frames = static_cast<int>(n);
        } else if (arg == "--every") {
            if (!value(&v) || !ParseLong(v, 1, kMaxMs, &options.everyMs))
                return fail("--every needs milliseconds from 1 to " + std::to_string(kMaxMs));
            sawEvery = true;
        } else if (arg == "--config") {
            if (!value(&options.configDir) || options.configDir.empty())
                return fail("--config needs a folder");
        } else if (arg == "--ini") {
            if (!value(&options.iniFile) || options.iniFile.empty())
                return fail("--ini needs a settings file");
        } else if (arg == "--window") {
            if (!value(&options.window) || options.window.empty())
                return fail("--window needs main, setup or about");
            options.mode = RenderOptions::Mode::Window;
        } else if (arg == "--dpi") {
            long dpi = 0;
            if (!value(&v) || !ParseLong(v, platform::kMinDpi, platform::kMaxDpi, &dpi))
                return fail("--dpi needs dots per inch from " + std::to_string(platform::kMinDpi) +
                            " to " + std::to_string(platform::kMaxDpi));
            options.dpi = static_cast<int>(dpi);
        } else if (arg == "--monitors") {
            const auto list = value(&v) ? platform::ParseMonitorList(v) : std::nullopt;
            if (!list)
                return fail("--monitors needs WxH+X+Y,... e.g. 800x600+0+0,800x600+800+0");
            // A repeated --monitors replaces the earlier list instead of adding to it.
            options.monitors.clear();
            for (const RECT& r : *list) {
                if (r.left < 0 || r.top < 0 || r.right > kMaxSide || r.bottom > kMaxSide)
                    return fail("--monitors must lie within 0 to " + std::to_string(kMaxSide));
                // Edges become position and size: left 800 and right 1600 give x 800 and width
                // 800. main turns them back into edges for the render job.
                options.monitors.push_back(
                    RenderOptions::Monitor{r.left, r.top, r.right - r.left, r.bottom - r.top});
            }
        } else if (arg == "--out") {
            if (!value(&options.out) || options.out.empty())
                return fail("--out needs a file name");
        } else if (arg == "--gallery") {
            if (!value(&options.galleryDir) || options.galleryDir.empty())
                return fail("--gallery needs a folder");
            options.mode = RenderOptions::Mode::Gallery;
        } else {
            return fail("unknown argument \"" + arg + "\" (see --help)");
        }
    }
    // main copies the --ini file over the settings file in use; with --config that would be the
    // one in the given folder.
    if (!options.iniFile.empty() && !options.configDir.empty())
        return fail("--ini and --config cannot go together");
    if (options.mode == RenderOptions::Mode::Window) {
        if (options.out.empty())
            return fail("--out is required");
        if (!sawSize) {
            // A screen as large in inches as 640 x 480 at 96 dpi, so the window fits on it.
            const int dpi = options.dpi ? options.dpi : platform::kDefaultDpi;
            // Multiplying first keeps the fraction: at 144 dpi, 640 * 144 / 96 is 960 and the
            // height 720, whereas 144 / 96 alone would round down to 1.
            options.width = 640 * dpi / platform::kDefaultDpi;
            options.height = 480 * dpi / platform::kDefaultDpi;
        }
        if (!options.sawAt)
            options.atMs = 1000;
        return options;
    }
    if (options.mode != RenderOptions::Mode::Render)
        return options;
    if (options.effect.empty())
        return fail("--effect is required (see --list)");
    // Without --size the screen reaches from 0,0 to the furthest right and bottom edges:
    // 800x600+0+0 and 800x600+800+0 give 1600x600. Width and height are still 0 here, so std::max
    // starts from nothing.
    if (!sawSize && !options.monitors.empty()) {
        for (const RenderOptions::Monitor& m : options.monitors) {
            options.width = std::max(options.width, m.x + m.width);
            options.height = std::max(options.height, m.y + m.height);
        }
        sawSize = true;
    }
    if (!sawSize)
        return fail("--size is required");
    if (options.out.empty())
        return fail("--out is required");
    // A single frame needs no interval; with more, everyMs would still be 0.
    if (options.frames > 1 && !sawEvery)
        return fail("--frames needs --every");
    // Runs last because the size may have come from the monitors. An equal width is refused but an
    // equal height is not: on 640x480, a preview of 639x480 passes and 640x480 fails.
    if (options.preview &&
        (options.previewWidth >= options.width || options.previewHeight > options.height))
        return fail("--preview must be narrower than --size and no higher");
    return options;
}
