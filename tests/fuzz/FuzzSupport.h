// What the fuzz harnesses share: the set-up every harness makes before its first input (the
// headless backend, a private settings folder, a fixed time zone, as in the test binaries) and
// a check that stops the run loudly, so that both libFuzzer and the replay driver report it.
//
// A harness is one file that defines LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize, which
// calls Prepare). The same file is linked with libFuzzer for fuzzing and with ReplayMain.cpp
// for the regression run over its seed corpus and saved reproducers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// Selects the headless backend, points XDG_CONFIG_HOME at a fresh private folder (removed when
// the process exits), sets TZ to UTC and the C locale, and starts a fresh headless desktop.
// Call once, from LLVMFuzzerInitialize.
void Prepare();
// The private folder Prepare made, without a final '/'.
const std::string& Folder();

// Replaces the whole file with `data` (no lock, no sync: only the harness reads it).
void WriteWholeFile(const std::string& path, std::string_view data);

// Prints what failed and aborts, which both libFuzzer and the replay driver report as a finding.
[[noreturn]] void Fail(const char* condition, const char* file, int line);

// The input cut into `count` parts at the first count - 1 unit separators (0x1F); missing parts
// are empty. Lets one input carry several texts that may themselves hold zero bytes and line
// breaks.
std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t count);

} // namespace fuzzsupport

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzzsupport::Fail(#condition, __FILE__, __LINE__);                                   \
    } while (0)
