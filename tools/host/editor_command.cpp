// The editor of a plug-in drawn to a PNG file without any window: the plug-in draws itself,
// through its own code as loaded here, into a headless OpenGL framebuffer of this process.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/host/commands.h"
#include "tools/host/demo_signal.h"
#include "tools/host/pending_file.h"
#include "tools/host/session.h"
#include "vel/gfx/png_file.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/platform/headless_gl.h"
#include "vel/ui/editor_snapshot.h"

namespace vel::host {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// The plug-in's editor, open on a headless context of the editor's pixel size.
class Snapshot {
public:
    Snapshot(const clap_plugin* plugin, const vel_editor_snapshot* ext) : plugin_(plugin), ext_(ext) {}
    ~Snapshot()
    {
        if (open_)
            ext_->close(plugin_);
    }

    bool open(double zoom, std::string& error)
    {
        // The size is known only once the editor is laid out, and the framebuffer cannot grow,
        // so a first small context asks for it.
        uint32_t width = 0, height = 0;
        {
            platform::HeadlessGl probe;
            if (!probe.create(16, 16)) {
                error = "no headless OpenGL context (EGL with Mesa's surfaceless platform is needed)";
                return false;
            }
            if (!ext_->open(plugin_, zoom)) {
                error = "the plug-in could not draw its editor on this OpenGL context";
                return false;
            }
            ext_->get_size(plugin_, &width, &height);
            ext_->close(plugin_);
        }
        if (width == 0 || height == 0 || width > 16384 || height > 16384) {
            error = "the plug-in reports an editor of " + std::to_string(width) + " by " + std::to_string(height) +
                    " pixels";
            return false;
        }
        if (!gl_.create(static_cast<int>(width), static_cast<int>(height)) || !ext_->open(plugin_, zoom)) {
            error = "could not draw the editor at " + std::to_string(width) + " by " + std::to_string(height);
            return false;
        }
        open_ = true;
        return true;
    }

    bool draw(double dt)
    {
        gl_.bindFramebuffer();
        return ext_->draw(plugin_, dt);
    }

    const vel_editor_snapshot& ext() const { return *ext_; }
    const platform::HeadlessGl& gl() const { return gl_; }

private:
    const clap_plugin* plugin_;
    const vel_editor_snapshot* ext_;
    platform::HeadlessGl gl_;
    bool open_ = false;
};

} // namespace

int runEditor(const Options& options)
{
    std::string error;
    std::unique_ptr<PluginSession> session = preparePlugin(options.arguments[0], options, options.rate, error);
    if (!session)
        return fail(error);
    hosting::HostedPlugin* plugin = session->clapPlugin();
    if (!plugin)
        return fail("the windowless editor is a CLAP extension; give the .clap file");
    const auto* ext = plugin->extension<vel_editor_snapshot>(VEL_EXT_EDITOR_SNAPSHOT);
    if (!ext || !ext->open || !ext->get_size || !ext->show_help || !ext->open_menu || !ext->draw || !ext->close)
        return fail("the plug-in offers no windowless editor (" + std::string(VEL_EXT_EDITOR_SNAPSHOT) + ")");

    Snapshot snapshot(plugin->plugin(), ext);
    if (!snapshot.open(options.zoom, error))
        return fail(error);

    // The demo signal runs through the plug-in frame by frame, as the audio thread and the
    // editor's timer would take turns, so the meters show what that signal left on them.
    const bool feed = options.signalSeconds > 0.0;
    if (feed && !plugin->activate(options.rate, options.block))
        return fail("the plug-in did not activate at " + std::to_string(options.rate) + " Hz");
    BlockBuffers buffers(2, options.block);
    const int frames = feed ? std::max(1, static_cast<int>(std::lround(options.signalSeconds / kFrameSeconds))) : 1;
    const uint64_t framesPerDraw = static_cast<uint64_t>(std::llround(options.rate * kFrameSeconds));
    uint64_t played = 0;
    for (int frame = 0; frame < frames; ++frame) {
        for (uint64_t end = played + (feed ? framesPerDraw : 0); played < end;) {
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(options.block, end - played));
            demoSignal(options.rate, played, n, buffers.input(0), buffers.input(1));
            if (!processBlock(*session, buffers, n, error))
                return fail(error);
            played += n;
        }
        if (!snapshot.draw(kFrameSeconds))
            return fail("the plug-in could not draw its editor");
    }

    if (options.helpOver && !snapshot.ext().show_help(plugin->plugin(), options.helpTarget.c_str()))
        return fail("no control of the editor has the help title \"" + options.helpTarget + "\"");
    if (!options.menuOf.empty()) {
        if (!snapshot.ext().open_menu(plugin->plugin(), options.menuOf.c_str()))
            return fail("no control of the editor shows a parameter named \"" + options.menuOf + "\"");
        snapshot.draw(kFrameSeconds); // a menu lays its panel out when first drawn
    }
    if (!snapshot.draw(kFrameSeconds))
        return fail("the plug-in could not draw its editor");

    const std::vector<uint8_t> pixels = snapshot.gl().readPixels();
    PendingFile out(options.arguments[1]);
    if (!writePngFile(out.temporary(), snapshot.gl().width(), snapshot.gl().height(), pixels.data(), false))
        return fail("could not write " + out.target());
    if (!out.commit(error))
        return fail(error);
    if (feed)
        plugin->deactivate();
    std::printf("editor: %d by %d pixels at zoom %g written to %s\n", snapshot.gl().width(), snapshot.gl().height(),
                options.zoom, out.target().c_str());
    return kExitOk;
}

} // namespace vel::host
