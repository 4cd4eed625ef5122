// The two threads of a host at once: the audio thread processes with automation while the
// main thread edits, steps through history, switches A/B, saves and loads state and presets
// and reads the meters. Built with ThreadSanitizer by the test command, so that a data race
// anywhere on these paths fails it; in every build the host hears whole gestures, and the
// editor's last value last (a history step or a load that replaced queued edits queues its own).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ivra/product.h"
#include "ivra/param_table.h"
#include "ivra/utility.h"
#include "tests/support/wait_until.h"
#include "vel/hosting/hosted_plugin.h"

namespace {

using vel::hosting::HostRecord;
using vel::hosting::InputEvents;

constexpr uint32_t kBlock = 64;
constexpr int kGestures = 3000;

// What the host receives from the plug-in's output queue, counted as it arrives. How many edits
// reach it depends on how the two threads interleave (a history step replaces the edits still
// queued), so only the shape of what arrives is checked, never its number.
struct Received {
    struct Count {
        Received& self;
        bool operator()(const clap_event_header& event) const
        {
            if (event.type == CLAP_EVENT_PARAM_VALUE) {
                auto* value = reinterpret_cast<const clap_event_param_value*>(&event);
                if (value->param_id == hox::kWidth)
                    self.widths.push_back(value->value);
                self.outsideGestures += self.open == 0;
            } else if (event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) {
                ++self.begins;
                ++self.open;
            } else if (event.type == CLAP_EVENT_PARAM_GESTURE_END) {
                ++self.ends;
                --self.open;
            }
            return true;
        }
    };
    std::vector<double> widths; // touched by the audio thread only until it is joined
    int begins = 0, ends = 0, open = 0, outsideGestures = 0;
    vel::OutputList<Count> list{Count{*this}};
};

TEST(ThreadStress, EditsHistoryStateAndPresetsWhileAudioRuns)
{
    const char* root = std::getenv("VEL_TEST_TMP");
    std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") / "thread_stress";
    std::filesystem::remove_all(folder);
    ::setenv("VEL_PRESETS", folder.c_str(), 1);

    HostRecord host;
    const clap_plugin_factory& factory = hox::ivraFactory();
    const clap_plugin* clap = factory.create_plugin(&factory, &host.host, hox::kPluginId);
    ASSERT_NE(clap, nullptr);
    auto* plugin = static_cast<hox::Utility*>(vel::Plugin::from(clap));
    ASSERT_TRUE(clap->init(clap));
    ASSERT_TRUE(clap->activate(clap, 48000.0, kBlock, kBlock));
    ASSERT_TRUE(clap->start_processing(clap));

    Received received;
    std::atomic<bool> editorDone{false};

    // How fast either thread runs is the scheduler's business; only a hang ends the loops early.
    const vel::testing::Deadline deadline;
    std::thread audio([&] {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        InputEvents events;
        for (int block = 0;; ++block) {
            for (uint32_t i = 0; i < kBlock; ++i) {
                inL[i] = 0.5f * static_cast<float>((block + i) % 7) - 1.0f;
                inR[i] = 0.25f;
            }
            events.clear();
            events.addParamValue(block % kBlock, hox::kGain, -double(block % 40));
            events.addParamValue((block * 7) % kBlock, hox::kBalance, double(block % 200 - 100));
            events.addParamValue(kBlock - 1, hox::kGainCap, double(block % 3 == 0));
            vel::hosting::ProcessCall call(in, 2, out, 2, kBlock, events.list(), received.list.list());
            clap->process(clap, &call.process);
            // Until the editor is done and everything it queued has been taken.
            if (editorDone.load(std::memory_order_acquire) && plugin->session().editQueue().empty())
                break;
            if (deadline.passed())
                break; // never hang the test run: the counts below then fail
        }
    });

    for (int i = 0; i < kGestures; ++i) {
        // The queue holds 511 events: stay well inside it, so that none may be dropped. A round
        // queues at most six (a gesture, and one a history step or a load queues for Width).
        while (i % 50 == 0 && !plugin->session().editQueue().empty() && !deadline.passed())
            std::this_thread::yield();
        double width = double(i % 200);
        plugin->session().beginEdit(hox::kWidth);
        plugin->session().performEdit(hox::kWidth, width);
        plugin->session().endEdit(hox::kWidth);

        switch (i % 10) {
        case 0:
            plugin->session().undo();
            break;
        case 1:
            plugin->session().redo();
            break;
        case 2:
            plugin->session().switchAB();
            break;
        case 3: {
            std::string state = plugin->session().saveState();
            EXPECT_TRUE(plugin->session().loadState(state));
            break;
        }
        case 4:
            (void)hox::PeakCells::take(plugin->peaks().outPeakL);
            break;
        case 5:
            if (i % 50 == 5) {
                EXPECT_TRUE(plugin->session().savePreset("Stress"));
            }
            break;
        case 6:
            if (i % 50 == 6)
                plugin->session().loadPreset("Stress");
            break;
        case 7:
            plugin->session().copyToOther();
            break;
        default:
            (void)hox::PeakCells::take(plugin->peaks().inPeakR);
            (void)plugin->session().valueText(plugin->params().defs()[hox::kGain], plugin->params().value(hox::kGain));
            break;
        }
    }
    editorDone.store(true, std::memory_order_release);
    audio.join();

    EXPECT_TRUE(plugin->session().editQueue().empty());
    EXPECT_EQ(received.begins, received.ends) << "every gesture the host saw begin has ended";
    EXPECT_EQ(received.open, 0);
    EXPECT_EQ(received.outsideGestures, 0);
    ASSERT_FALSE(received.widths.empty());
    EXPECT_EQ(received.widths.back(), plugin->params().value(hox::kWidth)) << "the host hears the last value last";

    host.markAudioThread(); // the audio thread is back on the main thread once joined
    clap->stop_processing(clap);
    clap->deactivate(clap);
    clap->destroy(clap);
}

} // namespace
