/*
 * Runs a child behind two pipes and keeps its exit status and output for later calls. Start forks
 * and stores the parent's pipe ends; Running reaps the child without blocking and records the
 * status, and WaitExit and Stop are built on it. ReadSome appends output to m_buffer, where
 * m_cursor marks how far WaitForLine has read, while Output returns the whole buffer whatever the
 * cursor.
 */
#include "tests/e2e/support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

// Uses the steady clock, so a change of the system time cannot stretch or cut a deadline.
uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

} // namespace

ChildProcess::~ChildProcess() {
    Stop(1000);
    if (m_in >= 0)
        close(m_in);
    if (m_out >= 0)
        close(m_out);
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, bool captureOutput,
                         Errors errors) {
    int in[2], out[2];
    // Close-on-exec keeps these descriptors out of programs started later; a stray copy of a write
    // end would hold back the end of file. The copies dup2 makes in the child lack the flag and so
    // survive execve.
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env)
        envStrings.push_back(k + "=" + v);
    // These arrays point into the strings above, which must not change until execve. They are
    // built before the fork because allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv, envp;
    for (auto& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The child: dies with the test; only async-signal-safe calls until exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, no death signal would come any more; a
        // changed parent id reveals that case.
        if (getppid() != parent)
            _exit(127);
        dup2(in[0], 0);
        if (captureOutput) {
            dup2(out[1], 1);
            if (errors == Errors::Capture)
                dup2(out[1], 2);
        } else {
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
                dup2(null, 1);
        }
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent must drop the child's ends: with its own copy of out[1] open, reading would never
    // reach the end of the output.
    close(in[0]);
    close(out[1]);
    m_pid = pid;
    m_in = in[1];
    m_out = out[0];
    m_status.reset();
    return true;
}

bool ChildProcess::Running() {
    // Once the status is stored the child has been reaped and its id may be reused, so waitpid
    // must not run again.
    if (m_pid < 0 || m_status)
        return false;
    int status = 0;
    pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        // A death by signal is reported as the shell does it: SIGTERM, 15, gives 128 + 15 = 143.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return r == 0;
}

std::optional<int> ChildProcess::WaitExit(int timeoutMs) {
    uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
    while (Running()) {
        if (NowMs() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

void ChildProcess::Stop(int graceMs) {
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    if (!WaitExit(graceMs)) {
        kill(m_pid, SIGKILL);
        WaitExit(5000);
    }
}

bool ChildProcess::WriteLine(const std::string& line) {
    if (m_in < 0)
        return false;
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from `done`.
        ssize_t n = write(m_in, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// False covers a time-out, an error and the end of the output alike; WaitForLine asks Running to
// tell a quiet child from an ended one.
bool ChildProcess::ReadSome(int timeoutMs) {
    if (m_out < 0)
        return false;
    pollfd p{m_out, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buf[4096];
    ssize_t n = read(m_out, buf, sizeof buf);
    if (n <= 0)
        return false;
    m_buffer.append(buf, static_cast<size_t>(n));
    return true;
}

std::optional<std::string> ChildProcess::WaitForLine(const std::string& prefix, int timeoutMs) {
    uint64_t deadline = NowMs() + static_cast<uint64_t>(timeoutMs);
    for (;;) {
        size_t eol;
        // Only complete lines are looked at, and the cursor moves past each one, matching or not,
        // so a later call does not see it again. A partial line stays until its newline arrives.
        while ((eol = m_buffer.find('\n', m_cursor)) != std::string::npos) {
            std::string line = m_buffer.substr(m_cursor, eol - m_cursor);
            m_cursor = eol + 1;
            if (line.compare(0, prefix.size(), prefix) == 0)
                return line;
        }
        uint64_t now = NowMs();
        if (now >= deadline)
            return std::nullopt;
        if (!ReadSome(static_cast<int>(deadline - now)) && !Running()) {
            // Ended: take what is left, then give up.
            while (ReadSome(0)) {
            }
            // Complete lines drained just now still get their turn in the loop; without one, no
            // match can come.
            if (m_buffer.find('\n', m_cursor) == std::string::npos)
                return std::nullopt;
        }
    }
}

std::string ChildProcess::Output() {
    while (ReadSome(0)) {
    }
    return m_buffer;
}

bool ProcessAlive(pid_t pid) {
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may itself hold spaces or parentheses, so the last one is
    // sought. In "12 (a) b) S 1" the state is the S, two characters after it.
    size_t close = content.rfind(')');
    if (close == std::string::npos || close + 2 >= content.size())
        return false;
    return content[close + 2] != 'Z';
}

} // namespace e2e
