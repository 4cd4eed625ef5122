// vel-lv2bundle BUNDLE/BINARY: loads the plug-in binary inside an LV2 bundle through clap_entry,
// as a host does, and writes the bundle's manifest.ttl, the plug-in's .ttl and, when it ships
// factory presets, presets.ttl beside it, from what the plug-in says of itself.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "vel/clap/ext/vel_factory_presets.h"
#include "vel/clap/ext/vel_param_hints.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/lv2_wrapper/bundle_data.h"

namespace {

using vel::lv2::PluginSummary;

PluginSummary summarize(vel::hosting::HostedPlugin& hosted, const std::string& binary)
{
    PluginSummary s;
    s.descriptor = hosted.plugin()->desc;
    s.binary = binary;
    const auto* hints = hosted.extension<vel_plugin_param_hints>(VEL_EXT_PARAM_HINTS);
    for (const clap_param_info& info : hosted.paramInfos()) {
        PluginSummary::Param p;
        p.info = info;
        vel_param_hints_info h{};
        if (hints && hints->get(hosted.plugin(), info.id, &h)) {
            p.key = h.key;
            p.unit = h.unit;
            p.logarithmic = h.logarithmic;
        } else {
            p.key = info.name;
        }
        if ((info.flags & CLAP_PARAM_IS_STEPPED) && (info.flags & CLAP_PARAM_IS_ENUM))
            for (double v = info.min_value; v <= info.max_value; v += 1.0)
                p.labels.push_back(hosted.valueText(info.id, v));
        s.params.push_back(std::move(p));
    }
    // Each preset as the values it sets: loaded into the plug-in, then read back.
    if (const auto* presets = hosted.extension<vel_plugin_factory_presets>(VEL_EXT_FACTORY_PRESETS)) {
        const std::optional<std::string> fresh = hosted.saveState();
        const uint32_t count = presets->count(hosted.plugin());
        for (uint32_t i = 0; i < count; ++i) {
            vel_factory_preset_info info{};
            if (!presets->get(hosted.plugin(), i, &info))
                continue;
            if (fresh)
                hosted.loadState(*fresh);
            if (!hosted.loadState(std::string_view(info.state, info.state_size)))
                continue;
            PluginSummary::Preset preset;
            preset.name.assign(info.name, info.name_size);
            for (const PluginSummary::Param& p : s.params)
                preset.values.push_back(hosted.value(p.info.id).value_or(p.info.default_value));
            s.presets.push_back(std::move(preset));
        }
    }
    return s;
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.good()) {
        std::fprintf(stderr, "vel-lv2bundle: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vel-lv2bundle BUNDLE/BINARY\n");
        return 2;
    }
    const std::filesystem::path binary = std::filesystem::absolute(argv[1]);
    std::string error;
    std::unique_ptr<vel::hosting::HostedPlugin> hosted = vel::hosting::HostedPlugin::load(binary.string(), error);
    if (!hosted) {
        std::fprintf(stderr, "vel-lv2bundle: %s\n", error.c_str());
        return 1;
    }
    const PluginSummary summary = summarize(*hosted, binary.filename().string());
    const std::filesystem::path bundle = binary.parent_path();
    bool ok = writeFile(bundle / "manifest.ttl", vel::lv2::manifestTtl(summary)) &&
              writeFile(bundle / vel::lv2::pluginTtlName(summary), vel::lv2::pluginTtl(summary));
    const std::string presets = vel::lv2::presetsTtl(summary);
    if (ok && !presets.empty())
        ok = writeFile(bundle / "presets.ttl", presets);
    else
        std::filesystem::remove(bundle / "presets.ttl");
    return ok ? 0 : 1;
}
