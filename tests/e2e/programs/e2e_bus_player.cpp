// What a video player does on the session bus: it holds the screen saver off with Inhibit while
// a film plays and releases it with UnInhibit, staying connected in between. Commands on the
// standard input: "inhibit" (COOKIE n, or FAILED), "uninhibit N" (DONE or FAILED). At the end
// of the input it leaves the bus without releasing anything.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <systemd/sd-bus.h>

namespace {

constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

void Say(const std::string& what) {
    printf("%s\n", what.c_str());
    fflush(stdout);
}

} // namespace

int main() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return 1;
    Say("CONNECTED");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        uint32_t cookie = 0;
        in >> command >> cookie;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        if (command == "inhibit") {
            int r = sd_bus_call_method(bus, kName, kPath, kName, "Inhibit", &error, &reply, "ss",
                                       "e2e player", "playing a film");
            if (r >= 0 && sd_bus_message_read(reply, "u", &cookie) >= 0)
                Say("COOKIE " + std::to_string(cookie));
            else
                Say("FAILED");
        } else if (command == "uninhibit") {
            int r = sd_bus_call_method(bus, kName, kPath, kName, "UnInhibit", &error, &reply, "u",
                                       cookie);
            Say(r >= 0 ? "DONE" : "FAILED");
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
    }
    sd_bus_unref(bus);
    return 0;
}
