#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/state_plugin.h"

namespace {

using vel::StateExtra;
using vel::testing::StatePluginTest;

const char* const kFresh = "vel-state 1\ngain=0\nwidth=100\non=0\nmode=0\nui.zoom=1\n";

// Streams that hand the state over in pieces, fail, or stop early.
struct Reader {
    std::string text;
    size_t pos = 0;
    uint64_t piece = UINT64_MAX;
    int64_t failAfter = -1;  // calls before an error; -1 never
    bool overReport = false; // reports more bytes than were asked for
    int calls = 0;
    clap_istream stream{this, read};

    static int64_t CLAP_ABI read(const clap_istream* s, void* buffer, uint64_t size)
    {
        auto* r = static_cast<Reader*>(s->ctx);
        if (r->failAfter >= 0 && r->calls >= r->failAfter)
            return -1;
        ++r->calls;
        uint64_t n = std::min<uint64_t>({size, r->piece, r->text.size() - r->pos});
        std::memcpy(buffer, r->text.data() + r->pos, n);
        r->pos += n;
        return r->overReport ? static_cast<int64_t>(size) + 1 : static_cast<int64_t>(n);
    }
};

struct Writer {
    std::string text;
    uint64_t piece = UINT64_MAX;
    int64_t stopAfter = -1; // bytes after which every call reports 0
    int64_t report = 1;     // 1 normal; 0 or -1 reported instead of a count once stopped
    clap_ostream stream{this, write};

    static int64_t CLAP_ABI write(const clap_ostream* s, const void* buffer, uint64_t size)
    {
        auto* w = static_cast<Writer*>(s->ctx);
        if (w->stopAfter >= 0 && static_cast<int64_t>(w->text.size()) >= w->stopAfter)
            return w->report;
        uint64_t n = std::min(size, w->piece);
        w->text.append(static_cast<const char*>(buffer), n);
        return static_cast<int64_t>(n);
    }
};

using PluginState = StatePluginTest;

TEST_F(PluginState, FreshSaveAndOwnEntries)
{
    EXPECT_EQ(plugin->session().saveState(), kFresh);
    plugin->ownExtras = {{"fx.depth", 0.25}};
    plugin->notes["x"] = "y";
    plugin->session().setCurrentPreset("Warm");
    EXPECT_EQ(plugin->session().saveState(),
              "vel-state "
              "1\ngain=0\nwidth=100\non=0\nmode=0\nui.zoom=1\nfx.depth=0.25\ntext.note.x=y\ntext.vel.preset=Warm\n");
}

TEST_F(PluginState, LoadRestoresParametersAndHandsOverEntries)
{
    plugin->params().set(0, -3.0);
    plugin->params().set(3, 2.0);
    plugin->session().setCurrentPreset("Kept");
    ASSERT_TRUE(plugin->session().loadState(std::string(kFresh) + "fx.depth=0.5\ntext.note.a=b\n"));
    EXPECT_EQ(plugin->params().value(0), 0.0);
    EXPECT_EQ(plugin->params().value(3), 0.0);
    EXPECT_EQ(plugin->session().currentPreset(), "Kept") << "a state without a name leaves the name";
    ASSERT_EQ(plugin->loadedExtras.size(), 2u);
    EXPECT_EQ(plugin->loadedExtras[0].key, "ui.zoom");
    EXPECT_EQ(plugin->loadedExtras[1].key, "fx.depth");
    EXPECT_EQ(plugin->notes.at("a"), "b");
    plugin->notices().onMainThread();
    EXPECT_EQ(record->lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_VALUES));

    ASSERT_TRUE(plugin->session().loadState("vel-state 1\ntext.vel.preset=Named\nwidth=7\n"));
    EXPECT_EQ(plugin->session().currentPreset(), "Named");
    EXPECT_EQ(plugin->params().value(1), 7.0);
}

TEST_F(PluginState, WrongHeaderChangesNothing)
{
    gesture(0, 2.0);
    plugin->session().switchAB();
    plugin->session().setCurrentPreset("Kept");
    plugin->session().setZoom(2.0);
    std::string before = plugin->session().saveState();
    int rescans = record->rescanCount;
    EXPECT_FALSE(plugin->session().loadState("vel-state 2\ngain=5\nui.zoom=1\n"));
    EXPECT_FALSE(plugin->session().loadState(""));
    EXPECT_EQ(plugin->session().saveState(), before);
    EXPECT_TRUE(plugin->session().onB());
    EXPECT_EQ(plugin->session().otherHistory().undo.size(), 1u);
    EXPECT_EQ(record->rescanCount, rescans);
}

TEST_F(PluginState, ZoomIsClamped)
{
    const std::pair<const char*, double> cases[] = {{"7", 3.0},    {"0.1", 0.5},  {"2", 2.0}, {"inf", 3.0},
                                                    {"-inf", 0.5}, {"nan", 1.25}, {"x", 1.25}};
    for (auto [text, zoom] : cases) {
        plugin->session().editorSettings().zoom = 1.25;
        ASSERT_TRUE(plugin->session().loadState(std::string("vel-state 1\nui.zoom=") + text + "\n"));
        EXPECT_EQ(plugin->session().editorSettings().zoom, zoom) << text;
    }
    plugin->session().setZoom(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(plugin->session().editorSettings().zoom, 1.25);
    plugin->session().setZoom(0.75);
    EXPECT_EQ(plugin->session().editorSettings().zoom, 0.75);
}

TEST_F(PluginState, GlowAndTrailsSnapAndAreWrittenWhenNotDefault)
{
    const std::pair<const char*, float> glow[] = {{"0.25", 0.0f}, {"0.3", 0.5f}, {"0.8", 1.0f}, {"0.75", 0.5f},
                                                  {"-5", 0.0f},   {"inf", 1.0f}, {"0.5", 0.5f}};
    for (auto [text, value] : glow) {
        ASSERT_TRUE(plugin->session().loadState(std::string("vel-state 1\nui.glow=") + text + "\n"));
        EXPECT_EQ(plugin->session().editorSettings().glow, value) << text;
    }
    const std::pair<const char*, float> trails[] = {{"0.1", 0.0f},  {"0.11", 0.2f}, {"0.45", 0.2f},
                                                    {"0.46", 0.7f}, {"0.2", 0.2f},  {"9", 0.7f}};
    for (auto [text, value] : trails) {
        ASSERT_TRUE(plugin->session().loadState(std::string("vel-state 1\nui.trails=") + text + "\n"));
        EXPECT_EQ(plugin->session().editorSettings().trails, value) << text;
    }
    plugin->session().editorSettings().glow = 0.5f;
    plugin->session().editorSettings().trails = 0.2f;
    EXPECT_EQ(plugin->session().saveState(), kFresh);
    plugin->session().editorSettings().glow = 1.0f;
    std::string saved = plugin->session().saveState();
    EXPECT_NE(saved.find("\nui.glow=1\nui.trails=0.20000000298023224\n"), std::string::npos) << saved;
    remake();
    ASSERT_TRUE(plugin->session().loadState(saved));
    EXPECT_EQ(plugin->session().editorSettings().glow, 1.0f);
    EXPECT_EQ(plugin->session().editorSettings().trails, 0.2f);
}

// NaN is no value for any entry: each keeps what it had, and the effect never sees one.
TEST_F(PluginState, NaNEntriesChangeNothing)
{
    plugin->resizable = true;
    ASSERT_TRUE(
        plugin->session().loadState("vel-state 1\nui.zoom=2\nui.width=500\nui.height=350\nui.glow=0\nui.trails=0.7\n"));
    struct Case {
        const char* line;
        const char* key;
    };
    const Case cases[] = {{"ui.zoom=nan", "ui.zoom"},
                          {"ui.width=nan", "ui.width"},
                          {"ui.height=-nan", "ui.height"},
                          {"ui.glow=nan", "ui.glow"},
                          {"ui.trails=NaN", "ui.trails"},
                          {"own=nan", "own"},
                          {"vel.ab=nan\ntext.vel.other=gain=3", "vel.ab"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(plugin->session().loadState(std::string("vel-state 1\n") + c.line + "\n")) << c.line;
        EXPECT_EQ(plugin->session().editorSettings().zoom, 2.0) << c.line;
        EXPECT_EQ(plugin->session().editorLogicalSize(), (std::pair<float, float>{500.0f, 350.0f})) << c.line;
        EXPECT_EQ(plugin->session().editorSettings().glow, 0.0f) << c.line;
        EXPECT_EQ(plugin->session().editorSettings().trails, 0.7f) << c.line;
        EXPECT_FALSE(plugin->session().onB()) << c.line << ": slot A stays current";
        for (const StateExtra& extra : plugin->loadedExtras)
            EXPECT_NE(extra.key, c.key) << c.line;
    }
    ASSERT_TRUE(plugin->session().other().has_value()) << "the other slot itself still arrives";
}

TEST_F(PluginState, SizeOnlyForResizableEditors)
{
    ASSERT_TRUE(plugin->session().loadState("vel-state 1\nui.width=500\nui.height=350\n"));
    EXPECT_EQ(plugin->session().editorSettings().savedWidth, 0.0f);
    EXPECT_EQ(plugin->session().saveState(), kFresh);

    plugin->resizable = true;
    EXPECT_EQ(plugin->session().saveState(),
              "vel-state 1\ngain=0\nwidth=100\non=0\nmode=0\nui.zoom=1\nui.width=400\nui.height=300\n");
    ASSERT_TRUE(plugin->session().loadState("vel-state 1\nui.width=500\nui.height=350\n"));
    EXPECT_EQ(plugin->session().editorLogicalSize(), (std::pair<float, float>{500.0f, 350.0f}));
    // A width alone is a supplied size; the height stays the current one.
    ASSERT_TRUE(plugin->session().loadState("vel-state 1\nui.width=640\n"));
    EXPECT_EQ(plugin->session().editorLogicalSize(), (std::pair<float, float>{640.0f, 350.0f}));
    ASSERT_TRUE(plugin->session().loadState("vel-state 1\nui.width=1e300\nui.height=-inf\n"));
    EXPECT_TRUE(std::isfinite(plugin->session().editorSettings().savedWidth));
    EXPECT_EQ(plugin->session().editorSettings().savedHeight, 0.0f);
}

TEST_F(PluginState, SlotsTravelWithTheState)
{
    plugin->notes["long"] = "line one\nline two \\ end";
    gesture(1, 40.0);
    plugin->session().switchAB();
    gesture(1, 160.0);
    plugin->notes["long"] = "B's own";
    plugin->session().setCurrentPreset("On B");
    std::string saved = plugin->session().saveState();
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 10) << saved;

    remake();
    ASSERT_TRUE(plugin->session().loadState(saved));
    EXPECT_TRUE(plugin->session().onB());
    EXPECT_EQ(plugin->params().value(1), 160.0);
    EXPECT_EQ(plugin->session().currentPreset(), "On B");
    EXPECT_TRUE(plugin->session().history().undo.empty());
    EXPECT_TRUE(plugin->session().history().redo.empty());
    EXPECT_TRUE(plugin->session().otherHistory().undo.empty());
    ASSERT_TRUE(plugin->session().other());
    EXPECT_EQ(plugin->session().other()->presetName, "");
    plugin->session().switchAB();
    EXPECT_FALSE(plugin->session().onB());
    EXPECT_EQ(plugin->params().value(1), 40.0);
    EXPECT_EQ(plugin->notes.at("long"), "line one\nline two \\ end");

    // A state without the other slot ends the A/B comparison.
    ASSERT_TRUE(plugin->session().loadState(kFresh));
    EXPECT_FALSE(plugin->session().other());
    EXPECT_FALSE(plugin->session().onB());
}

TEST_F(PluginState, OtherSlotSharesUnchangedValuesWithTheLoadedSetting)
{
    plugin->notes["big"] = std::string(1000, 'z');
    plugin->session().switchAB();
    std::string saved = plugin->session().saveState();
    remake();
    ASSERT_TRUE(plugin->session().loadState(saved));
    ASSERT_TRUE(plugin->session().other());
    ASSERT_EQ(plugin->session().other()->items.size(), 1u);
    EXPECT_EQ(*plugin->session().other()->items[0].value, std::string(1000, 'z'));
    plugin->session().switchAB();
    // The slot that came from the state now is the current setting's base: same object.
    vel::Snapshot now = plugin->session().takeSnapshot(&*plugin->session().other());
    EXPECT_EQ(now.items[0].value.get(), plugin->session().other()->items[0].value.get());
}

TEST_F(PluginState, LoadEndsOpenChangesAndHistories)
{
    gesture(0, 1.0);
    plugin->session().beginEdit(0);
    plugin->session().performEdit(0, 2.0);
    ASSERT_TRUE(plugin->session().loadState(kFresh));
    EXPECT_EQ(plugin->session().changeDepth(), 0u);
    EXPECT_FALSE(plugin->session().pending());
    EXPECT_TRUE(plugin->session().history().undo.empty());
    plugin->session().endEdit(0); // the late release of the drag records nothing
    EXPECT_TRUE(plugin->session().history().undo.empty());
}

TEST_F(PluginState, PresetNameWithALineBreakIsNeverWritten)
{
    plugin->session().setCurrentPreset("x\ngain=24");
    std::string saved = plugin->session().saveState();
    EXPECT_EQ(saved, kFresh);
}

TEST_F(PluginState, StreamInPiecesLoadsTheSame)
{
    auto* state = static_cast<const clap_plugin_state*>(plugin->clap()->get_extension(plugin->clap(), CLAP_EXT_STATE));
    gesture(0, -7.5);
    plugin->session().setCurrentPreset("Piece");
    plugin->session().switchAB();
    gesture(3, 1.0);
    Writer whole;
    ASSERT_TRUE(state->save(plugin->clap(), &whole.stream));
    EXPECT_EQ(whole.text, plugin->session().saveState());
    Writer bytes;
    bytes.piece = 1;
    ASSERT_TRUE(state->save(plugin->clap(), &bytes.stream));
    EXPECT_EQ(bytes.text, whole.text);

    for (uint64_t piece : {uint64_t(1), uint64_t(7), UINT64_MAX}) {
        remake();
        Reader reader;
        reader.text = whole.text;
        reader.piece = piece;
        ASSERT_TRUE(state->load(plugin->clap(), &reader.stream)) << piece;
        EXPECT_EQ(plugin->session().saveState(), whole.text) << piece;
    }
}

TEST_F(PluginState, StreamFailuresChangeNothing)
{
    auto* state = static_cast<const clap_plugin_state*>(plugin->clap()->get_extension(plugin->clap(), CLAP_EXT_STATE));
    std::string before = plugin->session().saveState();
    Reader failing;
    failing.text = "vel-state 1\ngain=5\n";
    failing.piece = 4;
    failing.failAfter = 2;
    EXPECT_FALSE(state->load(plugin->clap(), &failing.stream));
    Reader overReporting;
    overReporting.text = failing.text;
    overReporting.overReport = true;
    EXPECT_FALSE(state->load(plugin->clap(), &overReporting.stream));
    Reader wrongHeader;
    wrongHeader.text = "vel-state 0\ngain=5\n";
    EXPECT_FALSE(state->load(plugin->clap(), &wrongHeader.stream));
    EXPECT_EQ(plugin->session().saveState(), before);

    for (int64_t report : {int64_t(0), int64_t(-1)}) {
        Writer shortWrite;
        shortWrite.piece = 5;
        shortWrite.stopAfter = 10;
        shortWrite.report = report;
        EXPECT_FALSE(state->save(plugin->clap(), &shortWrite.stream)) << report;
    }
    clap_ostream noWrite{nullptr, nullptr};
    EXPECT_FALSE(state->save(plugin->clap(), &noWrite));
    EXPECT_FALSE(state->load(plugin->clap(), nullptr));
}

} // namespace
