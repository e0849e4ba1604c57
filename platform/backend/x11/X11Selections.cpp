/*
 * Keeps one Held record per selection and moves text in both directions. Offer() takes ownership
 * at the server and stores the text, which Answer() then serves from that record; a SelectionClear
 * empties it. Read() asks another owner for a conversion, waits in AwaitNotify() or
 * AwaitNewValue(), and fetches the result with Take(). Both waits pass the requests and clears
 * they pick up to HandleEvent(), so the records can change while Read() runs.
 */
#include "platform/backend/x11/X11Selections.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <climits>
#include <poll.h>
#include <time.h>

namespace x11 {

namespace {

// Monotonic, so a change of the wall clock neither stretches nor cuts a deadline: 12 s and
// 345678901 ns give 12345.
uint64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// Texts read from other programs stop growing here (a paste goes into a one-line edit).
constexpr size_t kMaxReadBytes = size_t{16} << 20;

// What a wait picks out of the event queue; everything else stays queued.
struct Wanted {
    XId window = 0;
    XId clipboard = 0;
    XId primary = 0;
    XId selection = 0; // SelectionNotify of a conversion of this selection
    XId property = 0;  // PropertyNotify (new value) of this property, 0: none wanted
};

// Runs inside XCheckIfEvent, where Xlib must not be called, so the atoms come ready in Wanted. A
// selection of 0 matches no SelectionNotify, and our own deletions are passed over because they
// carry the state PropertyDelete.
Bool Pick(Display*, XEvent* event, XPointer arg) {
    const Wanted& w = *reinterpret_cast<const Wanted*>(arg);
    switch (event->type) {
    case SelectionRequest:
        return event->xselectionrequest.owner == w.window;
    case SelectionClear:
        return event->xselectionclear.window == w.window &&
               (event->xselectionclear.selection == w.clipboard ||
                event->xselectionclear.selection == w.primary);
    case SelectionNotify:
        return event->xselection.requestor == w.window &&
               event->xselection.selection == w.selection;
    case PropertyNotify:
        return w.property != 0 && event->xproperty.window == w.window &&
               event->xproperty.atom == w.property && event->xproperty.state == PropertyNewValue;
    }
    return False;
}

} // namespace

X11Selections::X11Selections(X11Connection& connection, XId window)
    : m_x(connection), m_display(connection.Display()), m_window(window) {}

XId X11Selections::SelectionAtom(platform::SelectionKind kind) {
    return kind == platform::SelectionKind::Clipboard ? m_x.Intern("CLIPBOARD") : XA_PRIMARY;
}

X11Selections::Held& X11Selections::Of(platform::SelectionKind kind) {
    return kind == platform::SelectionKind::Clipboard ? m_clipboard : m_primary;
}

void X11Selections::Offer(platform::SelectionKind kind, const std::string& text) {
    Held& held = Of(kind);
    held.text = text;
    XSetSelectionOwner(m_display, SelectionAtom(kind), m_window, CurrentTime);
    // Asked once when taking it over; while we hold it the request only renews it, and losing
    // it arrives as SelectionClear.
    if (!held.owned)
        held.owned = XGetSelectionOwner(m_display, SelectionAtom(kind)) == m_window;
    if (!held.owned)
        held.text.clear();
    XFlush(m_display);
}

void X11Selections::Withdraw(platform::SelectionKind kind) {
    Held& held = Of(kind);
    // The server is asked too, since our record may lag behind a SelectionClear still in the
    // queue; clearing the owner blindly would end another client's selection.
    if (held.owned && XGetSelectionOwner(m_display, SelectionAtom(kind)) == m_window)
        XSetSelectionOwner(m_display, SelectionAtom(kind), None, CurrentTime);
    held = Held{};
    XFlush(m_display);
}

bool X11Selections::Owned(platform::SelectionKind kind) {
    return XGetSelectionOwner(m_display, SelectionAtom(kind)) != None;
}

bool X11Selections::OwnedByUs(platform::SelectionKind kind) {
    Held& held = Of(kind);
    // The loss shows at the server before its SelectionClear is read here, so the record is
    // dropped early.
    if (held.owned && XGetSelectionOwner(m_display, SelectionAtom(kind)) != m_window)
        held = Held{};
    return held.owned;
}

std::optional<std::string> X11Selections::Read(platform::SelectionKind kind, unsigned timeoutMs) {
    const XId selection = SelectionAtom(kind);
    ::Window owner = XGetSelectionOwner(m_display, selection);
    if (owner == None)
        return std::nullopt;
    if (owner == m_window) {
        Held& held = Of(kind);
        return held.owned ? std::optional<std::string>(held.text) : std::nullopt;
    }
    const uint64_t deadline = NowMs() + timeoutMs;
    const XId property = m_x.Intern("_ORVANE_SELECTION");
    const XId incr = m_x.Intern("INCR");
    for (XId target : {m_x.Intern("UTF8_STRING"), static_cast<XId>(XA_STRING)}) {
        // Removes what an earlier read may have left, so that Take() cannot mistake it for this
        // answer.
        XDeleteProperty(m_display, m_window, property);
        XConvertSelection(m_display, selection, target, property, m_window, CurrentTime);
        XFlush(m_display);
        auto answered = AwaitNotify(selection, deadline);
        if (!answered)
            return std::nullopt; // no answer in time: asking again would wait as long
        if (*answered == None)
            continue; // refused: try the next target
        XId type = None;
        auto data = Take(property, &type);
        // An INCR property has format 32, so Take() gives an empty but present string and the type
        // decides. Taking it also deleted it, which tells the owner to send the first piece.
        if (data && type == incr) {
            // In pieces: each piece is a new value of the property, the end an empty one. The
            // time limit starts again with every piece.
            std::string whole;
            for (;;) {
                if (!AwaitNewValue(property, NowMs() + timeoutMs))
                    return std::nullopt;
                auto piece = Take(property, &type);
                // The INCR property itself raises such a notice: AwaitNotify() leaves
                // PropertyNotify queued, and the first wait here may pick it up after the property
                // is deleted.
                if (!piece)
                    continue; // an old notice: the property is not there
                if (piece->empty())
                    break;
                // Past the limit pieces are still taken, only not kept, so the owner can finish.
                // The test comes before the append, so the text can exceed 16 MiB by up to one
                // piece.
                if (whole.size() < kMaxReadBytes)
                    whole += *piece;
            }
            data = whole;
        }
        if (!data)
            continue;
        // Goes by the type the owner wrote, not the target asked for; after a transfer in pieces
        // it is the type of the closing empty one.
        if (type == XA_STRING)
            return FromLatin1(*data);
        return data;
    }
    return std::nullopt;
}

// An empty optional means that time ran out, while None inside it means that the owner refused.
std::optional<XId> X11Selections::AwaitNotify(XId selection, uint64_t deadline) {
    Wanted wanted{m_window, m_x.Intern("CLIPBOARD"), XA_PRIMARY, selection, 0};
    for (;;) {
        XEvent event;
        // Matches are taken from Xlib's own queue before polling, since events already read off
        // the socket would not wake poll().
        while (XCheckIfEvent(m_display, &event, Pick, reinterpret_cast<XPointer>(&wanted))) {
            if (event.type == SelectionNotify)
                return event.xselection.property;
            // Serving others here keeps two programs that read from each other from both waiting
            // until their time-outs.
            HandleEvent(event);
        }
        if (!WaitReadable(deadline))
            return std::nullopt;
    }
}

bool X11Selections::AwaitNewValue(XId property, uint64_t deadline) {
    Wanted wanted{m_window, m_x.Intern("CLIPBOARD"), XA_PRIMARY, 0, property};
    for (;;) {
        XEvent event;
        while (XCheckIfEvent(m_display, &event, Pick, reinterpret_cast<XPointer>(&wanted))) {
            if (event.type == PropertyNotify)
                return true;
            HandleEvent(event);
        }
        if (!WaitReadable(deadline))
            return false;
    }
}

// True means look again, not that data is there: a poll() cut short by a signal also returns true
// while time is left. The callers recheck the queue and come back.
bool X11Selections::WaitReadable(uint64_t deadline) {
    uint64_t now = NowMs();
    if (now >= deadline)
        return false;
    pollfd p{m_x.Fd(), POLLIN, 0};
    int timeout = static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX));
    return poll(&p, 1, timeout) > 0 || NowMs() < deadline;
}

// Tells an absent property (nullopt) from an empty one (empty string), which Read() needs to see
// the end of an INCR transfer. Values not in 8-bit format also come back empty, with their type
// set.
std::optional<std::string> X11Selections::Take(XId property, XId* type) {
    ::Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units.
    int status = XGetWindowProperty(m_display, m_window, property, 0, kMaxReadBytes / 4, True,
                                    AnyPropertyType, &actualType, &format, &count, &after, &data);
    *type = actualType;
    if (status != Success || actualType == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    std::string text;
    if (data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

bool X11Selections::HandleEvent(XEvent& event) {
    if (event.type == SelectionClear) {
        const XId selection = event.xselectionclear.selection;
        if (event.xselectionclear.window != m_window)
            return false;
        if (selection == m_x.Intern("CLIPBOARD"))
            m_clipboard = Held{};
        else if (selection == XA_PRIMARY)
            m_primary = Held{};
        else
            return false;
        return true;
    }
    if (event.type != SelectionRequest)
        return false;
    Answer(event);
    return true;
}

void X11Selections::Answer(XEvent& event) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    // None is a refusal. It is replaced only once the data is stored on the requestor's window,
    // and that must come before the event, as the requestor reads the property when notified.
    reply.property = None;
    reply.time = request.time;
    const Held* held = nullptr;
    if (request.selection == m_x.Intern("CLIPBOARD"))
        held = &m_clipboard;
    else if (request.selection == XA_PRIMARY)
        held = &m_primary;
    // Obsolete clients name no property: the target serves as one.
    const XId property = request.property != None ? request.property : request.target;
    const XId utf8 = m_x.Intern("UTF8_STRING");
    const XId targets = m_x.Intern("TARGETS");
    if (held && held->owned) {
        // Both sizes are in 4-byte units, and the extended one is 0 without big requests. 65535
        // units give 65535 * 4 - 64 = 262076 bytes.
        long maxUnits = XExtendedMaxRequestSize(m_display);
        if (maxUnits == 0)
            maxUnits = XMaxRequestSize(m_display);
        // What fits one ChangeProperty request, with room for its header.
        const size_t maxBytes = static_cast<size_t>(maxUnits) * 4 - 64;
        if (request.target == targets) {
            // Xlib takes format 32 data as an array of long, 8 bytes each on 64-bit Linux, so
            // 32-bit integers would not do here.
            const unsigned long list[] = {targets, utf8, XA_STRING, m_x.Intern("TEXT")};
            XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 4);
            reply.property = property;
        } else if (request.target == utf8 || request.target == XA_STRING ||
                   request.target == m_x.Intern("TEXT")) {
            const bool latin1 = request.target == XA_STRING;
            const std::string data = latin1 ? ToLatin1(held->text) : held->text;
            if (data.size() <= maxBytes) {
                XChangeProperty(m_display, request.requestor, property, latin1 ? XA_STRING : utf8,
                                8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<int>(data.size()));
                reply.property = property;
            }
        }
    }
    // A requestor that has gone away leaves an error, which the error handler records.
    XSendEvent(m_display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
}

// Gives one byte for each character. In hex, C3 A9 yields (3 << 6) | 29 = E9; E2 82 AC yields
// 20AC, above FF, so one '?' replaces all three bytes.
std::string X11Selections::ToLatin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The length of the sequence, from its first byte; a stray byte counts as one.
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        bool valid = length > 1 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto d = static_cast<unsigned char>(utf8[i + k]);
            valid = (d & 0xC0) == 0x80;
            code = (code << 6) | (d & 0x3F);
        }
        out += valid && code <= 0xFF ? static_cast<char>(code) : '?';
        // After a broken sequence only its first byte is skipped, so C3 41 becomes '?' and then
        // 'A'.
        i += valid ? length : 1;
    }
    return out;
}

// Two bytes are enough, since Latin-1 ends at FF: E9 becomes C0 | 3 = C3 and 80 | 29 = A9.
std::string X11Selections::FromLatin1(const std::string& latin1) {
    std::string out;
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace x11
