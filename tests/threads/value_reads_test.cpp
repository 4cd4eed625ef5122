// A host's main thread reading values and their texts and loading state through the CLAP
// extensions while its audio thread processes with automation: every value crosses between
// the two through the store's atomics, which ThreadSanitizer (the test command's build of this
// program) checks; in every build each read is a value of the parameter's range.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ivra/product.h"
#include "ivra/param_table.h"
#include "tests/support/wait_until.h"
#include "vel/clap/text_streams.h"
#include "vel/hosting/hosted_plugin.h"

namespace {

using vel::hosting::HostRecord;
using vel::hosting::InputEvents;

constexpr uint32_t kBlock = 64;
constexpr int kRounds = 2000;

TEST(ThreadStress, ValueReadsAndStateLoadsWhileAudioRuns)
{
    HostRecord host;
    const clap_plugin_factory& factory = hox::ivraFactory();
    const clap_plugin* clap = factory.create_plugin(&factory, &host.host, hox::kPluginId);
    ASSERT_NE(clap, nullptr);
    ASSERT_TRUE(clap->init(clap));
    auto* params = static_cast<const clap_plugin_params*>(clap->get_extension(clap, CLAP_EXT_PARAMS));
    auto* state = static_cast<const clap_plugin_state*>(clap->get_extension(clap, CLAP_EXT_STATE));
    ASSERT_TRUE(params && state);
    std::vector<clap_param_info> infos(params->count(clap));
    for (uint32_t i = 0; i < infos.size(); ++i)
        ASSERT_TRUE(params->get_info(clap, i, &infos[i]));
    // Two states that differ in every parameter the automation leaves alone, and in 0 dB Max,
    // which changes how Gain's value reads.
    const std::string states[] = {
        "vel-state 1\nwidth=30\nphase_left=1\nswap=1\nmono=2\nmono_below=300\ndc_filter=1\ngain_cap=1\n",
        "vel-state 1\nwidth=170\nphase_left=0\nswap=0\nmono=0\nmono_below=80\ndc_filter=0\ngain_cap=0\n",
    };

    ASSERT_TRUE(clap->activate(clap, 48000.0, kBlock, kBlock));
    ASSERT_TRUE(clap->start_processing(clap));
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    const vel::testing::Deadline deadline;
    std::thread audio([&] {
        std::vector<float> inL(kBlock, 0.25f), inR(kBlock, -0.5f), outL(kBlock), outR(kBlock);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        InputEvents events;
        vel::hosting::OutputEvents edits;
        for (int block = 0; !done.load(std::memory_order_acquire) && !deadline.passed(); ++block) {
            events.clear();
            events.addParamValue(block % kBlock, hox::kGain, -double(block % 50));
            events.addParamValue((block * 5) % kBlock, hox::kBalance, double(block % 200 - 100));
            events.addParamValue(kBlock / 2, hox::kMute, double(block % 2));
            vel::hosting::ProcessCall call(in, 2, out, 2, kBlock, events.list(), edits.list());
            clap->process(clap, &call.process);
            blocks.fetch_add(1, std::memory_order_release);
        }
    });

    // The reads begin once the audio thread runs, and go on alongside it.
    ASSERT_TRUE(vel::testing::waitUntil([&] { return blocks.load(std::memory_order_acquire) > 0; }));
    int reads = 0;
    for (int round = 0; round < kRounds && !deadline.passed(); ++round) {
        for (const clap_param_info& info : infos) {
            double value = 0.0;
            ASSERT_TRUE(params->get_value(clap, info.id, &value));
            EXPECT_TRUE(value >= info.min_value && value <= info.max_value) << info.name << ' ' << value;
            char text[64];
            ASSERT_TRUE(params->value_to_text(clap, info.id, value, text, sizeof text));
            EXPECT_NE(text[0], 0);
            ++reads;
        }
        if (round % 8 == 0) {
            const vel::TextInStream in(states[(round / 8) % 2]);
            EXPECT_TRUE(state->load(clap, in.stream()));
        }
    }
    done.store(true, std::memory_order_release);
    audio.join();
    EXPECT_EQ(reads, kRounds * static_cast<int>(infos.size()));

    host.markAudioThread(); // the audio thread is back on the main thread once joined
    clap->stop_processing(clap);
    clap->deactivate(clap);
    clap->destroy(clap);
}

} // namespace
