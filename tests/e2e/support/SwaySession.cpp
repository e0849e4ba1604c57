/*
 * Runs a headless sway with Xwayland and the clients that tests start in it. Start writes a sway
 * configuration whose exec line reports the display and both socket names through a file, and
 * Environment() hands these to later clients. Run, and through it Swaymsg, Type, FocusedApp and
 * Grab, builds on StartClient, which keeps its clients until Stop. Start must therefore have
 * succeeded before the other calls are useful.
 */
#include "tests/e2e/support/SwaySession.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "tests/e2e/support/CompositorUser.h"
#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

// A false return after sway was launched leaves it and its folders in place; Stop, which the
// destructor also calls, clears them away.
bool SwaySession::Start(int width, int height, const std::string& extraConfig) {
    m_error = MissingTool({"sway", "Xwayland", "swaymsg", "xhost"});
    if (!m_error.empty() || !m_folders.Make("orvane-sway", &m_error))
        return false;
    // The session writes its report under a .tmp name and renames it within the same folder, so
    // once this path exists all three lines are in it.
    const std::string ready = m_folders.home + "/ready";
    {
        std::ofstream config(m_folders.home + "/config");
        config << "xwayland force\n"
               << "output * resolution " << width << "x" << height << " position 0 0\n"
               << "default_border none\n"
               << extraConfig
               << "\n"
               // The test's user may use Xwayland; then the session tells where everything is.
               << "exec sh -c 'xhost +si:localuser:" << TestUserName() << " >/dev/null 2>&1; "
               << "echo \"$DISPLAY\" > " << ready << ".tmp; "
               << "echo \"$WAYLAND_DISPLAY\" >> " << ready << ".tmp; "
               << "echo \"$SWAYSOCK\" >> " << ready << ".tmp; "
               << "mv " << ready << ".tmp " << ready << "'\n";
    }
    // On a first Start the display and socket members are still empty, so this holds only HOME,
    // XDG_RUNTIME_DIR and PATH.
    std::map<std::string, std::string> env = Environment();
    env["WLR_BACKENDS"] = "headless";
    env["WLR_RENDERER"] = "pixman";
    env["WLR_LIBINPUT_NO_DEVICES"] = "1";
    env.erase("WAYLAND_DISPLAY");
    std::vector<std::string> command =
        AsSessionUser({FindOnPath("sway"), "-c", m_folders.home + "/config"});
    std::vector<std::string> args(command.begin() + 1, command.end());
    if (!m_sway.Start(command[0], args, env, false)) {
        m_error = "cannot start sway";
        return false;
    }
    // The wait also ends when sway exits, so a bad configuration does not cost the full 20 s. In
    // that case told is true, and the empty strings read from the absent file make the check below
    // fail.
    const bool told =
        WaitUntil([&] { return std::filesystem::exists(ready) || !m_sway.Running(); }, 20000);
    std::ifstream file(ready);
    // The lines come in the order of the echo commands above: DISPLAY, WAYLAND_DISPLAY, SWAYSOCK.
    std::getline(file, m_display);
    std::string socket;
    std::getline(file, socket);
    std::getline(file, m_ipcSocket);
    m_socketName = socket;
    if (!told || m_display.empty() || socket.empty()) {
        m_error = "sway did not start with Xwayland within 20 s";
        return false;
    }
    // Xwayland accepts the test's connections once xhost has run.
    if (!WaitForXDisplay(m_display, 10000)) {
        m_error = "Xwayland " + m_display + " does not accept connections";
        return false;
    }
    return true;
}

void SwaySession::Stop() {
    // Clients end before the compositor they are connected to, and the folders go last because
    // sway's home and runtime directory are in use until then.
    for (auto& client : m_clients)
        client->Stop(2000);
    m_clients.clear();
    m_sway.Stop(3000);
    m_folders.Remove();
}

// Built from nothing rather than from the test's own environment, so a desktop session around the
// test cannot leak its display or sockets into the clients.
std::map<std::string, std::string> SwaySession::Environment() const {
    std::map<std::string, std::string> env{{"HOME", m_folders.home},
                                           {"XDG_RUNTIME_DIR", m_folders.runtimeDir},
                                           {"PATH", "/usr/local/bin:/usr/bin:/bin"}};
    if (!m_socketName.empty())
        env["WAYLAND_DISPLAY"] = m_socketName;
    if (!m_display.empty())
        env["DISPLAY"] = m_display;
    if (!m_ipcSocket.empty())
        env["SWAYSOCK"] = m_ipcSocket;
    return env;
}

ChildProcess& SwaySession::StartClient(const std::vector<std::string>& command,
                                       const std::map<std::string, std::string>& extraEnv) {
    std::map<std::string, std::string> env = Environment();
    // Assigned after the session's own values, so extraEnv wins when both set the same name.
    for (const auto& [name, value] : extraEnv)
        env[name] = value;
    std::vector<std::string> full = AsSessionUser(command);
    if (full[0].find('/') == std::string::npos)
        full[0] = FindOnPath(full[0]);
    auto client = std::make_unique<ChildProcess>();
    client->Start(full[0], std::vector<std::string>(full.begin() + 1, full.end()), env, true,
                  ChildProcess::Errors::Capture);
    // The vector holds pointers, so the returned reference survives later growth of m_clients and
    // stays valid until Stop clears it.
    m_clients.push_back(std::move(client));
    return *m_clients.back();
}

std::optional<std::string> SwaySession::Run(const std::vector<std::string>& command,
                                            int timeoutMs) {
    ChildProcess& client = StartClient(command);
    std::string output;
    const bool ended = WaitUntil(
        [&] {
            output = client.Output();
            return !client.Running();
        },
        timeoutMs);
    // Read once more because the client may write its last text and exit between the Output() and
    // Running() calls above.
    output = client.Output();
    // A client that timed out is not ended here; it stays in m_clients until Stop.
    std::optional<int> status = client.WaitExit(0);
    if (!ended || !status || *status != 0)
        return std::nullopt;
    return output;
}

std::optional<std::string> SwaySession::Swaymsg(const std::vector<std::string>& args) {
    // swaymsg talks to sway's IPC socket, which it finds through SWAYSOCK.
    std::vector<std::string> command{"swaymsg"};
    command.insert(command.end(), args.begin(), args.end());
    return Run(command);
}

bool SwaySession::Type(const std::string& text) {
    return Run({"wtype", text}).has_value();
}

std::string SwaySession::FocusedApp() {
    std::optional<std::string> tree = Swaymsg({"-t", "get_tree"});
    if (!tree)
        return {};
    // The focused leaf's own keys follow its "focused" key; a Wayland window names itself by
    // app_id, an X window by the class among its window properties.
    size_t at = tree->find("\"focused\": true");
    if (at == std::string::npos)
        return {};
    for (const char* key : {"\"app_id\": \"", "\"class\": \""}) {
        size_t k = tree->find(key, at);
        // A key past the next "focused" belongs to another node and is not taken. The pattern
        // includes the value's opening quote, so an app_id of null does not match and the class is
        // tried. For "app_id": "foot", k moves 11 characters on to the f, and the text up to the
        // closing quote is foot.
        size_t nextNode = tree->find("\"focused\":", at + 1);
        if (k != std::string::npos && (nextNode == std::string::npos || k < nextNode)) {
            k += std::string(key).size();
            return tree->substr(k, tree->find('"', k) - k);
        }
    }
    return {};
}

std::optional<Screenshot> SwaySession::Grab() {
    // grim writes as the session user, into its home; a binary PPM is read without a library.
    const std::string path = m_folders.home + "/grab.ppm";
    // With the previous picture gone, whatever is read below comes from this run of grim.
    std::filesystem::remove(path);
    if (!Run({"grim", "-t", "ppm", path}))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    file >> magic >> width >> height >> maxValue;
    file.get(); // the one white space before the pixels
    // A maximum of 255 means one byte per sample, which the size and the loop below rely on.
    if (!file || magic != "P6" || width <= 0 || height <= 0 || maxValue != 255)
        return std::nullopt;
    // Three bytes per pixel: 1024x768 needs 2359296. The cast comes first so that the product is
    // computed in size_t, not int.
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 3);
    if (!file.read(reinterpret_cast<char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    Screenshot shot{width, height, {}};
    shot.pixels.reserve(bytes.size() / 3);
    // Packs red, green and blue from high to low: bytes 12, 34, 56 (hex) become 0x123456.
    for (size_t i = 0; i < bytes.size(); i += 3)
        shot.pixels.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 |
                              bytes[i + 2]);
    return shot;
}

} // namespace e2e
