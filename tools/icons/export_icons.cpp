// vel-icons PREFIX: writes PREFIX.svg, PREFIX.png and PREFIX-dark.png, the icon of the plug-in in
// its theme's accent, exactly as the editor's VEL_SHOT_LOGO export does, but with no window.
#include "ivra/product.h"
#include "vel/gfx/gl_backend.h"
#include "vel/gfx/icon_export.h"
#include "vel/gfx/theme.h"
#include "vel/platform/headless_gl.h"
#include "vel/shell/plugin.h"

#include <cstdio>
#include <string>

namespace {

// A host that offers nothing; the plug-in looks every extension up and finds none.
const void* CLAP_ABI noExtension(const clap_host*, const char*) { return nullptr; }
void CLAP_ABI noRequest(const clap_host*) {}

const clap_host quietHost = {
    CLAP_VERSION_INIT, nullptr, "vel-icons", "Kavlo", "", "1.0.0", noExtension, noRequest, noRequest, noRequest,
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vel-icons PREFIX\n");
        return 2;
    }
    const std::string prefix = argv[1];

    const clap_plugin_factory& factory = hox::ivraFactory();
    const clap_plugin* clapPlugin = factory.create_plugin(&factory, &quietHost, hox::kPluginId);
    if (!clapPlugin || !clapPlugin->init(clapPlugin)) {
        std::fprintf(stderr, "vel-icons: the plug-in could not be created\n");
        return 1;
    }
    const vel::Plugin* plugin = vel::Plugin::from(clapPlugin);
    const vel::ThemeRow* theme = plugin->theme() ? plugin->theme() : &vel::greyTheme();
    int status = 0;
    if (plugin->icon().empty()) {
        std::fprintf(stderr, "vel-icons: the plug-in has no icon\n");
        status = 1;
    } else {
        vel::platform::HeadlessGl gl;
        NVGcontext* context = gl.create(256, 256) ? vel::createNanoVg() : nullptr;
        if (!context) {
            std::fprintf(stderr, "vel-icons: no OpenGL context\n");
            status = 1;
        } else {
            vel::exportIcons(context, plugin->icon(), theme->accent, prefix);
            vel::deleteNanoVg(context);
            for (const char* suffix : {".svg", ".png", "-dark.png"}) {
                if (std::FILE* file = std::fopen((prefix + suffix).c_str(), "rb")) {
                    std::fclose(file);
                    std::printf("%s%s\n", prefix.c_str(), suffix);
                } else {
                    std::fprintf(stderr, "vel-icons: %s%s was not written\n", prefix.c_str(), suffix);
                    status = 1;
                }
            }
        }
    }
    clapPlugin->destroy(clapPlugin);
    return status;
}
