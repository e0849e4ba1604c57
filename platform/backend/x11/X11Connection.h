// The connection to the X server and the small protocol helpers every part of the backend
// needs: interned atoms, window properties (text, 32-bit lists, the ICCCM WM_STATE), the window
// manager's presence (EWMH), and finding the client window of a top-level window.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace x11 {

// An X resource id (window, atom, cursor ...), as Xlib's XID.
using XId = unsigned long;

// A monitor's place on the root window.
struct MonitorArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MonitorArea&) const = default;
};

// ICCCM WM_STATE values.
constexpr long kWithdrawnState = 0;
constexpr long kNormalState = 1;
constexpr long kIconicState = 3;

class X11Connection {
public:
    // Opens the display named by `name` (DISPLAY when null); null when it cannot be opened.
    static std::unique_ptr<X11Connection> Open(const char* name = nullptr);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* Display() const { return m_display; }
    XId Root() const { return m_root; }
    int Screen() const { return m_screen; }
    int Fd() const;
    // After the connection broke: the destructor then leaves the dead display alone.
    void MarkLost() { m_lost = true; }

    // The atom of `name`, interned once per connection.
    XId Intern(const std::string& name);

    // ---- Properties ----
    // A 32-bit property as a list (format 32 values as Xlib returns them); nullopt if absent
    // or of another type.
    std::optional<std::vector<unsigned long>> GetLongs(XId window, XId property, XId type,
                                                       long maxItems = 1024);
    void SetLongs(XId window, XId property, XId type, const std::vector<unsigned long>& values);
    // A text property (STRING, UTF8_STRING or COMPOUND_TEXT read as bytes); nullopt if absent.
    std::optional<std::string> GetText(XId window, XId property);
    void SetText(XId window, XId property, XId type, const std::string& text);
    void Delete(XId window, XId property);

    // WM_CLASS's class part (the name part when the class is empty); nullopt without WM_CLASS.
    std::optional<std::string> GetClass(XId window);
    // The title: _NET_WM_NAME, else WM_NAME.
    std::string GetTitle(XId window);
    // The ICCCM state of a client window, kWithdrawnState when it has none.
    long GetWmState(XId window);
    void SetWmState(XId window, long state);

    // ---- Windows ----
    // Whether a window manager that follows EWMH runs (checked at most once a second).
    bool HasWindowManager();
    // The monitors the screen is made of, the primary first: the RandR 1.5 monitors (under
    // Xwayland one per output), else the Xinerama screens, else none (the server cannot tell:
    // one monitor, the whole screen). Read once and kept until RereadMonitors.
    const std::vector<MonitorArea>& Monitors();
    // Reads the monitors again (after a RandR or root change); true when they changed.
    bool RereadMonitors();
    // How many monitors the screen is made of; 1 when the server cannot tell.
    int MonitorCount();
    // The child of the root that contains `window` (itself when it is one); 0 if none.
    XId TopAncestor(XId window);
    // The client window inside a top-level window: the window itself when it has WM_CLASS or
    // WM_STATE, else the first descendant (a few levels deep) that has WM_STATE. 0 if none.
    XId ClientOf(XId topWindow);
    // The children of the root, bottom to top.
    std::vector<XId> RootChildren();

private:
    explicit X11Connection(_XDisplay* display);

    _XDisplay* m_display;
    XId m_root = 0;
    int m_screen = 0;
    bool m_lost = false;
    std::map<std::string, XId> m_atoms;
    bool m_hasWm = false;
    uint64_t m_wmCheckedAt = 0;
    bool m_wmChecked = false;
    std::vector<MonitorArea> m_monitors;
    bool m_monitorsRead = false;
};

} // namespace x11
