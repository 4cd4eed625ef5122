#pragma once
#include <memory>
#include <optional>
#include <string>

#include "tools/host/pending_file.h"
#include "tools/host/plugin_session.h"

namespace vel::host {

// State files: the plug-in's "clap.state" bytes, stored exactly as the plug-in writes them.

// True when the plug-in offers "clap.state"; otherwise false with a one-line reason.
bool offersState(PluginSession& plugin, std::string& error);

// [main-thread] Reads path and hands it to the plug-in; false with a reason when the file cannot
// be read or the plug-in refuses it.
bool loadStateFile(PluginSession& plugin, const std::string& path, std::string& error);

// [main-thread] The plug-in's state now; none with a reason when it has none to give.
std::optional<std::string> captureState(PluginSession& plugin, std::string& error);

// [main-thread] The plug-in's state now, written beside path and not yet under its name, so that
// it can be committed together with other output; none with a reason.
std::unique_ptr<PendingFile> prepareStateFile(PluginSession& plugin, const std::string& path, std::string& error);

// [main-thread] Writes the plug-in's state now to path, whole or not at all; false with a reason.
bool saveStateFile(PluginSession& plugin, const std::string& path, std::string& error);

} // namespace vel::host
