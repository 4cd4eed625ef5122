#include "tools/host/param_setting.h"

#include <charconv>
#include <cmath>

namespace vel::host {
namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<double> plainNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1); // from_chars refuses a leading plus
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [at, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || at != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ParamSetting> resolveSetting(const PluginSession& plugin, std::string_view assignment, std::string& error)
{
    size_t equals = assignment.find('=');
    std::string_view name = trimmed(assignment.substr(0, equals));
    std::string text(trimmed(equals == std::string_view::npos ? std::string_view() : assignment.substr(equals + 1)));
    std::optional<clap_param_info> info = plugin.findParam(name);
    if (!info) {
        error = "the plug-in has no parameter \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    ParamSetting setting{info->id, info->name, 0.0};
    if (std::optional<double> parsed = plugin.textToValue(info->id, text)) {
        setting.value = *parsed;
        return setting;
    }
    if (std::optional<double> number = plainNumber(text)) {
        setting.value = *number;
        return setting;
    }
    if (const char* texts = plugin.hostValueTexts())
        error = setting.name + ": \"" + text + "\" is none of what the host reads for it: " + texts;
    else
        error = setting.name + ": the plug-in cannot read \"" + text + "\"";
    return std::nullopt;
}

bool applySetting(PluginSession& plugin, const ParamSetting& setting)
{
    return plugin.setValue(setting.id, setting.value);
}

} // namespace vel::host
