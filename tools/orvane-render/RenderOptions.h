// The command line of orvane-render, parsed and checked.
//
//   orvane-render --effect NAME --size WxH [--monitors WxH+X+Y,...] [--preview WxH]
//                 [--set Key=Value]... [--at MS]
//                 [--now "YYYY-MM-DD HH:MM:SS"] [--frames N --every MS] [--config DIR]
//                 --out FILE.png
//   orvane-render --gallery DIR [--now ...] [--set ...] [--config DIR]
//   orvane-render --window main|setup|about [--size WxH] [--dpi N] [--at MS] [--now ...]
//                 [--set ...] [--ini FILE | --config DIR] --out FILE.png
//   orvane-render --list | --help
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RenderOptions {
    enum class Mode { Render, Gallery, Window, List, Help };

    Mode mode = Mode::Render;
    std::string effect;
    int width = 0;
    int height = 0;
    bool preview = false;
    int previewWidth = 0;
    int previewHeight = 0;
    std::vector<std::pair<std::string, std::string>> settings;
    long atMs = 0;
    std::optional<std::time_t> now; // local time to render at; the real time when absent
    int frames = 1;
    long everyMs = 0;
    std::string configDir;
    std::string out;
    std::string galleryDir;
    std::string window;  // --window: "main", "setup" or "about" (checked by the caller)
    std::string iniFile; // --ini: settings to start from, copied, never changed
    bool sawAt = false;
    int dpi = 0; // --dpi: the desktop's density; 0 leaves it to ORVANE_DPI (else 96)
    // --monitors: the screen's monitors (x, y, width, height each), the primary first; empty:
    // one monitor showing the whole screen.
    struct Monitor {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Monitor> monitors;
};

// Parses argv. On a bad command line returns nothing and sets `error` to a one-line message.
// Effect names are not checked here (see IsKnownEffectName).
std::optional<RenderOptions> ParseRenderOptions(int argc, const char* const* argv,
                                                std::string* error);

// "WxH" with both parts positive, at most 16384.
bool ParseSize(const std::string& text, int* width, int* height);
// "YYYY-MM-DD HH:MM:SS" as local time.
bool ParseLocalTime(const std::string& text, std::time_t* when);

// The usage text.
const char* RenderUsage();
