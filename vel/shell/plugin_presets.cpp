// The plug-in's side of the preset library: the factory table first, then the user's files.
#include "vel/shell/plugin.h"
#include "vel/state/state_text.h"

namespace vel {

std::string Plugin::presetText()
{
    std::vector<TextItem> items;
    saveTextItems(items);
    return writeStateText(params_, {}, items);
}

bool Plugin::loadPreset(std::string_view name)
{
    std::optional<std::string_view> text;
    for (const FactoryPreset& preset : factoryPresets())
        if (preset.name == name)
            text = preset.text; // the last of equal names wins
    std::optional<std::string> file;
    std::string loadedName(name);
    if (!text) {
        file = presets_.readUserPreset(name);
        if (!file)
            return false;
        text = *file;
        // The name of the file found, as Save would have named it: a typed name may hold bytes
        // (a line break, a control byte) that must never reach the state text.
        loadedName = sanitizePresetName(name);
    }
    beginChange();
    std::vector<StateExtra> extras;
    std::vector<TextItem> items;
    bool ok = readStateText(*text, params_, extras, &items);
    if (ok) {
        replaceQueuedEdits();
        applyExtras(extras, items);
        currentPreset_ = std::move(loadedName);
    }
    endChange();
    return ok;
}

bool Plugin::savePreset(std::string_view name)
{
    std::string stem = sanitizePresetName(name);
    if (!presets_.writeUserPreset(stem, presetText()))
        return false;
    currentPreset_ = std::move(stem);
    return true;
}

std::vector<std::string> Plugin::presetNames() const
{
    std::vector<std::string> names;
    for (const FactoryPreset& preset : factoryPresets())
        names.emplace_back(preset.name);
    for (std::string& name : presets_.listUserPresets())
        names.push_back(std::move(name));
    return names;
}

std::vector<PresetEntry> Plugin::browserEntries() const { return presets_.browserEntries(factoryPresets()); }

} // namespace vel
