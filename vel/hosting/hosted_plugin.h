#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/clap/event_lists.h"
#include "vel/platform/dynamic_library.h"

namespace vel::hosting {

// Input events for one process call, kept in time order.
// [audio-thread] every operation: the thread that calls process fills it (a test host's; it allocates).
class InputEvents {
public:
    InputEvents() = default;
    // A copy holds the same events behind a list of its own.
    InputEvents(const InputEvents& other) : events_(other.events_) {}
    InputEvents& operator=(const InputEvents& other)
    {
        events_ = other.events_;
        return *this;
    }
    void addParamValue(uint32_t time, clap_id id, double value);
    void addParamGesture(uint32_t time, clap_id id, bool begin);
    void addRaw(const clap_event_header& header); // any event, copied by its size
    void clear() { events_.clear(); }
    const clap_input_events* list() const { return list_.list(); }
    uint32_t size() const { return static_cast<uint32_t>(events_.size()); }
    const clap_event_header* at(uint32_t index) const
    {
        return reinterpret_cast<const clap_event_header*>(events_[index].data());
    }

private:
    std::vector<std::vector<uint8_t>> events_;
    InputList<InputEvents> list_{*this};
};

// Collects what the plug-in pushes to the host during process or flush.
class OutputEvents {
public:
    struct Event {
        uint16_t type = 0;
        clap_id paramId = CLAP_INVALID_ID;
        double value = 0.0;
    };
    std::vector<Event> events;
    const clap_output_events* list() const { return list_.list(); }

private:
    struct Record {
        OutputEvents& self;
        bool operator()(const clap_event_header& header) const;
    };
    OutputList<Record> list_{Record{*this}};
};

// One process call over one audio port each way, as a host lays it out. The record points into
// itself, so it is built in place and never copied.
struct ProcessCall {
    ProcessCall(float* const* in, uint32_t inChannels, float* const* out, uint32_t outChannels, uint32_t frames,
                const clap_input_events* events, const clap_output_events* outEvents);
    ProcessCall(const ProcessCall&) = delete;
    ProcessCall& operator=(const ProcessCall&) = delete;

    clap_audio_buffer input;
    clap_audio_buffer output;
    clap_process process;
};

// The host side as a plug-in sees it: a clap_host with the params and latency extensions,
// counting the notices it receives, and with "clap.thread-check" and "clap.log".
struct HostRecord {
    HostRecord();
    clap_host host;
    clap_host_thread_check threadCheck;
    clap_host_log log;
    clap_host_params params;
    clap_host_latency latency;
    clap_host_state state;
    clap_host_tail tail;
    clap_host_gui gui;
    clap_host_timer_support timerSupport;
    clap_host_posix_fd_support posixFdSupport;
    bool offerParams = true;
    bool offerGui = false;     // only a host that shows editors offers gui and timer support
    bool offerTimers = true;   // with offerGui: timer support
    bool timersWork = true;    // register_timer's answer
    bool offerPosixFd = false; // with offerGui: "clap.posix-fd-support"
    bool offerLatency = true;
    bool offerThreadCheck = true;
    // The thread that made the record is the main thread. The audio thread is the main thread
    // until another thread asks, and from then on the thread asking (a test host runs audio on at
    // most one thread of its own).
    std::thread::id mainThread;
    std::atomic<std::thread::id> audioThread;
    std::atomic<int> misbehaviourReports{0}; // the plug-in's CLAP_LOG_HOST_MISBEHAVING messages
    // [thread-safe] The host's own audio calls (HostedPlugin's): the calling thread is the audio
    // thread from now on.
    void markAudioThread() { audioThread.store(std::this_thread::get_id()); }
    int requestFlushCount = 0;
    int rescanCount = 0;
    uint32_t lastRescanFlags = 0;
    int restartCount = 0;
    int latencyChangedCount = 0;
    int markDirtyCount = 0;
    std::atomic<int> tailChangedCount{0}; // told on the audio thread
    std::atomic<int> callbackRequestCount{0}; // request_callback may come from any thread

    // What the editor asked of the gui and timer extensions.
    struct Timer {
        clap_id id;
        uint32_t periodMs;
    };
    std::vector<Timer> timers; // registered and not yet unregistered
    std::vector<int> fds;      // registered and not yet unregistered
    clap_id nextTimerId = 1;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests; // asked for, oldest first
    bool acceptResize = true;                                  // request_resize's answer

    // What a test host does besides counting, for hosts that answer notices in their own way;
    // called on the thread of the notice, after the count.
    std::function<void(uint32_t flags)> onRescan;
    std::function<void()> onRequestFlush;
};

// A parameter by its name (any case), that name with underscores for spaces, or its id. [main-thread]
std::optional<clap_param_info> findParamIn(const std::vector<clap_param_info>& infos, std::string_view nameOrId);

// One plug-in loaded from its file and created through clap_entry, as a host does it.
class HostedPlugin {
public:
    // Loads the library, checks and inits its entry and creates plug-in 0 of its factory.
    // Null with a one-line reason in error on any failure.
    static std::unique_ptr<HostedPlugin> load(const std::string& path, std::string& error);
    ~HostedPlugin();

    const clap_plugin_entry* entry() const { return entry_; }
    const clap_plugin_factory* factory() const { return factory_; }
    const clap_plugin* plugin() const { return plugin_; }
    HostRecord& hostRecord() { return *record_; }

    // A second, independent instance from the same factory.
    const clap_plugin* createAnother(std::string& error);

    template <typename T> const T* extension(const char* id) const
    {
        return static_cast<const T*>(plugin_->get_extension(plugin_, id));
    }

    bool activate(double sampleRate, uint32_t maxFrames);
    void deactivate();

    // One process call over non-interleaved float channels (in may equal out for in-place).
    clap_process_status process(float* const* in, uint32_t inChannels, float* const* out, uint32_t outChannels,
                                uint32_t frames, const InputEvents* events = nullptr, OutputEvents* outEvents = nullptr,
                                const clap_event_transport* transport = nullptr);

    // Parameters through "clap.params".
    std::vector<clap_param_info> paramInfos() const;
    std::optional<clap_param_info> findParam(std::string_view nameOrId) const; // by name, key-insensitive, or id
    std::optional<double> value(clap_id id) const;
    std::string valueText(clap_id id, double value) const;
    std::optional<double> textToValue(clap_id id, const std::string& text) const;

    // State through "clap.state" as one byte string; none when the plug-in refuses. A load
    // answers the callback it asks for, as a host does soon after.
    std::optional<std::string> saveState() const;
    bool loadState(std::string_view text);

    // [main-thread] What a host does soon after the plug-in asked for a callback: on_main_thread,
    // once however often it was asked since the last one.
    void answerCallbacks();

private:
    HostedPlugin() = default;
    std::unique_ptr<platform::DynamicLibrary> library_;
    const clap_plugin_entry* entry_ = nullptr;
    const clap_plugin_factory* factory_ = nullptr;
    std::unique_ptr<HostRecord> record_;
    int callbacksAnswered_ = 0;
    const clap_plugin* plugin_ = nullptr;
    std::vector<const clap_plugin*> others_;
    bool active_ = false;
    bool processing_ = false;
    int64_t steadyTime_ = 0;
};

} // namespace vel::hosting
