#include "vel/hosting/hosted_plugin.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "vel/clap/param_value_event.h"
#include "vel/clap/text_streams.h"

namespace vel::hosting {

// --- events ---

void InputEvents::addRaw(const clap_event_header& header)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
    std::vector<uint8_t> copy(bytes, bytes + header.size);
    // Stable insertion keeps equal times in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), header.time, [](uint32_t time, const auto& event) {
        return time < reinterpret_cast<const clap_event_header*>(event.data())->time;
    });
    events_.insert(at, std::move(copy));
}

void InputEvents::addParamValue(uint32_t time, clap_id id, double value)
{
    const clap_event_param_value event = paramValueEvent(id, time, value);
    addRaw(event.header);
}

void InputEvents::addParamGesture(uint32_t time, clap_id id, bool begin)
{
    clap_event_param_gesture event{};
    uint16_t type = begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
    event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
    event.param_id = id;
    addRaw(event.header);
}

bool OutputEvents::Record::operator()(const clap_event_header& header) const
{
    Event event;
    event.type = header.type;
    if (header.space_id == CLAP_CORE_EVENT_SPACE_ID) {
        if (header.type == CLAP_EVENT_PARAM_VALUE) {
            auto* value = reinterpret_cast<const clap_event_param_value*>(&header);
            event.paramId = value->param_id;
            event.value = value->value;
        } else if (header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header.type == CLAP_EVENT_PARAM_GESTURE_END) {
            event.paramId = reinterpret_cast<const clap_event_param_gesture*>(&header)->param_id;
        }
    }
    self.events.push_back(event);
    return true;
}

ProcessCall::ProcessCall(float* const* in, uint32_t inChannels, float* const* out, uint32_t outChannels,
                         uint32_t frames, const clap_input_events* events, const clap_output_events* outEvents)
    : input{const_cast<float**>(in), nullptr, inChannels, 0, 0},
      output{const_cast<float**>(out), nullptr, outChannels, 0, 0},
      process{}
{
    process.frames_count = frames;
    process.audio_inputs = inChannels ? &input : nullptr;
    process.audio_inputs_count = inChannels ? 1 : 0;
    process.audio_outputs = &output;
    process.audio_outputs_count = 1;
    process.in_events = events;
    process.out_events = outEvents;
}

// --- the host record ---

namespace {

HostRecord* recordOf(const clap_host* host) { return static_cast<HostRecord*>(host->host_data); }

const void* CLAP_ABI hostGetExtension(const clap_host* host, const char* id)
{
    HostRecord* record = recordOf(host);
    std::string_view name(id ? id : "");
    if (name == CLAP_EXT_PARAMS && record->offerParams)
        return &record->params;
    if (name == CLAP_EXT_LATENCY && record->offerLatency)
        return &record->latency;
    if (name == CLAP_EXT_STATE)
        return &record->state;
    if (name == CLAP_EXT_TAIL)
        return &record->tail;
    if (name == CLAP_EXT_GUI && record->offerGui)
        return &record->gui;
    if (name == CLAP_EXT_TIMER_SUPPORT && record->offerGui && record->offerTimers)
        return &record->timerSupport;
    if (name == CLAP_EXT_THREAD_CHECK && record->offerThreadCheck)
        return &record->threadCheck;
    if (name == CLAP_EXT_LOG)
        return &record->log;
    if (name == CLAP_EXT_POSIX_FD_SUPPORT && record->offerGui && record->offerPosixFd)
        return &record->posixFdSupport;
    return nullptr;
}

bool CLAP_ABI isMainThread(const clap_host* host) { return std::this_thread::get_id() == recordOf(host)->mainThread; }

bool CLAP_ABI isAudioThread(const clap_host* host)
{
    HostRecord* record = recordOf(host);
    const std::thread::id self = std::this_thread::get_id();
    if (self == record->audioThread.load())
        return true;
    if (self == record->mainThread)
        return false;
    record->audioThread.store(self);
    return true;
}

void CLAP_ABI logMessage(const clap_host* host, clap_log_severity severity, const char* message)
{
    if (severity == CLAP_LOG_HOST_MISBEHAVING)
        ++recordOf(host)->misbehaviourReports;
    std::fprintf(stderr, "plug-in log (%d): %s\n", int(severity), message ? message : "");
}

void CLAP_ABI hostRequestRestart(const clap_host* host) { ++recordOf(host)->restartCount; }
void CLAP_ABI hostRequestProcess(const clap_host*) {}
void CLAP_ABI hostRequestCallback(const clap_host* host) { ++recordOf(host)->callbackRequestCount; }

void CLAP_ABI paramsRescan(const clap_host* host, clap_param_rescan_flags flags)
{
    HostRecord* record = recordOf(host);
    ++record->rescanCount;
    record->lastRescanFlags = flags;
    if (record->onRescan)
        record->onRescan(flags);
}
void CLAP_ABI paramsClear(const clap_host*, clap_id, clap_param_clear_flags) {}
void CLAP_ABI paramsRequestFlush(const clap_host* host)
{
    HostRecord* record = recordOf(host);
    ++record->requestFlushCount;
    if (record->onRequestFlush)
        record->onRequestFlush();
}
void CLAP_ABI latencyChanged(const clap_host* host) { ++recordOf(host)->latencyChangedCount; }
void CLAP_ABI stateMarkDirty(const clap_host* host) { ++recordOf(host)->markDirtyCount; }
void CLAP_ABI tailChanged(const clap_host* host) { ++recordOf(host)->tailChangedCount; }

void CLAP_ABI guiResizeHintsChanged(const clap_host*) {}
bool CLAP_ABI guiRequestResize(const clap_host* host, uint32_t width, uint32_t height)
{
    recordOf(host)->resizeRequests.push_back({width, height});
    return recordOf(host)->acceptResize;
}
bool CLAP_ABI guiRequestShowHide(const clap_host*) { return false; }
void CLAP_ABI guiClosed(const clap_host*, bool) {}

bool CLAP_ABI timerRegister(const clap_host* host, uint32_t periodMs, clap_id* id)
{
    HostRecord* record = recordOf(host);
    if (!id || !record->timersWork)
        return false;
    *id = record->nextTimerId++;
    record->timers.push_back({*id, periodMs});
    return true;
}
bool CLAP_ABI timerUnregister(const clap_host* host, clap_id id)
{
    auto& timers = recordOf(host)->timers;
    auto it = std::find_if(timers.begin(), timers.end(), [id](const HostRecord::Timer& t) { return t.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    return true;
}

bool CLAP_ABI fdRegister(const clap_host* host, int fd, clap_posix_fd_flags_t flags)
{
    auto& fds = recordOf(host)->fds;
    if (fd < 0 || !(flags & CLAP_POSIX_FD_READ) || std::find(fds.begin(), fds.end(), fd) != fds.end())
        return false;
    fds.push_back(fd);
    return true;
}
bool CLAP_ABI fdModify(const clap_host* host, int fd, clap_posix_fd_flags_t)
{
    auto& fds = recordOf(host)->fds;
    return std::find(fds.begin(), fds.end(), fd) != fds.end();
}
bool CLAP_ABI fdUnregister(const clap_host* host, int fd) { return std::erase(recordOf(host)->fds, fd) > 0; }

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

HostRecord::HostRecord()
{
    host = {CLAP_VERSION_INIT,
            this,
            "vel-host",
            "Kavlo",
            "",
            "1.0.0",
            hostGetExtension,
            hostRequestRestart,
            hostRequestProcess,
            hostRequestCallback};
    threadCheck = {isMainThread, isAudioThread};
    log = {logMessage};
    mainThread = std::this_thread::get_id();
    audioThread.store(mainThread);
    params = {paramsRescan, paramsClear, paramsRequestFlush};
    latency = {latencyChanged};
    state = {stateMarkDirty};
    tail = {tailChanged};
    gui = {guiResizeHintsChanged, guiRequestResize, guiRequestShowHide, guiRequestShowHide, guiClosed};
    timerSupport = {timerRegister, timerUnregister};
    posixFdSupport = {fdRegister, fdModify, fdUnregister};
}

// --- the hosted plug-in ---

std::unique_ptr<HostedPlugin> HostedPlugin::load(const std::string& path, std::string& error)
{
    std::unique_ptr<HostedPlugin> hosted(new HostedPlugin());
    hosted->library_ = platform::DynamicLibrary::open(path, error);
    if (!hosted->library_)
        return nullptr;
    hosted->entry_ = static_cast<const clap_plugin_entry*>(hosted->library_->symbol("clap_entry"));
    if (!hosted->entry_) {
        error = path + " is not a CLAP plug-in (no clap_entry)";
        hosted->library_.reset();
        return nullptr;
    }
    if (!clap_version_is_compatible(hosted->entry_->clap_version)) {
        error = path + " speaks an incompatible CLAP version";
        hosted->entry_ = nullptr;
        return nullptr;
    }
    if (!hosted->entry_->init(path.c_str())) {
        error = path + ": the entry's init failed";
        hosted->entry_ = nullptr;
        return nullptr;
    }
    hosted->factory_ = static_cast<const clap_plugin_factory*>(hosted->entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!hosted->factory_ || hosted->factory_->get_plugin_count(hosted->factory_) == 0) {
        error = path + " offers no plug-in";
        return nullptr;
    }
    hosted->record_ = std::make_unique<HostRecord>();
    hosted->plugin_ = hosted->createAnother(error);
    if (!hosted->plugin_)
        return nullptr;
    hosted->others_.clear();
    return hosted;
}

const clap_plugin* HostedPlugin::createAnother(std::string& error)
{
    const clap_plugin_descriptor* descriptor = factory_->get_plugin_descriptor(factory_, 0);
    if (!descriptor || !descriptor->id) {
        error = "the factory has no descriptor for plug-in 0";
        return nullptr;
    }
    const clap_plugin* plugin = factory_->create_plugin(factory_, &record_->host, descriptor->id);
    if (!plugin || !plugin->init(plugin)) {
        if (plugin)
            plugin->destroy(plugin);
        error = std::string("cannot create ") + descriptor->id;
        return nullptr;
    }
    others_.push_back(plugin);
    return plugin;
}

HostedPlugin::~HostedPlugin()
{
    deactivate();
    for (const clap_plugin* plugin : others_)
        if (plugin != plugin_)
            plugin->destroy(plugin);
    if (plugin_)
        plugin_->destroy(plugin_);
    if (entry_)
        entry_->deinit();
}

bool HostedPlugin::activate(double sampleRate, uint32_t maxFrames)
{
    deactivate();
    if (!plugin_->activate(plugin_, sampleRate, 1, maxFrames))
        return false;
    active_ = true;
    record_->markAudioThread();
    processing_ = plugin_->start_processing(plugin_);
    return processing_;
}

void HostedPlugin::deactivate()
{
    if (!active_)
        return;
    if (processing_) {
        record_->markAudioThread();
        plugin_->stop_processing(plugin_);
    }
    processing_ = false;
    plugin_->deactivate(plugin_);
    active_ = false;
}

clap_process_status HostedPlugin::process(float* const* in, uint32_t inChannels, float* const* out,
                                          uint32_t outChannels, uint32_t frames, const InputEvents* events,
                                          OutputEvents* outEvents, const clap_event_transport* transport)
{
    static const InputEvents kNoEvents;
    OutputEvents discarded;
    ProcessCall call(in, inChannels, out, outChannels, frames, (events ? events : &kNoEvents)->list(),
                     (outEvents ? outEvents : &discarded)->list());
    call.process.steady_time = steadyTime_;
    call.process.transport = transport;
    steadyTime_ += frames;
    record_->markAudioThread();
    return plugin_->process(plugin_, &call.process);
}

std::vector<clap_param_info> HostedPlugin::paramInfos() const
{
    std::vector<clap_param_info> infos;
    auto* params = extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    if (!params)
        return infos;
    uint32_t count = params->count(plugin_);
    for (uint32_t i = 0; i < count; ++i) {
        clap_param_info info{};
        if (params->get_info(plugin_, i, &info))
            infos.push_back(info);
    }
    return infos;
}

std::optional<clap_param_info> HostedPlugin::findParam(std::string_view nameOrId) const
{
    return findParamIn(paramInfos(), nameOrId);
}

std::optional<clap_param_info> findParamIn(const std::vector<clap_param_info>& infos, std::string_view nameOrId)
{
    std::string wanted = lowered(nameOrId);
    for (const auto& info : infos)
        if (lowered(info.name) == wanted)
            return info;
    // Keys as the state text writes them, "mono_below" for "Mono Below".
    for (const auto& info : infos) {
        std::string key = lowered(info.name);
        std::replace(key.begin(), key.end(), ' ', '_');
        if (key == wanted)
            return info;
    }
    if (!nameOrId.empty() &&
        std::all_of(nameOrId.begin(), nameOrId.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // from_chars, not stoul: an id too long for 32 bits is simply no id, not an exception.
        clap_id id = CLAP_INVALID_ID;
        auto [end, problem] = std::from_chars(nameOrId.data(), nameOrId.data() + nameOrId.size(), id);
        if (problem != std::errc() || end != nameOrId.data() + nameOrId.size())
            return std::nullopt;
        for (const auto& info : infos)
            if (info.id == id)
                return info;
    }
    return std::nullopt;
}

std::optional<double> HostedPlugin::value(clap_id id) const
{
    auto* params = extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    double v = 0.0;
    if (!params || !params->get_value(plugin_, id, &v))
        return std::nullopt;
    return v;
}

std::string HostedPlugin::valueText(clap_id id, double v) const
{
    auto* params = extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    char buffer[256] = {};
    if (!params || !params->value_to_text(plugin_, id, v, buffer, sizeof buffer))
        return {};
    return buffer;
}

std::optional<double> HostedPlugin::textToValue(clap_id id, const std::string& text) const
{
    auto* params = extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    double v = 0.0;
    if (!params || !params->text_to_value(plugin_, id, text.c_str(), &v))
        return std::nullopt;
    return v;
}

std::optional<std::string> HostedPlugin::saveState() const
{
    auto* state = extension<clap_plugin_state>(CLAP_EXT_STATE);
    if (!state)
        return std::nullopt;
    std::string text;
    TextOutStream stream(text);
    if (!state->save(plugin_, stream.stream()))
        return std::nullopt;
    return text;
}

bool HostedPlugin::loadState(std::string_view text)
{
    auto* state = extension<clap_plugin_state>(CLAP_EXT_STATE);
    if (!state)
        return false;
    TextInStream stream(text);
    const bool loaded = state->load(plugin_, stream.stream());
    answerCallbacks();
    return loaded;
}

void HostedPlugin::answerCallbacks()
{
    const int requests = record_->callbackRequestCount.load();
    if (requests == callbacksAnswered_)
        return;
    callbacksAnswered_ = requests;
    if (plugin_->on_main_thread)
        plugin_->on_main_thread(plugin_);
}

} // namespace vel::hosting
