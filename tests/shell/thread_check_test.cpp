// Where the host offers "clap.thread-check", each CLAP entry point is checked against its tag:
// a call from the wrong thread, or against the active state its tag names, is reported as the
// host's misbehaviour and refused with the entry point's failure value; a host without the
// check, and a host that keeps to the rules, hear nothing.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/plugin_fixture.h"
#include "tests/support/state_plugin.h"
#include "vel/shell/thread_check.h"

namespace {

using vel::hosting::HostRecord;
using vel::testing::StatePlugin;

// What the plug-in wrote to the host's log as host misbehaviour.
struct LogCapture {
    std::mutex lock;
    std::vector<std::string> messages;
};
LogCapture capture;

void CLAP_ABI captureLog(const clap_host*, clap_log_severity severity, const char* message)
{
    if (severity != CLAP_LOG_HOST_MISBEHAVING)
        return;
    std::lock_guard<std::mutex> hold(capture.lock);
    capture.messages.push_back(message);
}

bool logged(const std::string& part)
{
    std::lock_guard<std::mutex> hold(capture.lock);
    for (const std::string& m : capture.messages)
        if (m.find(part) != std::string::npos)
            return true;
    return false;
}

class ThreadCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!vel::kThreadChecks)
            GTEST_SKIP() << "a build without VEL_THREAD_CHECK";
        host.log = {captureLog};
    }
    // The plug-in as a host makes it: created, then init on the main thread.
    void make()
    {
        plugin = std::make_unique<StatePlugin>(&host.host);
        clap = plugin->clap();
        ASSERT_TRUE(clap->init(clap));
        params = static_cast<const clap_plugin_params*>(clap->get_extension(clap, CLAP_EXT_PARAMS));
        ASSERT_NE(params, nullptr);
    }
    // Runs call on a thread of its own, which the host takes for its audio thread.
    template <typename F> void onAnotherThread(F call) { std::thread(call).join(); }

    HostRecord host;
    std::unique_ptr<StatePlugin> plugin;
    const clap_plugin* clap = nullptr;
    const clap_plugin_params* params = nullptr;
};

TEST_F(ThreadCheck, AMainThreadCallFromTheAudioThreadIsReportedAndRefused)
{
    make();
    const uint32_t count = params->count(clap);
    ASSERT_GT(count, 0u);
    uint32_t counted = 1;
    bool saved = true;
    auto* state = static_cast<const clap_plugin_state*>(clap->get_extension(clap, CLAP_EXT_STATE));
    onAnotherThread([&] {
        counted = params->count(clap);
        saved = state->save(clap, nullptr);
    });
    EXPECT_EQ(counted, 0u);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(logged("paramsCount was called against its rule [main-thread]")) << "named in CLAP's words";
    EXPECT_TRUE(logged("stateSave"));
    // The same call from the main thread is answered as always.
    EXPECT_EQ(params->count(clap), count);
}

TEST_F(ThreadCheck, AudioCallsAreRefusedFromTheMainThreadWhileAnotherThreadIsTheAudioThread)
{
    make();
    ASSERT_TRUE(clap->activate(clap, 48000.0, 1, 256));
    float left[64] = {}, right[64] = {};
    float* channels[2] = {left, right};
    vel::hosting::InputEvents events;
    vel::hosting::ProcessCall call(channels, 2, channels, 2, 64, events.list(), nullptr);
    clap_process_status there = CLAP_PROCESS_ERROR;
    onAnotherThread([&] { there = clap->process(clap, &call.process); });
    EXPECT_EQ(there, CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(clap->process(clap, &call.process), CLAP_PROCESS_ERROR);
    EXPECT_TRUE(logged("pluginProcess was called against its rule [audio-thread & active]"));
    host.markAudioThread();
    EXPECT_EQ(clap->process(clap, &call.process), CLAP_PROCESS_CONTINUE) << "once the host says so";
    clap->deactivate(clap);
}

TEST_F(ThreadCheck, CallsAgainstTheActiveStateAreRefused)
{
    make();
    float left[16] = {}, right[16] = {};
    float* channels[2] = {left, right};
    vel::hosting::InputEvents events;
    vel::hosting::ProcessCall call(channels, 2, channels, 2, 16, events.list(), nullptr);
    EXPECT_FALSE(clap->start_processing(clap)) << "not active";
    ASSERT_TRUE(clap->activate(clap, 48000.0, 1, 256));
    EXPECT_FALSE(clap->activate(clap, 44100.0, 1, 256)) << "already active";
    EXPECT_EQ(plugin->sampleRate(), 48000.0);
    EXPECT_TRUE(clap->start_processing(clap));
    EXPECT_EQ(clap->process(clap, &call.process), CLAP_PROCESS_CONTINUE);
    clap->deactivate(clap);
    EXPECT_TRUE(logged("pluginActivate was called against its rule [main-thread & !active]"));
}

TEST_F(ThreadCheck, AHostWithoutTheCheckIsNotChecked)
{
    host.offerThreadCheck = false;
    make();
    uint32_t counted = 0;
    onAnotherThread([&] { counted = params->count(clap); });
    EXPECT_EQ(counted, plugin->params().count());
}

// The built plug-in through the shared host, its audio on a thread of its own as vel-host runs it.
TEST_F(ThreadCheck, AHostThatKeepsTheRulesHearsNothing)
{
    std::string error;
    auto hosted = vel::hosting::HostedPlugin::load(vel::testing::pluginPath(), error);
    ASSERT_TRUE(hosted) << error;
    HostRecord& record = hosted->hostRecord();
    ASSERT_TRUE(hosted->activate(48000.0, 256));
    std::vector<float> left(256, 0.5f), right(256, -0.5f);
    float* channels[2] = {left.data(), right.data()};
    clap_process_status status = CLAP_PROCESS_ERROR;
    onAnotherThread([&] {
        for (int block = 0; block < 4; ++block)
            status = hosted->process(channels, 2, channels, 2, 256);
    });
    EXPECT_EQ(status, CLAP_PROCESS_CONTINUE);
    EXPECT_TRUE(hosted->saveState().has_value());
    EXPECT_FALSE(hosted->paramInfos().empty());
    hosted->deactivate();
    EXPECT_EQ(record.misbehaviourReports.load(), 0);
}

} // namespace
