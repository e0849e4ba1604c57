// orvane-render: renders the saver's effects and the program's own windows headless, to PNG
// files (see RenderOptions.h and --help). Used by people looking at the effects, by the docs,
// and by `make run` when there is no display (--gallery).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EffectRenderer.h"
#include "RenderOptions.h"
#include "WindowRenderer.h"
#include "caltime/CalTimeRef.h"
#include "mlib/MString.h"
#include "platform/backend/headless/Headless.h"
#include "saver/EffectFactory.h"
#include "settings/SaverSettings.h"

namespace {

// Exit status 2 marks a bad command line; failures while preparing or rendering give 1.
int BadArguments(const std::string& message) {
    std::fprintf(stderr, "orvane-render: %s\n", message.c_str());
    return 2;
}

// Compares exactly, case included, over the same id range that --list prints, so a name copied
// from the list is accepted. The loop relies on the ids being consecutive.
bool IsKnownEffectName(const std::string& name) {
    for (UINT id = kRandomSaverNameId; id <= kLastSaverNameId; ++id)
        if (name == MString(id).GetString())
            return true;
    return false;
}

// Makes a file name part from an effect name: letters and digits in lower case, each run of other
// characters as one '-'. "Reflection - Horizontal" becomes "reflection-horizontal", since the
// back() test drops the second and third separators.
std::string Slug(const std::string& name) {
    std::string slug;
    for (char c : name) {
        // The casts matter where char is signed: isalnum and tolower are undefined for negative
        // values other than EOF.
        if (std::isalnum(static_cast<unsigned char>(c)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return slug;
}

// When each animated effect shows itself best in a still: mid-pass, mid-reveal, after a wipe.
long GalleryMoment(const std::string& name) {
    if (name == "Bounce")
        return 1200;
    if (name == "Eraser")
        return 1000;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that covers the whole family of names.
    if (name.rfind("Slider", 0) == 0)
        return 1000;
    if (name.rfind("Blinds", 0) == 0)
        return 36;
    if (name == "Reflection - Horizontal")
        return 800;
    if (name == "Reflection - Vertical")
        return 600;
    if (name == "Center expanding outward")
        return 240;
    // An effect not named above is captured at its start; one whose name changes in the string
    // table lands here without notice.
    return 0;
}

// Renders the effects one by one in three shapes and prints the paths as they are written. The
// caller must have set options.now, which is read here without a check. The first failure ends the
// run with 1 and leaves the earlier files in place.
int RunGallery(const RenderOptions& options) {
    // The error_code overload does not throw, and a folder that already exists is no error.
    std::error_code ignored;
    std::filesystem::create_directories(options.galleryDir, ignored);
    struct Shape {
        const char* suffix;
        int width, height;
        bool preview;
        int previewWidth, previewHeight;
    };
    // The parser's rule on preview size is not applied in gallery mode, so the preview entry has
    // to keep to it by itself: 192 is below 640 and 144 is not above 480.
    static const Shape kShapes[] = {{"640x480", 640, 480, false, 0, 0},
                                    {"1920x1080", 1920, 1080, false, 0, 0},
                                    {"preview", 640, 480, true, 192, 144}};
    for (UINT id = kFirstSaverNameId; id <= kLastSaverNameId; ++id) {
        const std::string name = MString(id).GetString();
        for (const Shape& shape : kShapes) {
            RenderJob job;
            job.effect = name;
            job.screenWidth = shape.width;
            job.screenHeight = shape.height;
            job.preview = shape.preview;
            job.previewWidth = shape.previewWidth;
            job.previewHeight = shape.previewHeight;
            job.atMs = GalleryMoment(name);
            // Gives for example DIR/reflection-horizontal-1920x1080.png. The suffix keeps the
            // three shapes of one effect apart.
            job.out = options.galleryDir + "/" + Slug(name) + "-" + shape.suffix + ".png";
            job.now = *options.now;
            std::vector<std::string> written;
            std::string error;
            if (!EffectRenderer::Render(job, &written, &error)) {
                std::fprintf(stderr, "orvane-render: %s\n", error.c_str());
                return 1;
            }
            for (const std::string& path : written)
                std::printf("%s\n", path.c_str());
        }
    }
    return 0;
}

} // namespace

// Prepares the environment, then the desktop and settings, then checks names, writes the --set
// values and renders. From the point where the temporary folder exists, a return has to call
// removePrivate first.
int main(int argc, char** argv) {
    // Before any platform call: this tool never opens a display.
    setenv("ORVANE_BACKEND", "headless", 1);

    std::string error;
    const auto parsed = ParseRenderOptions(argc, argv, &error);
    if (!parsed)
        return BadArguments(error);
    const RenderOptions& options = *parsed;
    // Answered before the settings folder is made, so there is nothing to remove.
    if (options.mode == RenderOptions::Mode::Help) {
        std::fputs(RenderUsage(), stdout);
        return 0;
    }

    // A private settings folder unless one is given, so the user's own settings are neither
    // read nor changed.
    std::string privateFolder;
    // privateFolder stays empty on this path, which keeps removePrivate from deleting the folder
    // the user gave.
    if (!options.configDir.empty()) {
        setenv("XDG_CONFIG_HOME", options.configDir.c_str(), 1);
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-render-XXXXXX").string();
        // mkdtemp creates the folder and replaces the XXXXXX in place, so it needs the string's
        // own writable buffer; afterwards pattern holds the real path.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "orvane-render: cannot make a temporary settings folder\n");
            return 1;
        }
        privateFolder = pattern;
        setenv("XDG_CONFIG_HOME", privateFolder.c_str(), 1);
    }
    // Does nothing when --config was given. A failed removal is ignored and does not change the
    // exit status.
    auto removePrivate = [&] {
        std::error_code ignored;
        if (!privateFolder.empty())
            std::filesystem::remove_all(privateFolder, ignored);
    };

    // Every desktop the renderer makes takes its density from here.
    if (options.dpi)
        setenv(headless::kDpiVariable, std::to_string(options.dpi).c_str(), 1);
    headless::ResetDesktop();
    // Comes after XDG_CONFIG_HOME is set, as the settings file has to lie in the folder chosen
    // above.
    SaverSettings::Initialize();
    if (!options.iniFile.empty()) {
        // The given settings become the private settings file; the original is only read.
        std::error_code failed;
        const std::filesystem::path target(SaverSettings::SettingsPath().GetString());
        // A new temporary folder is empty, so the path down to the settings file has to be made
        // before the copy. A failure here shows up as a failed copy below.
        std::filesystem::create_directories(target.parent_path(), failed);
        // Overwriting cannot reach a settings file under --config, because the parser refuses
        // --ini together with it.
        if (!std::filesystem::is_regular_file(options.iniFile, failed) ||
            !std::filesystem::copy_file(options.iniFile, target,
                                        std::filesystem::copy_options::overwrite_existing,
                                        failed)) {
            removePrivate();
            std::fprintf(stderr, "orvane-render: cannot read the settings file %s\n",
                         options.iniFile.c_str());
            return 1;
        }
    }
    // The window renderer starts the date library on its own desktop, as the program does.
    std::optional<CalTimeRef> library;
    // The optional makes the start conditional and still holds the reference until main returns,
    // through the rendering below.
    if (options.mode != RenderOptions::Mode::Window)
        library.emplace(CalTimeRef::KeepTable::No);

    if (options.mode == RenderOptions::Mode::List) {
        for (UINT id = kRandomSaverNameId; id <= kLastSaverNameId; ++id)
            std::printf("%s\n", MString(id).GetString());
        removePrivate();
        return 0;
    }
    // The parser leaves effect names unchecked; here they are compared with the string table,
    // before a setting is written or a picture made.
    if (options.mode == RenderOptions::Mode::Render && !IsKnownEffectName(options.effect)) {
        removePrivate();
        return BadArguments("unknown effect \"" + options.effect + "\" (see --list)");
    }
    WindowJob windowJob;
    // ParseKind also stores the kind in windowJob, so the check and the choice of window are one
    // step.
    if (options.mode == RenderOptions::Mode::Window &&
        !WindowRenderer::ParseKind(options.window, &windowJob.kind)) {
        removePrivate();
        return BadArguments("unknown window \"" + options.window + "\" (main, setup or about)");
    }

    // The clock is read once, so the pictures of one gallery show the same start time.
    const std::time_t now = options.now ? *options.now : std::time(nullptr);
    MProfile& file = SaverSettings::File();
    const MString section = SaverSettings::SectionName();
    // Follows the --ini copy, so a --set value goes on top of the file's. Pairs are written in
    // command-line order, which puts the last one for a repeated key in last.
    for (const auto& [key, value] : options.settings)
        file.WriteString(section, key.c_str(), value.c_str());

    int status = 0;
    if (options.mode == RenderOptions::Mode::Gallery) {
        // The parsed options are const, so the time is filled into a copy; RunGallery needs it
        // present.
        RenderOptions gallery = options;
        gallery.now = now;
        status = RunGallery(gallery);
    } else if (options.mode == RenderOptions::Mode::Window) {
        windowJob.screenWidth = options.width;
        windowJob.screenHeight = options.height;
        windowJob.atMs = options.atMs;
        windowJob.now = now;
        windowJob.out = options.out;
        std::vector<std::string> written;
        if (WindowRenderer::Render(windowJob, &written, &error)) {
            for (const std::string& path : written)
                std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "orvane-render: %s\n", error.c_str());
            status = 1;
        }
    } else {
        RenderJob job;
        job.effect = options.effect;
        job.screenWidth = options.width;
        job.screenHeight = options.height;
        job.preview = options.preview;
        job.previewWidth = options.previewWidth;
        job.previewHeight = options.previewHeight;
        job.atMs = options.atMs;
        job.frames = options.frames;
        job.everyMs = options.everyMs;
        // Position and size become edges again: x 800 with width 800 gives right 1600.
        for (const RenderOptions::Monitor& m : options.monitors)
            job.monitors.push_back(RECT{m.x, m.y, m.x + m.width, m.y + m.height});
        job.out = options.out;
        job.now = now;
        std::vector<std::string> written;
        if (EffectRenderer::Render(job, &written, &error)) {
            for (const std::string& path : written)
                std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "orvane-render: %s\n", error.c_str());
            status = 1;
        }
    }
    // The renderers have finished with the settings by now. Failed renderings come through here
    // too, with status 1.
    removePrivate();
    return status;
}
