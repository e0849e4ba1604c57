// The holds other programs keep on the idle time-out through the session bus: each is a cookie
// (the number Inhibit answers, never 0, unique while held) belonging to the bus client that
// asked for it. A hold ends when its cookie is released or when its client leaves the bus.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace session {

class InhibitionTable {
public:
    // Cookies are handed out from `firstCookie` on (0 is passed over). The service starts at a
    // random number, so a cookie from an earlier run of the program matches nothing.
    explicit InhibitionTable(uint32_t firstCookie) : m_next(firstCookie) {}

    // A new hold of `client` (a unique bus name); returns its cookie.
    uint32_t Add(const std::string& client);
    // Ends the hold of `cookie`; false when there is none.
    bool Remove(uint32_t cookie);
    // Ends every hold of `client`; returns how many there were.
    size_t RemoveClient(const std::string& client);
    void Clear() { m_holds.clear(); }

    bool Holds(uint32_t cookie) const { return m_holds.count(cookie) > 0; }
    size_t Count() const { return m_holds.size(); }
    bool Empty() const { return m_holds.empty(); }

private:
    std::map<uint32_t, std::string> m_holds; // cookie -> client
    uint32_t m_next;
};

} // namespace session
