/*
 * Moves a plug-in's state between the plug-in and a file as an opaque run of bytes. Loading and
 * capturing both check first that the plug-in supports state, so a missing feature gets its own
 * message. Saving has two routes from the same capture: one leaves a pending file for the caller
 * to commit, the other replaces the target at once.
 */
#include "tools/host/state_file.h"

#include <filesystem>
#include <system_error>

#include "vel/platform/files.h"

namespace vel::host {

bool offersState(PluginSession& plugin, std::string& error)
{
    if (plugin.offersState())
        return true;
    error = std::string("the plug-in does not offer ") + plugin.stateName() + ", so it has no state to load or save";
    return false;
}

bool loadStateFile(PluginSession& plugin, const std::string& path, std::string& error)
{
    std::optional<std::string> bytes = platform::readPlainFile(path);
    if (!bytes) {
        // The reader says only that it failed; the reason is looked up for the message.
        std::error_code problem;
        auto status = std::filesystem::status(path, problem);
        if (problem || !std::filesystem::exists(status))
            error = "cannot read state file " + path + ": no such file";
        else if (!std::filesystem::is_regular_file(status))
            error = "cannot read state file " + path + ": not a plain file";
        else
            error = "cannot read state file " + path;
        return false;
    }
    if (!offersState(plugin, error))
        return false;
    // The plug-in has the last word on the bytes; nothing here inspects them beforehand.
    if (!plugin.loadState(*bytes)) {
        error = "the plug-in refused the state in " + path;
        return false;
    }
    return true;
}

std::optional<std::string> captureState(PluginSession& plugin, std::string& error)
{
    if (!offersState(plugin, error))
        return std::nullopt;
    // Offering state does not mean that saving succeeds, so an empty result is reported as a
    // separate failure.
    std::optional<std::string> bytes = plugin.saveState();
    if (!bytes)
        error = "the plug-in could not save its state";
    return bytes;
}

std::unique_ptr<PendingFile> prepareStateFile(PluginSession& plugin, const std::string& path, std::string& error)
{
    std::optional<std::string> state = captureState(plugin, error);
    if (!state)
        return nullptr;
    auto file = std::make_unique<PendingFile>(path);
    // On failure the pending file is destroyed on return, which removes its temporary file and
    // leaves the target as it was.
    if (!file->write(*state, error))
        return nullptr;
    return file;
}

bool saveStateFile(PluginSession& plugin, const std::string& path, std::string& error)
{
    std::optional<std::string> state = captureState(plugin, error);
    if (!state)
        return false;
    // Used when no other output has to appear together with the state, so there is no separate
    // commit step.
    if (!platform::replaceFile(path, *state)) {
        error = "cannot write state file " + path;
        return false;
    }
    return true;
}

} // namespace vel::host
