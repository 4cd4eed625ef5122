#include "tools/host/state_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vel::host {

bool offersState(const hosting::HostedPlugin& plugin, std::string& error)
{
    if (plugin.extension<clap_plugin_state>(CLAP_EXT_STATE))
        return true;
    error = "the plug-in does not offer clap.state, so it has no state to load or save";
    return false;
}

bool loadStateFile(const hosting::HostedPlugin& plugin, const std::string& path, std::string& error)
{
    std::error_code problem;
    auto status = std::filesystem::status(path, problem);
    if (problem || !std::filesystem::exists(status)) {
        error = "cannot read state file " + path + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "cannot read state file " + path + ": not a plain file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot read state file " + path;
        return false;
    }
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    bool readWhole = !std::ferror(file);
    std::fclose(file);
    if (!readWhole) {
        error = "cannot read state file " + path;
        return false;
    }
    if (!offersState(plugin, error))
        return false;
    if (!plugin.loadState(bytes)) {
        error = "the plug-in refused the state in " + path;
        return false;
    }
    return true;
}

std::optional<std::string> captureState(const hosting::HostedPlugin& plugin, std::string& error)
{
    if (!offersState(plugin, error))
        return std::nullopt;
    std::optional<std::string> bytes = plugin.saveState();
    if (!bytes)
        error = "the plug-in could not save its state";
    return bytes;
}

std::unique_ptr<PendingFile> prepareStateFile(const hosting::HostedPlugin& plugin, const std::string& path,
                                              std::string& error)
{
    std::optional<std::string> state = captureState(plugin, error);
    if (!state)
        return nullptr;
    auto file = std::make_unique<PendingFile>(path);
    if (!file->write(*state, error))
        return nullptr;
    return file;
}

bool saveStateFile(const hosting::HostedPlugin& plugin, const std::string& path, std::string& error)
{
    std::unique_ptr<PendingFile> file = prepareStateFile(plugin, path, error);
    return file && file->commit(error);
}

} // namespace vel::host
