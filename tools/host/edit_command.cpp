// vel-host edit: the plug-in's editor in a window of the tool's own, as a DAW shows it. The main
// thread runs the window and the editor's 16 ms timer; a second thread plays the demo signal
// through the plug-in in real time, as an audio thread would, so meters move while editing.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "tools/host/commands.h"
#include "tools/host/demo_signal.h"
#include "tools/host/session.h"
#include "tools/host/state_file.h"
#include "vel/platform/host_window.h"

namespace vel::host {
namespace {

using Clock = std::chrono::steady_clock;

int fail(const std::string& error)
{
    std::fprintf(stderr, "vel-host: %s\n", error.c_str());
    return kExitFailed;
}

const char* windowApi()
{
    return std::strcmp(platform::HostWindow::windowApi(), CLAP_WINDOW_API_WIN32) == 0 ? CLAP_WINDOW_API_WIN32
                                                                                      : CLAP_WINDOW_API_X11;
}

// The audio thread: blocks of the demo signal at the pace the sample rate sets.
class AudioThread {
public:
    AudioThread(hosting::HostedPlugin& plugin, double rate, uint32_t block)
        : plugin_(plugin), rate_(rate), block_(block), buffers_(2, block)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~AudioThread()
    {
        running_ = false;
        thread_.join();
    }
    uint64_t blocks() const { return blocks_; }
    bool failed() const { return failed_; }

private:
    void run()
    {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(block_ / rate_));
        auto next = Clock::now();
        uint64_t position = 0;
        std::string error;
        while (running_) {
            demoSignal(rate_, position, block_, buffers_.input(0), buffers_.input(1));
            if (!processBlock(plugin_, buffers_, block_, error)) {
                failed_ = true;
                return;
            }
            position += block_;
            ++blocks_;
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    hosting::HostedPlugin& plugin_;
    double rate_;
    uint32_t block_;
    BlockBuffers buffers_;
    std::atomic<bool> running_{true};
    std::atomic<bool> failed_{false};
    std::atomic<uint64_t> blocks_{0};
    std::thread thread_;
};

} // namespace

int runEdit(const Options& options)
{
    std::string error;
    std::unique_ptr<hosting::HostedPlugin> hosted = preparePlugin(options.arguments[0], options, options.rate, error);
    if (!hosted)
        return fail(error);
    hosting::HostRecord& record = hosted->hostRecord();
    record.offerGui = true;
    const clap_plugin* plugin = hosted->plugin();
    const auto* gui = hosted->extension<clap_plugin_gui>(CLAP_EXT_GUI);
    if (!gui)
        return fail("the plug-in has no editor (no \"clap.gui\")");
    const char* api = windowApi();
    if (!gui->is_api_supported(plugin, api, false))
        return fail(std::string("the plug-in's editor does not embed in a \"") + api + "\" window");
    if (!hosted->activate(options.rate, options.block))
        return fail("the plug-in did not activate at " + std::to_string(options.rate) + " Hz");

    catchInterrupt();
    int status = kExitOk;
    uint64_t ticks = 0;
    {
        AudioThread audio(*hosted, options.rate, options.block);
        if (!gui->create(plugin, api, false))
            return fail("the plug-in could not create its editor");
        uint32_t width = 0, height = 0;
        if (!gui->get_size(plugin, &width, &height) || width == 0 || height == 0) {
            gui->destroy(plugin);
            return fail("the editor reports no size");
        }
        std::string title = std::string("vel-host: ") + (plugin->desc && plugin->desc->name ? plugin->desc->name : "");
        std::unique_ptr<platform::HostWindow> window =
            platform::HostWindow::create(static_cast<int>(width), static_cast<int>(height), title.c_str());
        if (!window) {
            gui->destroy(plugin);
            return fail("no window can be opened (is a display there?)");
        }
        clap_window parent{};
        parent.api = api;
        if (std::strcmp(api, CLAP_WINDOW_API_WIN32) == 0)
            parent.win32 = reinterpret_cast<void*>(window->handle());
        else
            parent.x11 = static_cast<clap_xwnd>(window->handle());
        if (!gui->set_parent(plugin, &parent)) {
            gui->destroy(plugin);
            return fail("the editor did not attach to the window");
        }
        gui->show(plugin);

        // The host's timer: every registered timer once per period of 16 ms.
        const auto tick = std::chrono::milliseconds(16);
        const auto start = Clock::now();
        auto next = start;
        size_t resizesSeen = 0;
        while (window->pump() && !interrupted()) {
            if (options.secondsGiven &&
                std::chrono::duration<double>(Clock::now() - start).count() >= options.seconds)
                break;
            // The plug-in asked for a new size and was told yes: the window follows.
            for (; resizesSeen < record.resizeRequests.size(); ++resizesSeen) {
                auto [w, h] = record.resizeRequests[resizesSeen];
                window->resize(static_cast<int>(w), static_cast<int>(h));
            }
            if (const auto* timers = hosted->extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT)) {
                std::vector<hosting::HostRecord::Timer> due = record.timers;
                for (const auto& timer : due)
                    timers->on_timer(plugin, timer.id);
            }
            ++ticks;
            next += tick;
            std::this_thread::sleep_until(next);
        }
        gui->hide(plugin);
        gui->destroy(plugin);
        if (!record.timers.empty())
            status = fail("the editor left a timer registered after it was destroyed");
        if (audio.failed())
            status = fail("the plug-in reported an error while processing");
    }
    hosted->deactivate();
    if (status == kExitOk && !options.saveState.empty() && !saveStateFile(*hosted, options.saveState, error))
        return fail(error);
    std::printf("edit: the editor ran for %llu ticks of 16 ms\n", static_cast<unsigned long long>(ticks));
    if (!options.saveState.empty())
        std::printf("saved the plug-in's state to %s\n", options.saveState.c_str());
    return status;
}

} // namespace vel::host
