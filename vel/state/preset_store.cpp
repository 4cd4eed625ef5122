#include "vel/state/preset_store.h"

#include <algorithm>
#include <new>

#include "vel/platform/files.h"
#include "vel/platform/folders.h"

namespace vel {

namespace {

constexpr std::string_view kExtension = ".txt";
constexpr std::string_view kFavouritesFile = "favourites.list";
constexpr std::string_view kForbidden = "<>:\"/\\|?*";

bool allowedByte(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7E && kForbidden.find(c) == std::string_view::npos;
}

// An environment value that names a folder; an empty one names none.
std::optional<std::string> folderFromEnvironment(const char* name)
{
    auto value = platform::environmentValue(name);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

bool loadable(const std::string& path)
{
    auto size = platform::readablePlainFileSize(path);
    return size && *size <= PresetStore::kPresetSizeLimit;
}

} // namespace

std::string vendorFolderFor(std::string_view vendor)
{
    if (vendor == "hox")
        return "hox/vel";
    return std::string(vendor);
}

std::string sanitizePresetName(std::string_view name)
{
    std::string out;
    for (char c : name)
        if (allowedByte(c))
            out.push_back(c);
    auto trimmed = [](char c) { return c == ' ' || c == '.'; };
    while (!out.empty() && trimmed(out.back()))
        out.pop_back();
    size_t start = 0;
    while (start < out.size() && trimmed(out[start]))
        ++start;
    out.erase(0, start);
    if (platform::reservedFileName(out))
        out.clear();
    return out;
}

std::string PresetStore::presetFolder(std::string_view pluginId, std::string_view vendorFolder)
{
    try {
        std::string base;
        if (auto own = folderFromEnvironment("VEL_PRESETS"))
            return platform::joinPath(*own, pluginId);
        if (auto appData = folderFromEnvironment("APPDATA"))
            base = *appData;
        else
            base = platform::userDataFolder();
        // The temporary folder is the last resort: it may be emptied at the next start.
        if (base.empty())
            base = platform::temporaryFolder();
        if (base.empty())
            return {};
        // "hox/vel" is two levels; each joins with the system's own separator.
        while (!vendorFolder.empty()) {
            size_t slash = vendorFolder.find('/');
            base = platform::joinPath(base, vendorFolder.substr(0, slash));
            vendorFolder = slash == std::string_view::npos ? std::string_view() : vendorFolder.substr(slash + 1);
        }
        return platform::joinPath(base, pluginId);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

PresetStore::PresetStore(std::string_view pluginId, std::string_view vendorFolder)
    : folder_(presetFolder(pluginId, vendorFolder))
{
    loadFavourites();
}

std::string PresetStore::presetPath(std::string_view name) const
{
    std::string stem = sanitizePresetName(name);
    if (stem.empty() || folder_.empty())
        return {};
    return platform::joinPath(folder_, stem + std::string(kExtension));
}

std::string PresetStore::favouritesPath() const
{
    if (folder_.empty())
        return {};
    return platform::joinPath(folder_, kFavouritesFile);
}

std::vector<std::string> PresetStore::listUserPresets() const
{
    std::vector<std::string> names;
    for (std::string& file : platform::listPlainFiles(folder_)) {
        size_t dot = file.rfind('.');
        if (dot == std::string::npos || dot == 0 || std::string_view(file).substr(dot) != kExtension)
            continue;
        const std::string path = platform::joinPath(folder_, file);
        file.resize(dot);
        // Only names that Save keeps as they are: each listed name comes back through a save
        // and through the host's state unchanged, and none can carry a line break into it.
        if (sanitizePresetName(file) == file && loadable(path))
            names.push_back(std::move(file));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> PresetStore::readUserPreset(std::string_view name) const
{
    std::string path = presetPath(name);
    if (path.empty() || !loadable(path))
        return std::nullopt;
    // One byte past the limit tells a file that grew since it was measured.
    std::optional<std::string> text = platform::readPlainFile(path, kPresetSizeLimit + 1);
    if (text && text->size() > kPresetSizeLimit)
        return std::nullopt;
    return text;
}

bool PresetStore::writeUserPreset(std::string_view name, std::string_view text) const
{
    std::string path = presetPath(name);
    if (path.empty())
        return false;
    platform::createFolders(folder_); // a failure shows in the write
    return platform::replaceFile(path, text);
}

void PresetStore::loadFavourites()
{
    favourites_.clear();
    favouritesCut_ = false;
    std::string path = favouritesPath();
    if (path.empty())
        return;
    std::optional<std::string> text = platform::readPlainFile(path, kFavouritesReadLimit + 1);
    if (!text)
        return;
    std::string_view rest = *text;
    if (rest.size() > kFavouritesReadLimit) {
        favouritesCut_ = true;
        // Cut at the last whole line inside the limit: a name cut in two is none.
        rest = rest.substr(0, kFavouritesReadLimit);
        rest = rest.substr(0, rest.rfind('\n') + 1);
    }
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            favourites_.emplace(line);
    }
}

void PresetStore::setFavourite(std::string_view name, bool on)
{
    if (on) {
        // A line break would split the name in the file, and an empty line reads as none:
        // such names never come back from the file, so they are not taken.
        if (!name.empty() && name.find_first_of("\r\n") == std::string_view::npos)
            favourites_.emplace(name);
    } else if (auto it = favourites_.find(name); it != favourites_.end()) {
        favourites_.erase(it);
    }
    std::string path = favouritesPath();
    if (path.empty() || favouritesCut_)
        return;
    std::string text;
    for (const std::string& favourite : favourites_) {
        text.append(favourite);
        text.push_back('\n');
    }
    platform::createFolders(folder_);
    platform::replaceFile(path, text);
}

std::vector<PresetEntry> PresetStore::browserEntries(std::span<const FactoryPreset> factory) const
{
    std::vector<PresetEntry> entries;
    for (const FactoryPreset& preset : factory)
        entries.push_back({std::string(preset.name), std::string(preset.category), isFavourite(preset.name)});
    for (std::string& name : listUserPresets()) {
        bool favourite = isFavourite(name);
        entries.push_back({std::move(name), std::string(kUserCategory), favourite});
    }
    return entries;
}

} // namespace vel
