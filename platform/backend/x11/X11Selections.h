// The clipboard and the primary selection as X selections (CLIPBOARD and PRIMARY), text only.
//
// Owning: the text offered is served to any client that asks, as UTF8_STRING (also for TEXT),
// STRING (Latin-1; other characters become '?') or the list of TARGETS. A text too long for one
// request is refused rather than sent in pieces (INCR); the program's texts are far smaller.
// Losing the selection to another client (SelectionClear) forgets the text. The selections end
// with the program: the display keeps no copy.
//
// Reading another owner's text: a conversion to UTF8_STRING (STRING when that is refused) into
// a property of our message window, waited for with a time limit. While waiting, requests for
// our own selections are answered; every other event stays queued for the event loop, so no
// window procedure runs inside the read. Answers sent in pieces (INCR) are put together.
#pragma once

#include <optional>
#include <string>

#include "platform/backend/x11/X11Connection.h"
#include "platform/core/BackendDriver.h"

union _XEvent;

namespace x11 {

class X11Selections {
public:
    // `window` is the unmapped window that owns our selections and receives conversions; it
    // must select PropertyChangeMask.
    X11Selections(X11Connection& connection, XId window);

    void Offer(platform::SelectionKind kind, const std::string& text);
    void Withdraw(platform::SelectionKind kind);
    bool Owned(platform::SelectionKind kind);
    bool OwnedByUs(platform::SelectionKind kind);
    std::optional<std::string> Read(platform::SelectionKind kind, unsigned timeoutMs);

    // Takes a SelectionRequest or SelectionClear for CLIPBOARD or PRIMARY; false for any other
    // event (held names are selections too, and not ours to answer here).
    bool HandleEvent(_XEvent& event);

    // UTF-8 to Latin-1 ('?' for what Latin-1 lacks) and back.
    static std::string ToLatin1(const std::string& utf8);
    static std::string FromLatin1(const std::string& latin1);

private:
    struct Held {
        bool owned = false;
        std::string text;
    };

    XId SelectionAtom(platform::SelectionKind kind);
    Held& Of(platform::SelectionKind kind);
    void Answer(_XEvent& request);
    // Waits for the SelectionNotify of a conversion (nullopt: none in time).
    std::optional<XId> AwaitNotify(XId selection, uint64_t deadline);
    // Waits for the next piece of an INCR transfer; nullopt when none came in time.
    bool AwaitNewValue(XId property, uint64_t deadline);
    // Reads and deletes the property; its type in *type.
    std::optional<std::string> Take(XId property, XId* type);
    // Waits until the connection has something to read or the deadline passes.
    bool WaitReadable(uint64_t deadline);

    X11Connection& m_x;
    _XDisplay* m_display;
    XId m_window;
    Held m_clipboard;
    Held m_primary;
};

} // namespace x11
