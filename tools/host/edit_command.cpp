// vel-host edit: the plug-in's editor in a window of the tool's own, as a DAW shows it. The main
// thread runs the window and the editor's 16 ms timer; a second thread plays the demo signal
// through the plug-in in real time, as an audio thread would, so meters move while editing.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "tools/host/commands.h"
#include "tools/host/demo_signal.h"
#include "tools/host/session.h"
#include "tools/host/state_file.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/hosting/vst3_plugin.h"
#ifdef VEL_HOST_LV2
#include "vel/hosting/lv2_ui.h"
#endif
#include "vel/platform/host_window.h"

namespace vel::host {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// With VEL_SHOT set the editor is open to be photographed: it stays open past --seconds until
// its capture is written, however slowly this machine draws, so that a busy machine gives the
// same picture later instead of none. Only an editor that draws nothing for minutes gives up.
class ShotWait {
public:
    static constexpr double kPatienceSeconds = 300.0;

    ShotWait()
    {
        if (const char* path = std::getenv("VEL_SHOT")) {
            path_ = path;
            std::error_code error;
            if (fs::exists(*path_, error))
                before_ = fs::last_write_time(*path_, error);
        }
    }
    // [main-thread] Asked between ticks; the editor writes its capture within a tick.
    bool pending() const
    {
        if (!path_ || done_)
            return false;
        std::error_code error;
        if (!fs::exists(*path_, error))
            return true;
        done_ = !before_ || fs::last_write_time(*path_, error) != *before_;
        return !done_;
    }

private:
    std::optional<fs::path> path_;
    std::optional<fs::file_time_type> before_;
    mutable bool done_ = false;
};

// The host's main loop: the window's events, then the editor's tick every 16 ms, until the
// window closes, the tick says the editor closed itself, Ctrl+C, or --seconds have passed and a
// capture asked for is written. Counts the ticks; returns why it gave up, or an empty text.
template <typename Tick>
std::string runEditorLoop(platform::HostWindow& window, const Options& options, uint64_t& ticks, Tick tick)
{
    const ShotWait shot;
    const auto start = Clock::now();
    auto next = start;
    while (window.pump() && !interrupted()) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (options.secondsGiven && elapsed >= options.seconds) {
            if (!shot.pending())
                break;
            if (elapsed >= options.seconds + ShotWait::kPatienceSeconds)
                return "the editor drew no frame to capture for VEL_SHOT in " +
                       std::to_string(static_cast<int>(ShotWait::kPatienceSeconds)) + " s";
        }
        if (!tick())
            break;
        ++ticks;
        next += std::chrono::milliseconds(16);
        std::this_thread::sleep_until(next);
    }
    return {};
}

const char* windowApi()
{
    return std::strcmp(platform::HostWindow::windowApi(), CLAP_WINDOW_API_WIN32) == 0 ? CLAP_WINDOW_API_WIN32
                                                                                      : CLAP_WINDOW_API_X11;
}

// The audio thread: blocks of the demo signal at the pace the sample rate sets.
class AudioThread {
public:
    AudioThread(PluginSession& plugin, double rate, uint32_t block)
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

    PluginSession& plugin_;
    double rate_;
    uint32_t block_;
    BlockBuffers buffers_;
    std::atomic<bool> running_{true};
    std::atomic<bool> failed_{false};
    std::atomic<uint64_t> blocks_{0};
    std::thread thread_;
};

// The host's side of an edit session: takes the editor's gestures as a DAW records automation.
class EditRecorder final : public hosting::HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override
    {
        *obj = vst3::FUnknown::iid.equals(iid) || vst3::IComponentHandler::iid.equals(iid) ? this : nullptr;
        return *obj ? vst3::kResultOk : vst3::kNoInterface;
    }
    vst3::tresult VST3_API beginEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult VST3_API performEdit(vst3::ParamID, vst3::ParamValue) override
    {
        ++edits;
        return vst3::kResultOk;
    }
    vst3::tresult VST3_API endEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult VST3_API restartComponent(vst3::int32) override { return vst3::kResultOk; }
    uint64_t edits = 0;
};

// The same for a VST3 plug-in (already active): its view attached to the window, its timers in
// the host's run loop (Linux) or in the thread's message loop (Windows, pumped with the window's).
int runVst3Edit(PluginSession& session, hosting::Vst3Plugin& plugin, const Options& options)
{
    std::string error;
    EditRecorder recorder;
    plugin.controller()->setComponentHandler(&recorder);
    vst3::IPlugView* view = plugin.controller()->createView(vst3::ViewType::kEditor);
    if (!view)
        return fail("the plug-in has no editor view");
    const bool win32 = std::strcmp(windowApi(), CLAP_WINDOW_API_WIN32) == 0;
    const char* type = win32 ? vst3::kPlatformTypeHWND : vst3::kPlatformTypeX11EmbedWindowID;
    hosting::HostRunLoop loop;
    hosting::HostPlugFrame frame(&loop);
    auto closeView = [&] {
        view->setFrame(nullptr);
        view->release();
        plugin.controller()->setComponentHandler(nullptr);
    };
    vst3::ViewRect size{};
    if (view->isPlatformTypeSupported(type) != vst3::kResultTrue || view->setFrame(&frame) != vst3::kResultOk ||
        view->getSize(&size) != vst3::kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0) {
        closeView();
        return fail(std::string("the plug-in's editor view does not embed in a \"") + type + "\" window");
    }
    catchInterrupt();
    int status = kExitOk;
    uint64_t ticks = 0;
    {
        AudioThread audio(session, options.rate, options.block);
        const std::string title = std::string("vel-host: ") + plugin.classInfo().name;
        std::unique_ptr<platform::HostWindow> window =
            platform::HostWindow::create(size.getWidth(), size.getHeight(), title.c_str());
        if (!window) {
            closeView();
            return fail("no window can be opened (is a display there?)");
        }
        // --reopen: the editor opens and closes in the window first, as a user does in a DAW.
        for (uint32_t i = 0; i < options.reopen; ++i) {
            if (view->attached(reinterpret_cast<void*>(window->handle()), type) != vst3::kResultOk) {
                closeView();
                return fail("the editor did not attach to the window at opening " + std::to_string(i + 1));
            }
            window->pump();
            loop.fireTimers();
            view->removed();
        }
        if (view->attached(reinterpret_cast<void*>(window->handle()), type) != vst3::kResultOk) {
            closeView();
            return fail("the editor did not attach to the window");
        }
        size_t resizesSeen = 0;
        std::string gaveUp = runEditorLoop(*window, options, ticks, [&] {
            for (; resizesSeen < frame.resizes().size(); ++resizesSeen)
                window->resize(frame.resizes()[resizesSeen].getWidth(), frame.resizes()[resizesSeen].getHeight());
            loop.fireTimers();
            return true;
        });
        if (!gaveUp.empty())
            status = fail(gaveUp);
        view->removed();
        if (!loop.timers().empty())
            status = fail("the editor left a timer registered after it was removed");
        if (audio.failed())
            status = fail("the plug-in reported an error while processing");
    }
    closeView();
    session.deactivate();
    if (status == kExitOk && !options.saveState.empty() && !saveStateFile(session, options.saveState, error))
        return fail(error);
    std::printf("edit: the editor ran for %llu ticks of 16 ms; the host received %llu edits\n",
                static_cast<unsigned long long>(ticks), static_cast<unsigned long long>(recorder.edits));
    if (!options.saveState.empty())
        std::printf("saved the plug-in's state to %s\n", options.saveState.c_str());
    return status;
}

#ifdef VEL_HOST_LV2
// The same for an LV2 plug-in (already active): its X11 UI embedded in the window with
// instance-access, driven by its idle interface each tick; what the UI writes reaches the
// control ports, and the host's control values reach the UI as port events.
int runLv2Edit(PluginSession& session, hosting::Lv2Plugin& plugin, const Options& options)
{
    std::string error;
    // The UI asks for its size through ui:resize; until it does, the window has this one.
    constexpr int kFirstWidth = 320, kFirstHeight = 200;
    catchInterrupt();
    int status = kExitOk;
    uint64_t ticks = 0, writes = 0;
    {
        AudioThread audio(session, options.rate, options.block);
        const std::string title = "vel-host: " + plugin.name();
        std::unique_ptr<platform::HostWindow> window =
            platform::HostWindow::create(kFirstWidth, kFirstHeight, title.c_str());
        if (!window)
            return fail("no window can be opened (is a display there?)");
        // --reopen: the UI opens and closes in the window first, as a user does in a DAW.
        for (uint32_t i = 0; i < options.reopen; ++i) {
            if (!hosting::Lv2Ui::open(plugin, window->handle(), error))
                return fail(error + " (at opening " + std::to_string(i + 1) + ")");
            window->pump();
        }
        std::unique_ptr<hosting::Lv2Ui> ui = hosting::Lv2Ui::open(plugin, window->handle(), error);
        if (!ui)
            return fail(error);
        size_t resizesSeen = 0;
        std::string gaveUp = runEditorLoop(*window, options, ticks, [&] {
            for (; resizesSeen < ui->resizeRequests().size(); ++resizesSeen)
                window->resize(ui->resizeRequests()[resizesSeen].first, ui->resizeRequests()[resizesSeen].second);
            return ui->idle(); // false: the UI closed itself
        });
        if (!gaveUp.empty())
            status = fail(gaveUp);
        writes = ui->writes();
        ui.reset();
        if (audio.failed())
            status = fail("the plug-in reported an error while processing");
    }
    session.deactivate();
    if (status == kExitOk && !options.saveState.empty() && !saveStateFile(session, options.saveState, error))
        return fail(error);
    std::printf("edit: the UI ran for %llu ticks of 16 ms; the host received %llu control writes\n",
                static_cast<unsigned long long>(ticks), static_cast<unsigned long long>(writes));
    if (!options.saveState.empty())
        std::printf("saved the plug-in's state to %s\n", options.saveState.c_str());
    return status;
}
#endif

} // namespace

int runEdit(const Options& options)
{
    std::string error;
    std::unique_ptr<PluginSession> session = preparePlugin(options.arguments[0], options, options.rate, error);
    if (!session)
        return fail(error);
    if (hosting::Vst3Plugin* vst3 = session->vst3Plugin())
        return runVst3Edit(*session, *vst3, options);
#ifdef VEL_HOST_LV2
    if (hosting::Lv2Plugin* lv2 = session->lv2Plugin())
        return runLv2Edit(*session, *lv2, options);
#endif
    hosting::HostedPlugin* hosted = session->clapPlugin();
    if (!hosted)
        return fail("the plug-in offers no editor this tool can open");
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
        AudioThread audio(*session, options.rate, options.block);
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

        size_t resizesSeen = 0;
        std::string gaveUp = runEditorLoop(*window, options, ticks, [&] {
            // The plug-in asked for a new size and was told yes: the window follows.
            for (; resizesSeen < record.resizeRequests.size(); ++resizesSeen) {
                auto [w, h] = record.resizeRequests[resizesSeen];
                window->resize(static_cast<int>(w), static_cast<int>(h));
            }
            // The host's timer: every registered timer once a tick; then the callback the
            // plug-in asked for, if it did.
            if (const auto* timers = hosted->extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT)) {
                std::vector<hosting::HostRecord::Timer> due = record.timers;
                for (const auto& timer : due)
                    timers->on_timer(plugin, timer.id);
            }
            hosted->answerCallbacks();
            return true;
        });
        if (!gaveUp.empty())
            status = fail(gaveUp);
        gui->hide(plugin);
        gui->destroy(plugin);
        if (!record.timers.empty())
            status = fail("the editor left a timer registered after it was destroyed");
        if (audio.failed())
            status = fail("the plug-in reported an error while processing");
    }
    hosted->deactivate();
    if (status == kExitOk && !options.saveState.empty() && !saveStateFile(*session, options.saveState, error))
        return fail(error);
    std::printf("edit: the editor ran for %llu ticks of 16 ms\n", static_cast<unsigned long long>(ticks));
    if (!options.saveState.empty())
        std::printf("saved the plug-in's state to %s\n", options.saveState.c_str());
    return status;
}

} // namespace vel::host
