// The activity monitor: one hidden top-level window of class and title "VELKKW16" per display
// that tells programs how long the user has been idle. It answers four registered messages
// (wParam and lParam 0):
//   "VELKKW16_INITIATE"       a client starts using the monitor; counting starts now
//   "VELKKW16_QUERYACTIVITY"  answers the whole seconds since the later of the user's last
//                             input anywhere on the display and the last reset (or initiate)
//   "VELKKW16_RESET"          the next query counts from zero
//   "VELKKW16_TERMINATE"      a client is done; after the last one the monitor ends
//
// The same logic serves the separate program `velkkw16` and, in headless tests, a simulated
// program that ShellExecuteA("VELKKW16.EXE") starts in-process.
#pragma once

#include "platform/Win.h"

class ActivityMonitor {
public:
    // What the monitor does once its last client has terminated: the program also ends its
    // message loop; the simulated one only destroys its window.
    enum class OnLastTerminate { QuitProgram, DestroyWindowOnly };

    // Makes the monitor window. Returns null when another monitor already runs on the display
    // (the caller then ends) or the window cannot be made. With `replace` (a client found the
    // running one hung, and starts this one with "--replace") it takes the display's monitor
    // over instead. A monitor that finds itself replaced (checked every kGiveWayCheckMs, so as
    // soon as it runs again) gives way: it ends as after its last client.
    static HWND Create(OnLastTerminate onLast, bool replace = false);
    static constexpr UINT kGiveWayCheckMs = 1000;

    // Lets ShellExecuteA("VELKKW16.EXE") start the monitor as a simulated program of the
    // current headless desktop (call it after each desktop reset).
    static void RegisterSimulatedProgram();

    static constexpr const char* kClassName = "VELKKW16";
    static constexpr const char* kTitle = "VELKKW16";

private:
    struct State;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};
