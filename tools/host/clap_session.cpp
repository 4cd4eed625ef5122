// vel-host's commands over a CLAP plug-in.
#include "tools/host/info_report.h"
#include "tools/host/plugin_session.h"
#include "vel/hosting/hosted_plugin.h"

namespace vel::host {
namespace {

// Puts the PluginSession interface over one loaded CLAP plug-in. Most calls go straight to the
// HostedPlugin; setValue() and mainInputChannels() talk to the plug-in's extensions themselves.
class ClapSession final : public PluginSession {
public:
    explicit ClapSession(std::unique_ptr<hosting::HostedPlugin> plugin) : plugin_(std::move(plugin)) {}

    bool activate(double rate, uint32_t frames) override { return plugin_->activate(rate, frames); }
    void deactivate() override { plugin_->deactivate(); }
    bool process(float* const* in, float* const* out, uint32_t channels, uint32_t frames) override
    {
        // The channel count serves both sides, so input and output must each have that many
        // buffers. CLAP's other statuses, such as a request to sleep, count as success.
        return plugin_->process(in, channels, out, channels, frames) != CLAP_PROCESS_ERROR;
    }
    std::vector<clap_param_info> paramInfos() const override { return plugin_->paramInfos(); }
    std::optional<double> value(clap_id id) const override { return plugin_->value(id); }
    std::string valueText(clap_id id, double value) const override { return plugin_->valueText(id, value); }
    std::optional<double> textToValue(clap_id id, const std::string& text) const override
    {
        return plugin_->textToValue(id, text);
    }
    // Through the params flush, as a host does while the plug-in is not processing.
    bool setValue(clap_id id, double value) override
    {
        auto* params = plugin_->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
        // An extension may be present with its function pointer unset, so both are tested before
        // the call.
        if (!params || !params->flush)
            return false;
        hosting::InputEvents events;
        // Time 0 puts the change at the start of the flush.
        events.addParamValue(0, id, value);
        // Flush needs a list to write to, but what the plug-in sends back is dropped. The result
        // true means that the flush was called, not that the plug-in took the value.
        hosting::OutputEvents sent;
        params->flush(plugin_->plugin(), events.list(), sent.list());
        return true;
    }
    bool offersState() const override { return plugin_->extension<clap_plugin_state>(CLAP_EXT_STATE) != nullptr; }
    std::optional<std::string> saveState() const override { return plugin_->saveState(); }
    bool loadState(std::string_view bytes) override { return plugin_->loadState(bytes); }
    std::optional<uint32_t> mainInputChannels() const override
    {
        auto* ports = plugin_->extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
        clap_audio_port_info info{};
        // The main input is taken to be input port 0, so the count is asked before the port is
        // read. No value means that there is no such port or it cannot be described, which differs
        // from a port of 0 channels.
        if (!ports || ports->count(plugin_->plugin(), true) == 0 || !ports->get(plugin_->plugin(), 0, true, &info))
            return std::nullopt;
        return info.channel_count;
    }
    // Without host:: the name would find this member, which takes no argument, and not the free
    // function.
    std::string infoReport() const override { return host::infoReport(*plugin_); }
    const char* stateName() const override { return "clap.state"; }
    // The session keeps ownership; the pointer is good only as long as the session lives.
    hosting::HostedPlugin* clapPlugin() override { return plugin_.get(); }

private:
    std::unique_ptr<hosting::HostedPlugin> plugin_;
};

} // namespace

// Defined on the base class and built on the virtual paramInfos(), so it serves other kinds of
// session as well.
std::optional<clap_param_info> PluginSession::findParam(std::string_view nameOrId) const
{
    return hosting::findParamIn(paramInfos(), nameOrId);
}

std::unique_ptr<PluginSession> openClapSession(const std::string& path, std::string& error)
{
    std::unique_ptr<hosting::HostedPlugin> plugin = hosting::HostedPlugin::load(path, error);
    // load() is handed the caller's error text, and a null result passes the failure on.
    if (!plugin)
        return nullptr;
    return std::make_unique<ClapSession>(std::move(plugin));
}

} // namespace vel::host
