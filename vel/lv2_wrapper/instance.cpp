// The instance's life over the module's own CLAP plug-in, its LV2 descriptor table, and the
// clap_host the plug-in sees.
#include "vel/lv2_wrapper/instance.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "vel/clap/guard.h"
#include "vel/lv2_wrapper/features.h"

namespace vel::lv2 {
namespace {

// The longest run the host announced, or 0.
uint32_t announcedMaxFrames(const LV2_Options_Option* options, const LV2_URID_Map* map)
{
    if (!options || !map)
        return 0;
    const LV2_URID maxKey = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    for (const LV2_Options_Option* o = options; o->key || o->value; ++o)
        if (o->key == maxKey && o->type == intType && o->size == sizeof(int32_t) && o->value) {
            const int32_t frames = *static_cast<const int32_t*>(o->value);
            return frames > 0 ? static_cast<uint32_t>(frames) : 0;
        }
    return 0;
}

Instance* self(LV2_Handle handle) { return static_cast<Instance*>(handle); }

// ---- The LV2 descriptor's callbacks ----------------------------------------------------------

// [main-thread]
LV2_Handle instantiate(const LV2_Descriptor* descriptor, double rate, const char*, const LV2_Feature* const* features)
{
    return Instance::create(PluginEntry::of(descriptor), rate, features);
}
void connectPort(LV2_Handle h, uint32_t port, void* data) { self(h)->connect(port, data); } // [audio-thread]
void activate(LV2_Handle h) { self(h)->activate(); }                                        // [main-thread]
void run(LV2_Handle h, uint32_t frames) { self(h)->run(frames); }                           // [audio-thread]
void deactivate(LV2_Handle h) { self(h)->deactivate(); }                                    // [main-thread]
void cleanup(LV2_Handle h) { delete self(h); }                                              // [main-thread]

// [main-thread]
LV2_State_Status stateSave(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                           const LV2_Feature* const* features)
{
    return self(h)->save(store, handle, features);
}
// [main-thread]
LV2_State_Status stateRestore(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                              const LV2_Feature* const* features)
{
    return self(h)->restore(retrieve, handle, features);
}
const LV2_State_Interface kStateInterface = {guard<&stateSave, LV2_STATE_ERR_UNKNOWN>,
                                             guard<&stateRestore, LV2_STATE_ERR_UNKNOWN>};

// [thread-safe]
const void* extensionData(const char* uri)
{
    if (uri && std::strcmp(uri, LV2_STATE__interface) == 0)
        return &kStateInterface;
    return nullptr;
}

} // namespace

void fillPluginDescriptor(LV2_Descriptor& d)
{
    d.instantiate = guard<&instantiate, nullptr>;
    d.connect_port = guard<&connectPort>;
    d.activate = guard<&lv2::activate>;
    d.run = guard<&lv2::run>;
    d.deactivate = guard<&lv2::deactivate>;
    d.cleanup = guard<&cleanup>;
    d.extension_data = guard<&extensionData, nullptr>;
}

// ---- Life ------------------------------------------------------------------------------------

Instance::Instance(const PluginEntry& entry, double sampleRate) : entry_(entry), sampleRate_(sampleRate)
{
    fillHostRecord();
}

Instance* Instance::create(const PluginEntry& entry, double sampleRate, const LV2_Feature* const* features)
{
    // A rate no audio has would reach the effect's filter design as a division by nothing.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return nullptr;
    std::unique_ptr<Instance> instance(new Instance(entry, sampleRate));
    Instance& i = *instance;
    i.map_ = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    if (const uint32_t frames = announcedMaxFrames(
            static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options)), i.map_))
        i.maxFrames_ = frames;
    i.plugin_ = entry.factory->create_plugin(entry.factory, &i.host_.host, entry.descriptor->id);
    if (!i.plugin_)
        return nullptr;
    if (!i.plugin_->init(i.plugin_)) {
        i.plugin_->destroy(i.plugin_);
        i.plugin_ = nullptr;
        return nullptr;
    }
    auto ext = [&](const char* id) { return i.plugin_->get_extension(i.plugin_, id); };
    i.params_ = static_cast<const clap_plugin_params*>(ext(CLAP_EXT_PARAMS));
    i.state_ = static_cast<const clap_plugin_state*>(ext(CLAP_EXT_STATE));
    i.gui_ = static_cast<const clap_plugin_gui*>(ext(CLAP_EXT_GUI));
    i.timerSupport_ = static_cast<const clap_plugin_timer_support*>(ext(CLAP_EXT_TIMER_SUPPORT));
    std::vector<clap_param_info> infos;
    const uint32_t count = i.params_ ? i.params_->count(i.plugin_) : 0;
    for (uint32_t p = 0; p < count; ++p) {
        clap_param_info info{};
        if (i.params_->get_info(i.plugin_, p, &info))
            infos.push_back(info);
    }
    i.runner_.attach(i.plugin_, i.params_, std::move(infos));
    return instance.release();
}

Instance::~Instance()
{
    if (!plugin_)
        return;
    if (active_)
        deactivate();
    plugin_->destroy(plugin_);
}

void Instance::activate()
{
    if (active_)
        return;
    active_ = plugin_->activate(plugin_, sampleRate_, 1, maxFrames_);
    if (active_)
        runner_.activate(sampleRate_, maxFrames_);
}

void Instance::deactivate()
{
    if (!active_)
        return;
    runner_.deactivate();
    plugin_->deactivate(plugin_);
    active_ = false;
}

void Instance::run(uint32_t frames)
{
    if (active_)
        runner_.run(frames);
}

void Instance::serviceMainThread()
{
    if (callbackWanted_.exchange(false))
        plugin_->on_main_thread(plugin_);
}

void Instance::fireTimers()
{
    if (!timerSupport_)
        return;
    for (const Timer& timer : timers_)
        if (timer.id != CLAP_INVALID_ID)
            timerSupport_->on_timer(plugin_, timer.id);
}

// ---- The host as the plug-in sees it ---------------------------------------------------------

void Instance::fillHostRecord() { fillHostTables(host_, this, "vel LV2 wrapper"); }

void Instance::hostRequestCallback() { callbackWanted_.store(true); }

void Instance::hostParamsRescan(clap_param_rescan_flags flags)
{
    if (flags & (CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_ALL))
        valuesChanged_.store(true);
}

bool Instance::hostGuiRequestResize(uint32_t width, uint32_t height)
{
    return ui_ && ui_->requestResize(width, height);
}

bool Instance::hostRegisterTimer(uint32_t periodMs, clap_id* timerId)
{
    for (Timer& timer : timers_)
        if (timer.id == CLAP_INVALID_ID) {
            timer.id = nextTimerId_++;
            timer.periodMs = periodMs;
            if (timerId)
                *timerId = timer.id;
            return true;
        }
    return false;
}

bool Instance::hostUnregisterTimer(clap_id timerId)
{
    for (Timer& timer : timers_)
        if (timer.id == timerId) {
            timer.id = CLAP_INVALID_ID;
            return true;
        }
    return false;
}

} // namespace vel::lv2
