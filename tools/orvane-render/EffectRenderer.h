// Renders saver effects on the headless backend: a fresh simulated desktop of the screen size,
// showing a plain desktop picture (what the Eraser wipes away), the effect made by the
// EffectFactory from the ScreenSaver setting (full screen, or as the preview control inside a
// small panel window), animated by the same idle pacing as the program's message loop on the
// virtual clock, and captured to PNG.
#pragma once

#include <ctime>
#include <string>
#include <vector>

struct RenderJob {
    std::string effect; // saver type name, written to the ScreenSaver setting
    int screenWidth = 640;
    int screenHeight = 480;
    bool preview = false;
    int previewWidth = 0;
    int previewHeight = 0;
    long atMs = 0;       // virtual milliseconds of idle stepping before the first capture
    int frames = 1;      // captures
    long everyMs = 0;    // virtual milliseconds between captures
    std::string out;     // FILE.png; with several frames FILE-0000.png, FILE-0001.png, ...
    std::time_t now = 0; // local date and time on the desktop when the effect starts
};

class EffectRenderer {
public:
    // Renders the job; appends every file written to `written`. False with a one-line `error`
    // when the effect window cannot be made or a file cannot be written.
    static bool Render(const RenderJob& job, std::vector<std::string>* written, std::string* error);

    // The path of capture `index` of `frames` for the output name `out`.
    static std::string FramePath(const std::string& out, int index, int frames);

    // Steps `effect` for `ms` virtual milliseconds, pacing the idle passes as the program's
    // message loop does (at the tick each step asks for, never sooner than 4 ms).
    static void RunIdle(class SaverEffect* effect, long ms);

    // Draws the desktop the saver appears over: a teal background with a note window.
    static void PaintDesktop(int width, int height);
};
