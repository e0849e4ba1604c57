// Renders saver effects on the headless backend: a fresh simulated desktop of the screen size,
// showing a plain desktop picture (what the Eraser wipes away), the effect made by the
// EffectFactory from the ScreenSaver setting (full screen, or as the preview control inside a
// small panel window), animated by the same idle pacing as the program's message loop on the
// virtual clock, and captured to PNG.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

struct RenderJob {
    std::string effect; // saver type name, written to the ScreenSaver setting
    int screenWidth = 640;
    int screenHeight = 480;
    bool preview = false;
    int previewWidth = 0;
    int previewHeight = 0;
    long atMs = 0;       // virtual milliseconds of idle stepping before the first capture
    int frames = 1;      // captures
    long everyMs = 0;    // virtual milliseconds between captures; each steps once per frame
                         // boundary, the capture seeing the step due at its moment
    std::string out;     // FILE.png; with several frames FILE-0000.png, FILE-0001.png, ...
    std::time_t now = 0; // local date and time on the desktop when the effect starts
    std::vector<RECT> monitors; // the screen's monitors; empty: one showing all of it
};

class EffectRenderer {
public:
    // Takes capture `frame` of the effect's window; false stops the rendering.
    using Capture = std::function<bool(HWND window, int frame)>;

    // Renders the job; appends every file written to `written`. False with a one-line `error`
    // when the effect window cannot be made or a file cannot be written.
    static bool Render(const RenderJob& job, std::vector<std::string>* written, std::string* error);
    // Renders the job, handing each capture moment to `capture` instead of writing files (the
    // job's `out` is not used). False with a one-line `error` as above, or when `capture` is.
    static bool Render(const RenderJob& job, const Capture& capture, std::string* error);

    // The path of capture `index` of `frames` for the output name `out`.
    static std::string FramePath(const std::string& out, int index, int frames);

    // Draws the desktop the saver appears over: a teal background with a note window.
    static void PaintDesktop(int width, int height);
};
