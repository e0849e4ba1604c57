// The platform's clock seam. Everything that asks for the time goes through here, so the
// headless backend can run a virtual clock that tests advance.
#pragma once

#include <ctime>

#include "platform/core/WinTypes.h"

namespace platform {

// Milliseconds since the session started, wrapping at 2^32 (what GetTickCount returns).
DWORD TickCount();

// The current calendar time, as the C runtime's time() gives it. Convert with localtime_r,
// mktime and the zone offset of the C runtime (tests set TZ).
std::time_t CurrentTime();

} // namespace platform
