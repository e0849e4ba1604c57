// Counts the core requests of one kind that the clients of an X server send (the RECORD
// extension): what a program does on the server that no event shows, such as letting go of a
// key grab for a moment.
#pragma once

#include <string>

struct _XDisplay;

namespace e2e {

class RequestRecorder {
public:
    RequestRecorder() = default;
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    // Starts counting requests with `majorOpcode` (X_UngrabKey ...) of every client of
    // `display`; false when the server has no RECORD.
    bool Start(const std::string& display, int majorOpcode);
    // The requests counted so far (those the server has processed up to now).
    int Count();
    void Stop();

private:
    _XDisplay* m_control = nullptr;
    _XDisplay* m_data = nullptr;
    unsigned long m_context = 0;
    int m_count = 0;
};

} // namespace e2e
