// vel-host's commands over a VST3 plug-in, loaded through GetPluginFactory.
#include <cstdio>
#include <cstring>

#include "tools/host/info_report.h"
#include "tools/host/plugin_session.h"
#include "vel/hosting/lv2_path.h"
#include "vel/hosting/vst3_plugin.h"
#include "vel/vst3/class_id.h"
#include "vel/vst3/param_mapping.h"
#include "vel/vst3/state_stream.h"
#include "vel/vst3/text16.h"

namespace vel::host {
namespace {

using namespace vel::vst3;

std::string bounded(const char* text, size_t capacity) { return std::string(text, strnlen(text, capacity)); }

class Vst3Session final : public PluginSession {
public:
    explicit Vst3Session(std::unique_ptr<hosting::Vst3Plugin> plugin) : plugin_(std::move(plugin)) {}

    bool activate(double rate, uint32_t frames) override
    {
        return plugin_->activate(rate, static_cast<int32_t>(frames));
    }
    void deactivate() override { plugin_->deactivate(); }

    bool process(float* const* in, float* const* out, uint32_t channels, uint32_t frames) override
    {
        // Settings made before the first block reach the processor with it, as a host sends them.
        const tresult result = plugin_->process(in, static_cast<int32_t>(channels), out, static_cast<int32_t>(channels),
                                                static_cast<int32_t>(frames), pendingCount_ ? &pending_ : nullptr);
        pending_.clear();
        pendingCount_ = 0;
        return result == kResultOk;
    }

    std::vector<clap_param_info> paramInfos() const override
    {
        std::vector<clap_param_info> infos;
        IEditController* c = plugin_->controller();
        for (const ParameterInfo& p : plugin_->paramInfos()) {
            clap_param_info info{};
            info.id = p.id;
            std::snprintf(info.name, sizeof info.name, "%s", toUtf8(p.title, 128).c_str());
            info.flags = clapParamFlags(p.flags, p.stepCount);
            info.min_value = c->normalizedParamToPlain(p.id, 0.0);
            info.max_value = c->normalizedParamToPlain(p.id, 1.0);
            info.default_value = c->normalizedParamToPlain(p.id, p.defaultNormalizedValue);
            infos.push_back(info);
        }
        return infos;
    }
    std::optional<double> value(clap_id id) const override
    {
        IEditController* c = plugin_->controller();
        return c->normalizedParamToPlain(id, c->getParamNormalized(id));
    }
    std::string valueText(clap_id id, double value) const override
    {
        return plugin_->valueText(id, plugin_->controller()->plainParamToNormalized(id, value));
    }
    std::optional<double> textToValue(clap_id id, const std::string& text) const override
    {
        std::optional<double> normalized = plugin_->textToNormalized(id, text);
        if (!normalized)
            return std::nullopt;
        return plugin_->controller()->normalizedParamToPlain(id, *normalized);
    }
    bool setValue(clap_id id, double value) override
    {
        double normalized = plugin_->controller()->plainParamToNormalized(id, value);
        normalized = normalized < 0.0 ? 0.0 : normalized > 1.0 ? 1.0 : normalized;
        plugin_->controller()->setParamNormalized(id, normalized);
        pending_.add(id, 0, normalized);
        ++pendingCount_;
        return true;
    }
    bool offersState() const override { return true; }
    std::optional<std::string> saveState() const override { return plugin_->saveState(); }
    // A state file saved from the CLAP build holds the bare state; it loads here as well.
    bool loadState(std::string_view bytes) override
    {
        const std::string header = stateStreamHeader(0);
        const std::string_view magic = std::string_view(header).substr(0, header.find(' ') + 1);
        if (bytes.substr(0, magic.size()) == magic)
            return plugin_->loadState(std::string(bytes));
        return plugin_->loadState(stateStreamHeader(bytes.size()) + std::string(bytes));
    }
    std::optional<uint32_t> mainInputChannels() const override
    {
        BusInfo bus{};
        if (plugin_->component()->getBusCount(kAudio, kInput) < 1 ||
            plugin_->component()->getBusInfo(kAudio, kInput, 0, bus) != kResultOk)
            return std::nullopt;
        return static_cast<uint32_t>(bus.channelCount);
    }
    const char* stateName() const override { return "the VST3 component state"; }
    hosting::Vst3Plugin* vst3Plugin() override { return plugin_.get(); }

    std::string infoReport() const override
    {
        const PClassInfo2& c = plugin_->classInfo();
        std::string out = bounded(c.name, sizeof c.name) + " " + bounded(c.version, sizeof c.version) + " by " +
                          bounded(c.vendor, sizeof c.vendor) + " (VST3)\n";
        out += "  class id      " + uidText(c.cid) + "\n";
        out += "  category      " + bounded(c.category, sizeof c.category) + "\n";
        out += "  subcategories " + bounded(c.subCategories, sizeof c.subCategories) + "\n";
        out += "  sdk version   " + bounded(c.sdkVersion, sizeof c.sdkVersion) + "\n";
        out += "Buses:\n";
        for (BusDirection dir : {kInput, kOutput}) {
            const int32 count = plugin_->component()->getBusCount(kAudio, dir);
            for (int32 i = 0; i < count; ++i) {
                BusInfo bus{};
                if (plugin_->component()->getBusInfo(kAudio, dir, i, bus) != kResultOk)
                    continue;
                char line[300];
                std::snprintf(line, sizeof line, "  %-6s %d  \"%s\"  %d ch%s\n", dir == kInput ? "input" : "output", i,
                              toUtf8(bus.name, 128).c_str(), bus.channelCount, bus.busType == kMain ? "  main" : "");
                out += line;
            }
        }
        out += parameterTable(paramInfos(), [&](clap_id id, double value) { return valueText(id, value); });
        return out;
    }

private:
    std::unique_ptr<hosting::Vst3Plugin> plugin_;
    hosting::ParameterChanges pending_;
    int pendingCount_ = 0;
};

} // namespace

std::unique_ptr<PluginSession> openVst3Session(const std::string& path, std::string& error)
{
    std::unique_ptr<hosting::Vst3Plugin> plugin = hosting::Vst3Plugin::load(path, error);
    if (!plugin)
        return nullptr;
    return std::make_unique<Vst3Session>(std::move(plugin));
}

std::unique_ptr<PluginSession> openSession(const std::string& path, std::string& error)
{
    if (hosting::isVst3Path(path))
        return openVst3Session(path, error);
    if (hosting::isLv2Path(path)) {
#ifdef VEL_HOST_LV2
        return openLv2Session(path, error);
#else
        error = "cannot load " + path + ": this build has no LV2 host side (it was built without lilv)";
        return nullptr;
#endif
    }
    return openClapSession(path, error);
}

} // namespace vel::host
