// Nothing a host calls lets an exception unwind into it: each escaped exception becomes the
// callback's failure value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "tests/support/state_plugin.h"
#include "vel/clap/guard.h"
#include "vel/clap/host_face.h"

namespace {

int calls = 0;
int twice(int x) { return 2 * x; }
int throwsBadAlloc(int) { throw std::bad_alloc(); }
int throwsAnything(int) { throw 42; }
void countsThenThrows(int)
{
    ++calls;
    throw std::runtime_error("escaped");
}

TEST(CallbackGuard, PassesResultsAndTurnsExceptionsIntoFailure)
{
    constexpr auto doubled = vel::guard<twice, -1>;
    constexpr auto outOfMemory = vel::guard<throwsBadAlloc, -1>;
    constexpr auto anything = vel::guard<throwsAnything, -7>;
    constexpr auto dropped = vel::guard<countsThenThrows>;
    static_assert(noexcept(doubled(1))&& noexcept(dropped(1)));
    EXPECT_EQ(doubled(21), 42);
    EXPECT_EQ(outOfMemory(1), -1);
    EXPECT_EQ(anything(1), -7);
    dropped(1);
    EXPECT_EQ(calls, 1);
}

// Every virtual operation that a callback reaches throws.
class ThrowingPlugin : public vel::testing::StatePlugin {
public:
    void prepareAudio(double) override { throw std::runtime_error("prepare"); }
    void resetAudio() override { throw std::runtime_error("reset"); }
    void process(const vel::Stretch&) override { throw std::runtime_error("process"); }
    bool hasSidechain() const override { throw std::runtime_error("sidechain"); }
    void saveExtras(std::vector<vel::StateExtra>&) override { throw std::bad_alloc(); }
    void loadExtras(const std::vector<vel::StateExtra>&) override { throw std::bad_alloc(); }
    vel::ParamDef displayDef(const vel::ParamDef&) const override { throw std::bad_alloc(); }
};

TEST(CallbackGuard, ThrowingEffectGivesFailureValues)
{
    ThrowingPlugin plugin;
    const clap_plugin* clap = plugin.clap();
    EXPECT_FALSE(clap->activate(clap, 48000.0, 1, 256));
    clap->reset(clap); // dropped, not unwound

    float inL[16] = {}, inR[16] = {}, outL[16] = {}, outR[16] = {};
    float* ins[] = {inL, inR};
    float* outs[] = {outL, outR};
    clap_audio_buffer in{ins, nullptr, 2, 0, 0};
    clap_audio_buffer out{outs, nullptr, 2, 0, 0};
    clap_process call{};
    call.frames_count = 16;
    call.audio_inputs = &in;
    call.audio_inputs_count = 1;
    call.audio_outputs = &out;
    call.audio_outputs_count = 1;
    EXPECT_EQ(clap->process(clap, &call), CLAP_PROCESS_ERROR);

    auto* ports = static_cast<const clap_plugin_audio_ports*>(clap->get_extension(clap, CLAP_EXT_AUDIO_PORTS));
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(ports->count(clap, true), 0u);
    clap_audio_port_info info;
    EXPECT_FALSE(ports->get(clap, 0, true, &info));

    auto* params = static_cast<const clap_plugin_params*>(clap->get_extension(clap, CLAP_EXT_PARAMS));
    ASSERT_NE(params, nullptr);
    char text[64];
    EXPECT_FALSE(params->value_to_text(clap, 0, 0.0, text, sizeof text));
    double value = 0.0;
    EXPECT_FALSE(params->text_to_value(clap, 0, "1", &value));

    auto* state = static_cast<const clap_plugin_state*>(clap->get_extension(clap, CLAP_EXT_STATE));
    ASSERT_NE(state, nullptr);
    std::string written;
    clap_ostream sink{&written, [](const clap_ostream* s, const void* data, uint64_t size) -> int64_t {
                          static_cast<std::string*>(s->ctx)->append(static_cast<const char*>(data), size);
                          return static_cast<int64_t>(size);
                      }};
    EXPECT_FALSE(state->save(clap, &sink));
    EXPECT_TRUE(written.empty());
    struct Source {
        std::string text = "vel-state 1\ngain=-6\n";
        size_t pos = 0;
    } source;
    clap_istream reader{&source, [](const clap_istream* s, void* buffer, uint64_t size) -> int64_t {
                            auto* src = static_cast<Source*>(s->ctx);
                            size_t n = std::min<size_t>(size, src->text.size() - src->pos);
                            std::memcpy(buffer, src->text.data() + src->pos, n);
                            src->pos += n;
                            return static_cast<int64_t>(n);
                        }};
    EXPECT_FALSE(state->load(clap, &reader));
}

// The host a wrapper shows its plug-in: every call lands in the owner, and one that throws there
// gives the plug-in its failure value (false; nothing for a void call) instead of unwinding.
class ThrowingHostOwner {
    friend struct vel::HostFace<ThrowingHostOwner>;
    [[noreturn]] static void fail() { throw std::runtime_error("host"); }
    void hostRequestRestart() { fail(); }
    void hostRequestProcess() { fail(); }
    void hostRequestCallback() { fail(); }
    void hostParamsRescan(clap_param_rescan_flags) { fail(); }
    void hostParamsClear(clap_id, clap_param_clear_flags) { fail(); }
    void hostParamsRequestFlush() { fail(); }
    void hostLatencyChanged() { fail(); }
    void hostTailChanged() { fail(); }
    void hostStateMarkDirty() { fail(); }
    void hostGuiResizeHintsChanged() { fail(); }
    bool hostGuiRequestResize(uint32_t, uint32_t) { fail(); }
    bool hostGuiRequestShow() { fail(); }
    bool hostGuiRequestHide() { fail(); }
    void hostGuiClosed(bool) { fail(); }
    bool hostRegisterTimer(uint32_t, clap_id*) { fail(); }
    bool hostUnregisterTimer(clap_id) { fail(); }
};

TEST(CallbackGuard, ThrowingWrapperGivesPluginFailureValues)
{
    ThrowingHostOwner owner;
    vel::HostTables tables;
    vel::fillHostTables(tables, &owner, "test wrapper");
    const clap_host* host = &tables.host;
    EXPECT_EQ(host->host_data, &owner);
    EXPECT_STREQ(host->name, "test wrapper");
    EXPECT_EQ(host->get_extension(host, CLAP_EXT_GUI), &tables.gui);
    EXPECT_EQ(host->get_extension(host, "clap.unknown"), nullptr);

    host->request_restart(host);
    host->request_process(host);
    host->request_callback(host);
    tables.params.rescan(host, CLAP_PARAM_RESCAN_ALL);
    tables.params.clear(host, 0, CLAP_PARAM_CLEAR_ALL);
    tables.params.request_flush(host);
    tables.latency.changed(host);
    tables.tail.changed(host);
    tables.state.mark_dirty(host);
    tables.gui.resize_hints_changed(host);
    tables.gui.closed(host, true);
    EXPECT_FALSE(tables.gui.request_resize(host, 100, 100));
    EXPECT_FALSE(tables.gui.request_show(host));
    EXPECT_FALSE(tables.gui.request_hide(host));
    clap_id timer = CLAP_INVALID_ID;
    EXPECT_FALSE(tables.timers.register_timer(host, 10, &timer));
    EXPECT_FALSE(tables.timers.unregister_timer(host, 0));
}

// A wrapper names only the calls it answers; the rest do nothing and say no.
class AnsweringHostOwner : private vel::HostCallDefaults {
public:
    int callbacks = 0;

private:
    friend struct vel::HostFace<AnsweringHostOwner>;
    void hostRequestCallback() { ++callbacks; }
    bool hostRegisterTimer(uint32_t, clap_id* timerId) { return *timerId = 7, true; }
};

TEST(CallbackGuard, WrapperAnswersItsOwnCallsAndDefaultsTheRest)
{
    AnsweringHostOwner owner;
    vel::HostTables tables;
    vel::fillHostTables(tables, &owner, "test wrapper");
    const clap_host* host = &tables.host;
    host->request_callback(host);
    host->request_restart(host);
    EXPECT_EQ(owner.callbacks, 1);
    clap_id timer = CLAP_INVALID_ID;
    EXPECT_TRUE(tables.timers.register_timer(host, 10, &timer));
    EXPECT_EQ(timer, 7u);
    EXPECT_FALSE(tables.timers.unregister_timer(host, timer));
    EXPECT_FALSE(tables.gui.request_show(host));
}

} // namespace
