// Access to the compiled-in string table block.
#pragma once

#include <cstddef>

// The stored block that the program carries as resource "TimeStrings" number 1, and its size.
// The library finds the table through the resource calls like any resource; it calls this only
// so that the object file holding the resource record is always linked in with it.
const unsigned char* CompiledTimeStrings(size_t* size);
