#include "vel/ui/editor_snapshot.h"

#include "vel/gfx/fonts.h"
#include "vel/gfx/gl_backend.h"
#include "vel/gfx/primitives.h"
#include "vel/shell/plugin.h"
#include "vel/ui/editor_view.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace vel::ui {

namespace {

// One windowless editor per plug-in instance that a tool opened.
struct Snapshot {
    explicit Snapshot(Plugin& plugin) : view(plugin) {}
    ~Snapshot()
    {
        view.releaseKeptFrame();
        deleteNanoVg(context);
    }
    EditorView view;
    NVGcontext* context = nullptr;
};

std::map<const clap_plugin*, std::unique_ptr<Snapshot>>& snapshots() // [main-thread]
{
    static std::map<const clap_plugin*, std::unique_ptr<Snapshot>> open;
    return open;
}

Snapshot* find(const clap_plugin* plugin)
{
    auto it = snapshots().find(plugin);
    return it == snapshots().end() ? nullptr : it->second.get();
}

bool sameTitle(std::string_view a, std::string_view b) { return upperCase(a) == upperCase(b); }

// Moves the pointer over the editor and returns the middle of the points where `matches` holds
// (so a key of a row is met at its centre), or nothing.
template <typename Matches> std::optional<Point> findSpot(WidgetHost& host, Matches matches)
{
    float left = host.width(), top = host.height(), right = -1.0f, bottom = -1.0f;
    for (float y = 1.0f; y < host.height(); y += 2.0f)
        for (float x = 1.0f; x < host.width(); x += 2.0f) {
            host.pointerMove({x, y}, false);
            if (matches(Point{x, y})) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    if (right < 0.0f)
        return std::nullopt;
    return Point{(left + right) / 2.0f, (top + bottom) / 2.0f};
}

void CLAP_ABI closeSnapshot(const clap_plugin* plugin) { snapshots().erase(plugin); }

bool CLAP_ABI openSnapshot(const clap_plugin* plugin, double zoom)
{
    closeSnapshot(plugin);
    Plugin* self = Plugin::from(plugin);
    self->session().setZoom(zoom);
    // The editor first: an effect's layout that throws then leaves no NanoVG context behind.
    auto snapshot = std::make_unique<Snapshot>(*self);
    NVGcontext* context = createNanoVg();
    if (!context)
        return false;
    if (!registerFonts(context)) {
        deleteNanoVg(context);
        return false;
    }
    snapshot->context = context;
    snapshots()[plugin] = std::move(snapshot);
    return true;
}

void CLAP_ABI snapshotSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height)
{
    const Snapshot* snapshot = find(plugin);
    if (width)
        *width = snapshot ? static_cast<uint32_t>(snapshot->view.pixelWidth()) : 0;
    if (height)
        *height = snapshot ? static_cast<uint32_t>(snapshot->view.pixelHeight()) : 0;
}

bool CLAP_ABI showHelp(const clap_plugin* plugin, const char* control)
{
    Snapshot* snapshot = find(plugin);
    if (!snapshot || !control)
        return false;
    WidgetHost& host = snapshot->view.host;
    host.closeMenu();
    host.setHelpMode(true);
    if (!*control) {
        host.pointerMove({-1.0f, -1.0f}, false); // over nothing: the plug-in's own text
        return true;
    }
    const std::optional<Point> spot = findSpot(
        host, [&](Point) { return host.helpTarget() && sameTitle(host.helpTarget()->help()->first, control); });
    if (spot)
        host.pointerMove(*spot, false);
    else
        host.closeHelp();
    return spot.has_value();
}

bool CLAP_ABI openMenu(const clap_plugin* plugin, const char* control)
{
    Snapshot* snapshot = find(plugin);
    if (!snapshot || !control)
        return false;
    WidgetHost& host = snapshot->view.host;
    Plugin& self = snapshot->view.plugin;
    host.closeHelp();
    const std::optional<Point> spot = findSpot(host, [&](Point p) {
        const std::optional<uint32_t> id = host.paramAt(p);
        const ParamDef* def = id ? self.params().find(*id) : nullptr;
        return def && sameTitle(def->name, control);
    });
    if (!spot)
        return false;
    snapshot->view.secondaryRelease(*spot, false);
    return host.menuOpen();
}

bool CLAP_ABI drawSnapshot(const clap_plugin* plugin, double dt)
{
    Snapshot* snapshot = find(plugin);
    if (!snapshot)
        return false;
    snapshot->view.zoom = snapshot->view.plugin.session().editorSettings().zoom;
    snapshot->view.drawFrame(snapshot->context, dt);
    return true;
}

// Every slot through the guard with its thread, as the CLAP tables are.
using enum ThreadRule;
const vel_editor_snapshot kSnapshot = {guardOn<MainThread, openSnapshot, false>, guardOn<MainThread, snapshotSize>,
                                       guardOn<MainThread, showHelp, false>,     guardOn<MainThread, openMenu, false>,
                                       guardOn<MainThread, drawSnapshot, false>, guardOn<MainThread, closeSnapshot>};

} // namespace

const void* editorExtension(const char* id)
{
    if (id && std::strcmp(id, VEL_EXT_EDITOR_SNAPSHOT) == 0)
        return &kSnapshot;
    return nullptr;
}

} // namespace vel::ui
