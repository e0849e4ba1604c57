// The library's string table, compiled into the program as the custom resource "TimeStrings"
// number 1 in its stored form.
#include "caltime/TimeStringsResource.h"

#include "caltime/TimeStringsBlock.h"
#include "caltime/TimeStringsEntries.h"
#include "platform/core/ResourceTable.h"

namespace {

constexpr size_t kBlockSize = timestrings::BlockSize(kTimeStringsEntries);
static_assert(kBlockSize == 2044, "the stored string table is 2044 bytes");

alignas(4) constexpr std::array<unsigned char, kBlockSize> kBlock =
    timestrings::BuildBlock<kBlockSize>(kTimeStringsEntries);

} // namespace

PLATFORM_NAMED_RESOURCE(g_timeStringsResource, "TimeStrings", 1, kBlock.data(), kBlock.size());

const unsigned char* CompiledTimeStrings(size_t* size) {
    if (size != nullptr) {
        *size = g_timeStringsResource.size;
    }
    return static_cast<const unsigned char*>(g_timeStringsResource.data);
}
