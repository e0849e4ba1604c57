// A program the end-to-end tests start: its own environment, its standard input and output on
// pipes, and an end by process id within a bounded time. The child dies with the test process
// (it gets SIGKILL when its parent goes), so a crashed test leaves nothing behind.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Where the program's standard error goes: where the test's goes, or into the output the
    // test reads (with the standard output).
    enum class Errors { Inherit, Capture };

    // Starts `path` with `args` (without argv[0]) and exactly the environment `env`. Output
    // goes to a pipe the test reads when `captureOutput`, else to /dev/null.
    bool Start(const std::string& path, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, bool captureOutput = true,
               Errors errors = Errors::Inherit);

    pid_t Pid() const { return m_pid; }
    bool Running();
    // The exit status once the process has ended (waiting at most `timeoutMs`); nullopt if it
    // still runs then.
    std::optional<int> WaitExit(int timeoutMs);
    // Asks the process to end (SIGTERM), then kills it (SIGKILL) if it has not ended within
    // `graceMs`. Safe to call twice.
    void Stop(int graceMs = 2000);

    // Sends one line to the process's standard input.
    bool WriteLine(const std::string& line);
    // The next output line that starts with `prefix` (lines before it are passed over), waiting
    // at most `timeoutMs`; nullopt on time-out or end of output.
    std::optional<std::string> WaitForLine(const std::string& prefix, int timeoutMs);
    // Everything the process has printed so far (for failure messages).
    std::string Output();

private:
    bool ReadSome(int timeoutMs);

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
    size_t m_cursor = 0;
    std::optional<int> m_status;
};

// Whether a process id that is not our child is alive (and not a zombie).
bool ProcessAlive(pid_t pid);

} // namespace e2e
