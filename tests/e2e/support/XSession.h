// The test's own connection to the X server under test: it reads the window tree, takes
// screenshots, and drives the pointer and keyboard with XTest, as a user would.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace e2e {

struct WindowGeometry {
    int x = 0; // root coordinates
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top-down
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Screenshot& o) const {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
};

class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Open(const std::string& display);
    // Closes the connection (before the server goes).
    void Close();
    _XDisplay* Display() const { return m_display; }
    unsigned long Root() const;

    // ---- The window tree ----
    // The top-level client windows whose WM_CLASS class is `className` (mapped or not).
    std::vector<unsigned long> FindByClass(const std::string& className);
    // Waits (at most `timeoutMs`) for one such window; 0 on time-out.
    unsigned long WaitForClass(const std::string& className, int timeoutMs);
    std::string Title(unsigned long window);
    std::string ClassName(unsigned long window);
    pid_t WindowPid(unsigned long window);
    std::optional<WindowGeometry> Geometry(unsigned long window);
    bool Viewable(unsigned long window);
    bool IsOverrideRedirect(unsigned long window);
    // The events every client together has asked of `window` (XWindowAttributes.all_event_masks).
    long AllEventMasks(unsigned long window);
    long WmState(unsigned long window); // ICCCM: 0 withdrawn, 1 normal, 3 iconic
    // A CARDINAL property of format 32 (_NET_WM_ICON, _NET_WM_PID ...); empty when absent.
    std::vector<unsigned long> Cardinals(unsigned long window, const std::string& property);
    // What any other client may do to a property of the root window: remove it, or set it to
    // a 16-bit CARDINAL list of its own.
    void DeleteRootProperty(const std::string& property);
    void SetRootCardinals16(const std::string& property, const std::vector<short>& values);
    // The children of the root, bottom to top.
    std::vector<unsigned long> Stacking();
    // The child of the root that holds `window` (a window manager's frame, or the window
    // itself); 0 when it has none.
    unsigned long TopLevelOf(unsigned long window);
    // Whether a window manager that follows EWMH runs on the display.
    bool WindowManagerRunning();
    unsigned long FocusWindow();

    // ---- Pixels ----
    Screenshot TakeScreenshot();
    // Whether the pointer's current cursor image is fully transparent (XFixes).
    bool CursorIsBlank();

    // ---- Input (XTest) ----
    void MovePointer(int x, int y);
    void Button(int button, bool down);
    void Click(int button);
    // A key by keysym name ("a", "F5", "Num_Lock", "Control_L").
    void Key(const std::string& keysym, bool down);
    void Tap(const std::string& keysym);
    unsigned KeycodeOf(const std::string& keysym);
    // Gives the key of `keysym` only that keysym on every level. The server's keymap binds
    // actions to some keys with Ctrl+Alt (Ctrl+Alt+F1 to F12 switch virtual terminals), and a
    // key with an action never reaches a client.
    void MakeKeyPlain(const std::string& keysym);
    // Moves `keysym` to a key code that had no symbol (the key it was on gets none), as a new
    // keyboard layout may; returns the new key code, 0 when no key code is free.
    unsigned MoveKey(const std::string& keysym);
    void KeyByCode(unsigned keycode, bool down);
    // Whether Num Lock is on.
    bool NumLockOn();
    // What video players do to keep screen savers off (XResetScreenSaver).
    void ResetScreenSaver();

    // ---- What a client holds on the server (X-Resource extension) ----
    // The resources of the client that created `window`, counted by type name ("WINDOW",
    // "PIXMAP", "GC", ...); empty without the extension.
    std::map<std::string, long> ClientResources(unsigned long window);
    // The bytes of that client's pixmaps; -1 without the extension.
    long ClientPixmapBytes(unsigned long window);

    // ---- Test windows of the harness itself ----
    // A plain mapped window painted by the server with a solid colour; returns its id.
    unsigned long CreateColourWindow(int x, int y, int width, int height, uint32_t rgb);
    // The same as a window of type dock (a panel), which window managers keep above others.
    unsigned long CreateDockWindow(int x, int y, int width, int height, uint32_t rgb);
    void DestroyWindow(unsigned long window);
    void Focus(unsigned long window);
    void Destroy(unsigned long window);
    // Asks the window manager to activate `window` (_NET_ACTIVE_WINDOW, as a pager does).
    void Activate(unsigned long window);
    // The window the window manager says is active (_NET_ACTIVE_WINDOW on the root); 0 if none.
    unsigned long ActiveWindow();
    void Sync();

private:
    _XDisplay* m_display = nullptr;
};

// Waits until `condition` holds, polling every 10 ms, at most `timeoutMs`; returns whether it
// held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace e2e
