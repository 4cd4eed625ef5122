#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "vel/core/param_def.h"

namespace vel {

struct StateExtra;
struct TextItem;
struct FactoryPreset;

// What the session asks of the effect, all [main-thread] but displayDef: its own extras and
// text items in the state, its factory presets, its random settings, how a parameter shows its
// value, and its editor's size. vel::Plugin is one, so these are hooks a product may override;
// a test of the session hands it a plain one.
class SessionHooks {
public:
    virtual ~SessionHooks() = default;

    virtual void saveExtras(std::vector<StateExtra>& extras) { (void)extras; }
    virtual void loadExtras(const std::vector<StateExtra>& extras) { (void)extras; }
    virtual void saveTextItems(std::vector<TextItem>& items) { (void)items; }
    virtual void loadTextItems(const std::vector<TextItem>& items) { (void)items; }
    virtual std::span<const FactoryPreset> factoryPresets() const { return {}; }
    virtual bool canRandomize() const { return false; }
    virtual void diceParams(uint64_t seed) { (void)seed; }
    virtual void mutateParams(uint64_t seed) { (void)seed; }
    // [thread-safe] value texts on the main thread, the effect's own targets on the audio thread.
    virtual ParamDef displayDef(const ParamDef& def) const { return def; }
    virtual std::pair<float, float> editorSize() const = 0;
    virtual bool canResize() const { return false; }
};

// What the session tells the plug-in around it, all [main-thread] but steppedValueChanged.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    // Values were replaced (state, preset, history, dice): the host reads them anew.
    virtual void valuesReplaced() = 0;
    // The setting changed outside the host's sight: it marks its project modified.
    virtual void settingChanged() = 0;
    // [thread-safe] A stepped parameter changed, which may change how others show their values.
    virtual void steppedValueChanged() = 0;
    // An editor edit waits in the edit queue for the host to take it.
    virtual void editQueued() = 0;
    // A new zoom for the open editor, which asks the host for its new size: false when the host
    // refused it (true with no editor open).
    virtual bool takeZoom(double z) = 0;
    // The saved editor size changed: the open editor follows.
    virtual void savedSizeChanged() = 0;
};

} // namespace vel
