// Any bytes as a state that a host hands over through "clap.state", in pieces of any size,
// then the slot and history operations on whatever was loaded.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_params.h"
#include "vel/shell/plugin.h"
#include "vel/state/state_text.h"

namespace {

const std::span<const vel::ParamDef> kDefs = vel::testing::testParams();

const char* const kFeatures[] = {"audio-effect", nullptr};
const clap_plugin_descriptor kDescriptor = {CLAP_VERSION_INIT, "com.example.fuzz", "Fuzz", "hox", "", "", "", "0.1", "",
                                            kFeatures};

// An effect with a resizable editor and text items of its own, so every state path is reached.
class FuzzPlugin : public vel::Plugin {
public:
    FuzzPlugin() : Plugin(nullptr, {.descriptor = &kDescriptor, .params = kDefs}) {}
    void prepareAudio(double) override {}
    void process(const vel::Stretch&) override {}
    std::pair<float, float> editorSize() const override { return {300.0f, 200.0f}; }
    void buildEditor(vel::ui::WidgetHost&) override {}
    bool canResize() const override { return true; }
    void saveTextItems(std::vector<vel::TextItem>& items) override
    {
        for (const auto& [name, value] : notes)
            items.push_back({name, value});
    }
    void loadTextItems(const std::vector<vel::TextItem>& items) override
    {
        notes.clear();
        for (const vel::TextItem& item : items)
            if (item.name.rfind("note.", 0) == 0)
                notes[item.name] = item.value;
    }
    std::map<std::string, std::string> notes;
};

struct Reader {
    std::string_view text;
    size_t pos = 0;
    size_t piece = 1;
    bool failAtEnd = false;
    clap_istream stream{this, read};

    static int64_t CLAP_ABI read(const clap_istream* s, void* buffer, uint64_t size)
    {
        auto* r = static_cast<Reader*>(s->ctx);
        size_t n = std::min<size_t>({static_cast<size_t>(size), r->piece, r->text.size() - r->pos});
        if (n == 0 && r->failAtEnd)
            return -1;
        std::memcpy(buffer, r->text.data() + r->pos, n);
        r->pos += n;
        return static_cast<int64_t>(n);
    }
};

bool load(FuzzPlugin& plugin, std::string_view text, size_t piece, bool failAtEnd)
{
    Reader reader;
    reader.text = text;
    reader.piece = piece;
    reader.failAtEnd = failAtEnd;
    return static_cast<const clap_plugin_state*>(plugin.clap()->get_extension(plugin.clap(), CLAP_EXT_STATE))
        ->load(plugin.clap(), &reader.stream);
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The preset store reads its favourites at construction: from nowhere.
    ::setenv("VEL_PRESETS", "/nonexistent/vel-fuzz", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = (data[0] & 0x7F) + 1;
    const bool failAtEnd = (data[0] & 0x80) != 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    FuzzPlugin plugin;
    std::string before = plugin.session().saveState();
    bool loaded = load(plugin, text, piece, failAtEnd);
    if (failAtEnd) {
        check(!loaded);
        check(plugin.session().saveState() == before);
        return 0;
    }
    if (!loaded) {
        check(plugin.session().saveState() == before);
        return 0;
    }

    // A saved state loads into a fresh instance and, without carriage returns in the way
    // (the reader drops one per line), saves the same again.
    std::string saved = plugin.session().saveState();
    FuzzPlugin second;
    check(load(second, saved, 4096, false));
    if (text.find('\r') == std::string_view::npos)
        check(second.session().saveState() == saved);

    // Whatever the other slot holds can be switched to, copied and stepped through.
    plugin.session().switchAB();
    plugin.session().beginChange();
    plugin.session().performEdit(1, 42.0);
    plugin.session().endChange();
    plugin.session().copyToOther();
    plugin.session().switchAB();
    plugin.session().undo();
    plugin.session().redo();
    plugin.session().switchAB();
    plugin.session().undo();
    (void)plugin.session().saveState();
    return 0;
}
