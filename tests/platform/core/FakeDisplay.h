// A headless desktop that also answers what only a real display knows: windows of other
// programs seen through the backend (as on X11, where the core holds proxies for them), the
// activation of such a window, and where the pointer is when it is over none of ours.
#pragma once

#include <optional>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace coretest {

class FakeDisplay : public headless::HeadlessBackend {
public:
    FakeDisplay() : HeadlessBackend(640, 480, 1000) {}

    std::vector<platform::ForeignWindowInfo> others;
    std::vector<uint64_t> activated;
    std::vector<uint64_t> watched;
    std::optional<POINT> pointer;

    std::vector<platform::ForeignWindowInfo> ForeignTopLevels() override { return others; }
    void WatchForeign(uint64_t id) override { watched.push_back(id); }
    bool ActivateForeign(uint64_t id) override {
        activated.push_back(id);
        return true;
    }
    uint64_t ForegroundForeign() override { return activated.empty() ? 0 : activated.back(); }
    std::optional<POINT> PointerPosition() override { return pointer; }

    // Makes a fresh desktop served by a FakeDisplay and returns it.
    static FakeDisplay& Install() {
        auto display = std::make_unique<FakeDisplay>();
        FakeDisplay& ref = *display;
        platform::SetBackend(std::move(display));
        return ref;
    }
    static platform::ForeignWindowInfo Window(uint64_t id, const char* className) {
        platform::ForeignWindowInfo info;
        info.nativeId = id;
        info.className = className;
        info.title = className;
        info.visible = true;
        info.processId = 4242;
        info.rect = RECT{10, 10, 210, 110};
        return info;
    }
};

} // namespace coretest
