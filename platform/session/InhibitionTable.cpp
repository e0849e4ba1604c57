/*
 * Keeps the holds in a map ordered by cookie, so Add and Remove go by key while RemoveClient walks
 * every entry.
 */
#include "platform/session/InhibitionTable.h"

namespace session {

uint32_t InhibitionTable::Add(const std::string& client) {
    // Wraps around; a cookie still held is never handed out twice.
    while (m_next == 0 || m_holds.count(m_next))
        ++m_next;
    // Starting at 4294967295, the first hold gets that number, m_next wraps to 0, and the next Add
    // passes on to 1.
    uint32_t cookie = m_next++;
    m_holds.emplace(cookie, client);
    return cookie;
}

bool InhibitionTable::Remove(uint32_t cookie) {
    return m_holds.erase(cookie) > 0;
}

size_t InhibitionTable::RemoveClient(const std::string& client) {
    size_t removed = 0;
    for (auto it = m_holds.begin(); it != m_holds.end();) {
        if (it->second == client) {
            it = m_holds.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

} // namespace session
