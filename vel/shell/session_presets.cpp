// The plug-in's side of the preset library: the factory table first, then the user's files.
#include "vel/shell/session.h"
#include "vel/state/state_text.h"

namespace vel {

std::string Session::presetText()
{
    std::vector<TextItem> items;
    effect_.saveTextItems(items);
    return writeStateText(params_, {}, items);
}

bool Session::loadPreset(std::string_view name)
{
    std::optional<std::string_view> text;
    for (const FactoryPreset& preset : effect_.factoryPresets())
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

bool Session::savePreset(std::string_view name)
{
    std::string stem = sanitizePresetName(name);
    if (!presets_.writeUserPreset(stem, presetText()))
        return false;
    currentPreset_ = std::move(stem);
    return true;
}

std::vector<std::string> Session::presetNames() const
{
    std::vector<std::string> names;
    for (const FactoryPreset& preset : effect_.factoryPresets())
        names.emplace_back(preset.name);
    for (std::string& name : presets_.listUserPresets())
        names.push_back(std::move(name));
    return names;
}

std::vector<PresetEntry> Session::browserEntries() const { return presets_.browserEntries(effect_.factoryPresets()); }

} // namespace vel
