// Host state of the built Ivra.clap, through "clap.state" as a host calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/support/plugin_fixture.h"
#include "tests/support/scratch.h"
#include "vel/state/state_text.h"

namespace {

// The header, eleven parameters at their defaults and the editor's zoom: the 13 lines that a new
// instance saves, and the text that tests load to return to defaults.
const char* const kFresh = "vel-state 1\ngain=0\npan=0\nwidth=100\nphase_left=0\nphase_right=0\nswap=0\nmono=0\n"
                           "mono_below=120\ndc_filter=0\nmute=0\ngain_cap=0\nui.zoom=1\n";
// Each of the eleven parameters differs here from kFresh, so a load that missed one would show. It
// holds no editor or text lines, which lets it serve as the other slot's content too.
const char* const kOtherSetting = "vel-state 1\ngain=-6\npan=30\nwidth=50\nphase_left=1\nphase_right=1\nswap=1\n"
                                  "mono=2\nmono_below=200\ndc_filter=1\nmute=1\ngain_cap=1\n";

class IvraState : public vel::testing::PluginFixture {
protected:
    void SetUp() override
    {
        // The instance reads its favourites when it is made: from a folder of this test only.
        const std::string folder = vel::testing::scratchFolder(vel::testing::testFileName(), true).string();
        ::setenv("VEL_PRESETS", folder.c_str(), 1);
        PluginFixture::SetUp();
        state = hosted->extension<clap_plugin_state>(CLAP_EXT_STATE);
        ASSERT_NE(state, nullptr);
    }

    std::string save()
    {
        // A failed save marks the test failed and yields an empty text; the test itself runs on.
        auto text = hosted->saveState();
        EXPECT_TRUE(text);
        return text.value_or("");
    }

    bool load(std::string_view text) { return hosted->loadState(text); }

    std::vector<double> values()
    {
        // In the order of paramInfos, so two results can be compared index by index. -12345 marks
        // a parameter whose value could not be had.
        std::vector<double> out;
        for (const clap_param_info& info : hosted->paramInfos())
            out.push_back(hosted->value(info.id).value_or(-12345.0));
        return out;
    }

    const clap_plugin_state* state = nullptr;
};

// A host stream that hands out its text at most piece bytes at a time and returns 0 once it is
// used up. The stream's ctx points back at this object, so use a reader where it was made: a
// copy's stream would still lead to the first one.
struct PieceReader {
    std::string_view text;
    size_t pos = 0;
    size_t piece = 1;
    int failAt = -1; // the call that reports an error
    int calls = 0;
    clap_istream stream{this, read};

    static int64_t CLAP_ABI read(const clap_istream* s, void* buffer, uint64_t size)
    {
        auto* r = static_cast<PieceReader*>(s->ctx);
        // Calls count from 0, so failAt = 3 fails the fourth call; the default of -1 matches none.
        if (r->calls++ == r->failAt)
            return -1;
        // The smallest of what is asked for, the piece size and what is left, so pos never passes
        // the end of the text.
        size_t n = std::min<size_t>({static_cast<size_t>(size), r->piece, r->text.size() - r->pos});
        std::memcpy(buffer, r->text.data() + r->pos, n);
        r->pos += n;
        return static_cast<int64_t>(n);
    }
};

// A host stream that accepts bytes up to capacity: the call that reaches the limit is taken in
// part, later ones get 0. Its ctx is tied to this object as in PieceReader.
struct StoppingWriter {
    std::string text;
    size_t capacity = 0; // bytes taken before every call reports 0
    clap_ostream stream{this, write};

    static int64_t CLAP_ABI write(const clap_ostream* s, const void* buffer, uint64_t size)
    {
        auto* w = static_cast<StoppingWriter*>(s->ctx);
        // Set capacity before the first write. The text then never outgrows it and this unsigned
        // subtraction cannot wrap.
        size_t n = std::min<size_t>(static_cast<size_t>(size), w->capacity - w->text.size());
        w->text.append(static_cast<const char*>(buffer), n);
        return static_cast<int64_t>(n);
    }
};

TEST_F(IvraState, FreshInstanceSavesThirteenLines)
{
    std::string text = save();
    EXPECT_EQ(text, kFresh);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
}

TEST_F(IvraState, LoadRestoresEveryParameterAndLeavesThePresetName)
{
    const std::vector<double> defaults = values();
    ASSERT_TRUE(load(std::string(kOtherSetting) + "text.vel.preset=Mine\n"));
    std::vector<double> changed = values();
    ASSERT_EQ(changed.size(), 11u);
    // Every value has to move away from its default first, or the comparison after the second load
    // would prove nothing for it.
    for (size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE(changed[i], defaults[i]) << "parameter " << i;
    int rescans = hosted->hostRecord().rescanCount;

    ASSERT_TRUE(load(kFresh));
    EXPECT_EQ(values(), defaults);
    // kFresh has no preset line, and the name from the first load is still saved: a missing line
    // leaves the name alone.
    EXPECT_EQ(save(), std::string(kFresh) + "text.vel.preset=Mine\n");
    EXPECT_GT(hosted->hostRecord().rescanCount, rescans);
    // 0 dB Max went off, so Gain's texts changed too.
    EXPECT_EQ(hosted->hostRecord().lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT));
}

TEST_F(IvraState, EditorSettingsAreClampedAndSnapped)
{
    // Each case starts from glow 0.5 and trails 0.2, which a save leaves out; once either differs,
    // both are written. Zoom is held to 0.5 to 3. Glow snaps to 0, 0.5 or 1 and trails to 0.2 or
    // 0.7, a value halfway going down: 0.25 gives glow 0, and 0.45 gives trails 0.2. The long
    // decimals are 0.2 and 0.7 held as floats and written as doubles.
    struct Case {
        const char* line;
        const char* saved; // the editor lines that a save then writes after the parameters
    };
    const Case cases[] = {
        {"ui.zoom=7", "ui.zoom=3\n"},
        {"ui.zoom=0.1", "ui.zoom=0.5\n"},
        {"ui.zoom=1.5", "ui.zoom=1.5\n"},
        {"ui.glow=0.25", "ui.zoom=1\nui.glow=0\nui.trails=0.20000000298023224\n"},
        {"ui.glow=0.3", "ui.zoom=1\n"},
        {"ui.glow=0.8", "ui.zoom=1\nui.glow=1\nui.trails=0.20000000298023224\n"},
        {"ui.trails=0.45", "ui.zoom=1\n"},
        {"ui.trails=0.5", "ui.zoom=1\nui.glow=0.5\nui.trails=0.69999998807907104\n"},
        {"ui.width=900\nui.height=700", "ui.zoom=1\n"}, // Ivra's editor is not resizable
    };
    // kFresh without its last line, so that each case can supply the whole editor part itself.
    const std::string parameters = std::string(kFresh).substr(0, std::strlen(kFresh) - std::strlen("ui.zoom=1\n"));
    for (const Case& c : cases) {
        // The case's line comes last because a later line overrides an earlier one: ui.zoom=7 has
        // to win over the ui.zoom=1 in kFresh.
        ASSERT_TRUE(load(std::string(kFresh) + "ui.glow=0.5\nui.trails=0.2\n" + c.line + "\n")) << c.line;
        EXPECT_EQ(save(), parameters + c.saved) << c.line;
    }
}

TEST_F(IvraState, StreamOfSingleBytesLoadsTheSame)
{
    const std::string text = std::string(kOtherSetting) + "ui.zoom=2\ntext.vel.preset=Bytes\n";
    PieceReader reader;
    reader.text = text;
    ASSERT_TRUE(state->load(hosted->plugin(), &reader.stream));
    // One call for each byte and one more that returns 0, which ends the load.
    EXPECT_EQ(reader.calls, static_cast<int>(text.size()) + 1);
    std::string bytewise = save();
    // Back to the default values in between, so the second load has to restore them itself.
    ASSERT_TRUE(load(kFresh));
    ASSERT_TRUE(load(text));
    EXPECT_EQ(save(), bytewise);
    EXPECT_EQ(bytewise, text.substr(0, text.find("ui.zoom")) + "ui.zoom=2\ntext.vel.preset=Bytes\n");
}

// A host was seen to free its parameter records when told to rescan from inside its own state
// load, and to write to them afterwards, which corrupted its heap and crashed it on closing. The
// values are in force when load returns; the host hears of them at its next on_main_thread.
TEST_F(IvraState, HostLoadTellsTheRescanAtTheNextMainThreadCallback)
{
    auto& record = hosted->hostRecord();
    const int rescans = record.rescanCount;
    const int callbacks = record.callbackRequestCount.load();
    PieceReader reader;
    reader.text = kOtherSetting;
    // The plug-in's own load is called directly, which leaves on_main_thread for this test to call
    // when it chooses.
    ASSERT_TRUE(state->load(hosted->plugin(), &reader.stream));
    EXPECT_EQ(record.rescanCount, rescans) << "no call back into the host during its load";
    EXPECT_EQ(record.callbackRequestCount.load(), callbacks + 1);
    EXPECT_EQ(hosted->value(0), -6.0);

    hosted->plugin()->on_main_thread(hosted->plugin());
    EXPECT_EQ(record.rescanCount, rescans + 1) << "Gain's changed texts and the values in one call";
    EXPECT_EQ(record.lastRescanFlags, uint32_t(CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT));
    hosted->plugin()->on_main_thread(hosted->plugin());
    EXPECT_EQ(record.rescanCount, rescans + 1) << "told once";
}

// The host's own load is no change of the musician's: the values rescan it brings never comes
// with mark_dirty, so the host's session is not shown modified by opening it.
TEST_F(IvraState, HostLoadDoesNotMarkTheSessionModified)
{
    auto& record = hosted->hostRecord();
    const int dirty = record.markDirtyCount;
    const int rescans = record.rescanCount;
    PieceReader reader;
    reader.text = kOtherSetting;
    ASSERT_TRUE(state->load(hosted->plugin(), &reader.stream));
    hosted->plugin()->on_main_thread(hosted->plugin());
    ASSERT_EQ(record.rescanCount, rescans + 1);
    EXPECT_EQ(record.markDirtyCount, dirty);
}

TEST_F(IvraState, ReadErrorAndWrongHeaderChangeNothing)
{
    ASSERT_TRUE(load(std::string(kOtherSetting) + "text.vel.preset=Before\n"));
    const std::string before = save();
    const std::string incoming = std::string(kFresh) + "text.vel.preset=After\n";
    PieceReader failing;
    failing.text = incoming;
    failing.piece = 16;
    // Three calls of 16 bytes deliver 48 before the error: the header and the lines from gain to
    // phase_left, all complete. Even so, none of them may be applied.
    failing.failAt = 3;
    EXPECT_FALSE(state->load(hosted->plugin(), &failing.stream));
    EXPECT_EQ(save(), before);

    for (const char* header : {"vel-state 2\n", "\xEF\xBB\xBFvel-state 1\n", "VEL-STATE 1\n", ""}) {
        // The first 12 bytes of kFresh are its own header line, newline included; the rest follows
        // the header under test.
        EXPECT_FALSE(load(std::string(header) + std::string(kFresh).substr(12))) << header;
        EXPECT_EQ(save(), before) << header;
    }
}

TEST_F(IvraState, ShortWriteFailsTheSave)
{
    const std::string whole = save();
    // No room at all, room for one byte, and one byte too few: a partly written state must be
    // reported as failed, while exactly enough room must succeed.
    for (size_t capacity : {size_t(0), size_t(1), whole.size() - 1}) {
        StoppingWriter writer;
        writer.capacity = capacity;
        EXPECT_FALSE(state->save(hosted->plugin(), &writer.stream)) << capacity;
    }
    StoppingWriter enough;
    enough.capacity = whole.size();
    EXPECT_TRUE(state->save(hosted->plugin(), &enough.stream));
    EXPECT_EQ(enough.text, whole);
}

TEST_F(IvraState, SlotsSurviveSaveAndLoad)
{
    // B is current (width 150, named), A waits as the other slot with its own values.
    const std::string slotA = kOtherSetting;
    // The other slot's whole state travels as one text item. Escaping turns its newlines into
    // backslash and n, so it stays on a single line.
    const std::string withSlots =
        std::string(kFresh) + "vel.ab=1\ntext.vel.preset=On B\ntext.vel.other=" + vel::escapeStateValue(slotA) + "\n";
    ASSERT_TRUE(load(withSlots));
    const std::string saved = save();
    EXPECT_NE(saved.find("\nvel.ab=1\n"), std::string::npos) << saved;

    std::string error;
    // A second instance knows nothing of the first, so whatever it saves must have come from the
    // loaded text.
    const clap_plugin* second = hosted->createAnother(error);
    ASSERT_NE(second, nullptr) << error;
    auto* secondState = static_cast<const clap_plugin_state*>(second->get_extension(second, CLAP_EXT_STATE));
    PieceReader reader;
    reader.text = saved;
    reader.piece = 4096;
    ASSERT_TRUE(secondState->load(second, &reader.stream));
    StoppingWriter writer;
    writer.capacity = 1 << 20;
    ASSERT_TRUE(secondState->save(second, &writer.stream));
    EXPECT_EQ(writer.text, saved) << "the same slot is current, the other holds the same values";

    // The other slot comes back with exactly its parameter values.
    std::string other = saved.substr(saved.find("text.vel.other=") + 15);
    other = vel::unescapeStateValue(other.substr(0, other.find('\n')));
    EXPECT_EQ(other, kOtherSetting);
}

} // namespace
