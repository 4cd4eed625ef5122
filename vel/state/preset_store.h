#pragma once
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// A preset compiled into a plug-in; tables of them are static data.
struct FactoryPreset {
    std::string_view name;
    std::string_view category;
    std::string_view text; // a complete state text, header included
};

// One row of the preset browser's list.
struct PresetEntry {
    std::string name;
    std::string category;
    bool favourite = false;
};

inline constexpr std::string_view kUserCategory = "User";

// The vendor's level of the preset folder: "hox/vel" for the vendor "hox", else the vendor. [main-thread]
std::string vendorFolderFor(std::string_view vendor);

// The file stem a preset name is saved under: printable ASCII only, none of < > : " / \ | ? *,
// no spaces or full stops at either end, and nothing that the system takes for a device.
// Empty when nothing usable is left. [main-thread]
std::string sanitizePresetName(std::string_view name);

// User presets and favourites of one plug-in, in its folder on disk. Nothing here throws and
// no failure ends the host; a store without a folder reads nothing and writes nothing.
class PresetStore {
public:
    PresetStore(std::string_view pluginId, std::string_view vendorFolder);

    // VEL_PRESETS, else APPDATA then the vendor folder, else the user's data folder (on Linux
    // XDG_DATA_HOME or HOME/.local/share) then the vendor folder, else the temporary folder then
    // the vendor folder; then the plug-in id. Empty when none of them exists.
    static std::string presetFolder(std::string_view pluginId, std::string_view vendorFolder);

    const std::string& folder() const { return folder_; }

    // The file of a preset; empty when the name sanitises to nothing or there is no folder.
    std::string presetPath(std::string_view name) const;

    // A preset file larger than this is no preset (a saved state is a few kilobytes): it is
    // neither listed nor read, so it cannot stall the editor or fill the memory.
    static constexpr size_t kPresetSizeLimit = size_t(1) << 20;

    // [main-thread] The stems of the ".txt" files in the folder that are names Save would keep
    // as they are, in byte order; only files that may be read and are within the size limit,
    // since a listed preset must load.
    std::vector<std::string> listUserPresets() const;
    // [main-thread] The file that Save writes for name, so a typed name finds the same file
    // whether or not it was typed in sanitised form; none when the file is missing, no plain
    // file, unreadable or past the size limit.
    std::optional<std::string> readUserPreset(std::string_view name) const;
    // [main-thread] Replaces the preset's file whole; false when the name sanitises to nothing
    // or the file cannot be written, and then an earlier file is kept as it was.
    bool writeUserPreset(std::string_view name, std::string_view text) const;

    // favourites.list is read up to this many bytes; the names after it are passed over, so a
    // huge file cannot stall or exhaust every new instance. Such a file is never rewritten from
    // the part that was read: stars changed then hold for this instance only.
    static constexpr size_t kFavouritesReadLimit = size_t(1) << 20;

    void loadFavourites();
    // [main-thread] Changes the set and rewrites favourites.list whole; failures go unreported.
    void setFavourite(std::string_view name, bool on);
    bool isFavourite(std::string_view name) const { return favourites_.find(name) != favourites_.end(); }
    const std::set<std::string, std::less<>>& favourites() const { return favourites_; }

    // The factory presets in table order, then the user presets, each with its star.
    std::vector<PresetEntry> browserEntries(std::span<const FactoryPreset> factory) const;

private:
    std::string favouritesPath() const;

    std::string folder_;
    std::set<std::string, std::less<>> favourites_; // byte order, no duplicates
    bool favouritesCut_ = false;                    // favourites.list is longer than what was read
};

} // namespace vel
