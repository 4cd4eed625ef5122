#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scratch.h"
#include "tests/support/state_plugin.h"
#include "vel/platform/files.h"
#include "vel/state/preset_store.h"

namespace {

namespace fs = std::filesystem;
using vel::FactoryPreset;
using vel::PresetStore;
using vel::testing::StatePluginTest;

void writeFile(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets environment variables for one scope and puts the old values back after it.
class Environment {
public:
    void set(const char* name, const char* value)
    {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Environment()
    {
        for (auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PresetFolder, OrderOfPreference)
{
    struct Case {
        const char* presets;
        const char* appData;
        const char* xdg;
        const char* home;
        const char* tmp;
        const char* vendor;
        const char* folder;
    };
    const Case cases[] = {
        {"/p", "/a", "/x", "/h", "/t", "Kavlo", "/p/com.x.y"},
        {"/p/", nullptr, nullptr, nullptr, nullptr, "hox", "/p/com.x.y"},
        {"", "/a", "/x", "/h", "/t", "Kavlo", "/a/Kavlo/com.x.y"},
        {nullptr, "/a", nullptr, nullptr, nullptr, "hox", "/a/hox/vel/com.x.y"},
        {nullptr, nullptr, "/x", "/h", "/t", "Kavlo", "/x/Kavlo/com.x.y"},
        {nullptr, nullptr, "relative", "/h", "/t", "Kavlo", "/h/.local/share/Kavlo/com.x.y"},
        {nullptr, nullptr, nullptr, "/h/", "/t", "Kavlo", "/h/.local/share/Kavlo/com.x.y"},
        {nullptr, nullptr, nullptr, nullptr, "/t", "Kavlo", "/t/Kavlo/com.x.y"},
        {nullptr, nullptr, "", "", nullptr, "Kavlo", "/tmp/Kavlo/com.x.y"},
    };
    for (const Case& c : cases) {
        Environment env;
        env.set("VEL_PRESETS", c.presets);
        env.set("APPDATA", c.appData);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        env.set("TMPDIR", c.tmp);
        EXPECT_EQ(PresetStore::presetFolder("com.x.y", vel::vendorFolderFor(c.vendor)), c.folder) << c.folder;
    }
    EXPECT_EQ(vel::vendorFolderFor("hox"), "hox/vel");
    EXPECT_EQ(vel::vendorFolderFor("Kavlo"), "Kavlo");
    EXPECT_EQ(vel::vendorFolderFor("Hox"), "Hox");
}

TEST(PresetNames, Sanitising)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Warm Pad", "Warm Pad"},
        {"  a: b?. ", "a b"},
        {"x/y\\z", "xyz"},
        {"...", ""},
        {"???", ""},
        {"\xC3\x9C\xC3\xA4", ""},
        {"\xC3\x9C"
         "ber",
         "ber"},
        {"\x01Warm\x7F\n", "Warm"},
        {"..", ""},
        {"../x", "x"},
        {"/etc/x", "etcx"},
        {"a\\..\\b", "a..b"},
        {"C:\\Windows\\x", "CWindowsx"},
        {"<>:\"/\\|?*", ""},
        {". a.b .", "a.b"},
        {"CON", "CON"}, // a device only on Windows
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(vel::sanitizePresetName(name), stem) << name;
}

TEST(PresetNames, WindowsDeviceNames)
{
    for (const char* name : {"CON", "con", "Nul", "PRN", "AUX", "NUL.txt", "nul.tar.gz", "COM1", "com9.x", "LPT1",
                             "lpt0", "AUX .x", "CONIN$", "conout$.txt"})
        EXPECT_TRUE(vel::platform::windowsDeviceName(name)) << name;
    for (const char* name : {"CONSOLE", "COM10", "NULL", "xCON", "COM", "LPT", "CON x", "COMA", "a.CON", ""})
        EXPECT_FALSE(vel::platform::windowsDeviceName(name)) << name;
}

using Presets = StatePluginTest;

TEST_F(Presets, SaveWritesTheSanitisedFileOrNothing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Warm Pad", "Warm Pad.txt"}, {"  a: b?. ", "a b.txt"},         {"x/y\\z", "xyz.txt"},
        {"../up", "up.txt"},          {"/etc/passwd", "etcpasswd.txt"}, {"a\\..\\b", "a..b.txt"},
    };
    for (auto [name, file] : cases) {
        ASSERT_TRUE(plugin->session().savePreset(name)) << name;
        EXPECT_TRUE(fs::is_regular_file(presetFolder() + "/" + file)) << name;
        EXPECT_EQ(plugin->session().currentPreset(), std::string(file, std::strlen(file) - 4));
    }
    EXPECT_EQ(filesIn(presetFolder()).size(), std::size(cases)) << "nothing outside the folder, no leftovers";
    EXPECT_EQ(filesIn(base), std::vector<std::string>{"com.example.statetest"});

    plugin->session().setCurrentPreset("Before");
    for (const char* name : {"...", "???", "\xC3\x9C\xC3\xA4", "", "..", " . "}) {
        EXPECT_FALSE(plugin->session().savePreset(name)) << name;
        EXPECT_EQ(plugin->session().currentPreset(), "Before");
    }
    EXPECT_EQ(filesIn(presetFolder()).size(), std::size(cases));
}

TEST_F(Presets, FileHoldsThePresetTextOnly)
{
    plugin->notes["n"] = "v";
    plugin->session().setZoom(2.0);
    plugin->session().switchAB();
    plugin->session().setCurrentPreset("Old");
    gesture(0, -6.0);
    ASSERT_TRUE(plugin->session().savePreset("Mine"));
    EXPECT_EQ(readFile(presetFolder() + "/Mine.txt"), "vel-state 1\ngain=-6\nwidth=100\non=0\nmode=0\ntext.note.n=v\n");
    EXPECT_EQ(plugin->session().currentPreset(), "Mine");
    EXPECT_EQ(plugin->session().history().undo.size(), 1u) << "saving makes no step";
}

TEST_F(Presets, ListingFiltersAndByteOrder)
{
    fs::create_directories(presetFolder());
    const std::string f = presetFolder() + "/";
    for (const char* name :
         {"a.TXT",     "b.text",        "c.txt.bak", "c.txt",           "d.e.txt", ".txt",           ".hidden.txt",
          "tail .txt", "bad\nname.txt", "ret\r.txt", "caf\xC3\xA9.txt", "x:y.txt", "CON.txt",        "B.txt",
          "C.txt",     "a.txt",         "b.txt",     "10.txt",          "9.txt",   "favourites.list"})
        writeFile(f + name, "vel-state 1\ngain=1\n");
    fs::create_directory(f + "folder.txt");
    fs::create_symlink(f + "c.txt", f + "link.txt");
    ASSERT_EQ(::mkfifo((f + "pipe.txt").c_str(), 0600), 0);

    std::vector<std::string> expected{"10", "9", "B", "C", "CON", "a", "b", "c", "d.e"};
    EXPECT_EQ(plugin->session().presets().listUserPresets(), expected);
    EXPECT_EQ(plugin->session().presetNames(), expected);

    // What is not listed cannot be loaded either, and nothing blocks or escapes the folder.
    for (const char* name : {"bad\nname", "ret\r", "caf\xC3\xA9", "folder", "link", "pipe", "x:y"}) {
        EXPECT_FALSE(plugin->session().loadPreset(name)) << name;
    }
    EXPECT_EQ(plugin->session().currentPreset(), "");
    EXPECT_TRUE(plugin->session().loadPreset("d.e"));
    EXPECT_TRUE(plugin->session().loadPreset("  d.e "))
        << "a name finds its file whether or not it was typed sanitised";
    EXPECT_EQ(plugin->session().currentPreset(), "d.e");
}

// A preset is a few kilobytes; a huge file in the folder is not one, and is never read.
TEST_F(Presets, FilesPastTheSizeLimitAreNeitherListedNorLoaded)
{
    fs::create_directories(presetFolder());
    const std::string f = presetFolder() + "/";
    for (const char* name : {"Small", "Huge", "JustPast"})
        writeFile(f + name + ".txt", "vel-state 1\ngain=1\n");
    fs::resize_file(f + "Huge.txt", 100u << 20); // sparse: no disk is filled
    fs::resize_file(f + "JustPast.txt", (size_t(1) << 20) + 1); // one byte past the limit of 1 MiB
    EXPECT_EQ(plugin->session().presets().listUserPresets(), std::vector<std::string>{"Small"});
    for (const auto& entry : plugin->session().browserEntries())
        EXPECT_EQ(entry.name.find("Huge"), std::string::npos);
    EXPECT_FALSE(plugin->session().loadPreset("Huge"));
    EXPECT_FALSE(plugin->session().loadPreset("JustPast"));
    EXPECT_TRUE(plugin->session().loadPreset("Small"));
}

// A file the user may not read would be listed and then fail to load: it is hidden.
TEST_F(Presets, UnreadableFilesAreNotListed)
{
    // The superuser reads every file, so the check runs in a child as an ordinary user, who
    // must reach the folder wherever the checkout lies: it is made where every user may enter.
    const vel::testing::SharedScratch shared;
    ASSERT_FALSE(shared.path().empty()) << shared.why();
    base = shared.path().string();
    ::setenv("VEL_PRESETS", base.c_str(), 1);
    remake();
    fs::create_directories(presetFolder());
    fs::permissions(presetFolder(), fs::perms(0755));
    const std::string f = presetFolder() + "/";
    writeFile(f + "Open.txt", "vel-state 1\ngain=1\n");
    writeFile(f + "Closed.txt", "vel-state 1\ngain=2\n");
    ASSERT_EQ(::chmod((f + "Open.txt").c_str(), 0644), 0);
    ASSERT_EQ(::chmod((f + "Closed.txt").c_str(), 0), 0);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                std::_Exit(2);
            const bool ok = plugin->session().presets().listUserPresets() == std::vector<std::string>{"Open"} &&
                            !plugin->session().loadPreset("Closed") && plugin->session().loadPreset("Open");
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Save and load build the same file from a typed name; what becomes the current preset is the
// name of that file, so nothing a user typed can carry a control byte into the saved state.
TEST_F(Presets, TypedNamesLoadTheFileTheyWereSavedAs)
{
    const std::pair<const char*, const char*> cases[] = {
        {"../x", "x"},
        {"a/b", "ab"},
        {"  a: b?. ", "a b"},
        {"line\nbreak", "linebreak"},
        {"tab\there", "tabhere"},
        {"caf\xC3\xA9", "caf"},
        {"Plain", "Plain"},
    };
    double gain = 1.0;
    for (auto [typed, stem] : cases) {
        gesture(0, gain);
        ASSERT_TRUE(plugin->session().savePreset(typed)) << typed;
        gesture(0, -20.0);
        plugin->session().setCurrentPreset("");
        ASSERT_TRUE(plugin->session().loadPreset(typed)) << typed;
        EXPECT_EQ(plugin->params().value(0), gain) << typed;
        EXPECT_EQ(plugin->session().currentPreset(), stem) << typed;
        std::string state = plugin->session().saveState();
        EXPECT_NE(state.find(std::string("text.vel.preset=") + stem + "\n"), std::string::npos) << typed;
        gain += 1.0;
    }
}

// A name as long as a file name may be saves and loads; the temporary file on the way must not
// push its own name past the system's limit.
TEST_F(Presets, NamesUpToTheFileNameLimitSave)
{
    for (size_t length : {200u, 240u, 251u}) {
        const std::string name(length, 'n');
        gesture(0, static_cast<double>(length) / 100.0);
        ASSERT_TRUE(plugin->session().savePreset(name)) << length;
        EXPECT_EQ(plugin->session().currentPreset(), name);
        ASSERT_TRUE(plugin->session().loadPreset(name)) << length;
        EXPECT_EQ(plugin->params().value(0), static_cast<double>(length) / 100.0);
    }
    EXPECT_FALSE(plugin->session().savePreset(std::string(252, 'n'))) << "the file name would pass 255 bytes";
    EXPECT_EQ(filesIn(presetFolder()).size(), 3u) << "no temporary file left behind";
}

// A huge favourites.list is read only up to its limit of 1 MiB, whole lines only, and is left
// as it is.
TEST_F(Presets, FavouritesAreReadUpToALimit)
{
    constexpr size_t kFavouritesLimit = size_t(1) << 20;
    fs::create_directories(presetFolder());
    const std::string path = presetFolder() + "/favourites.list";
    std::string text;
    int lines = 0;
    while (text.size() < kFavouritesLimit + 100000) {
        char line[16];
        std::snprintf(line, sizeof line, "fav%07d\n", lines++);
        text += line;
    }
    writeFile(path, text);
    remake();
    const size_t whole = kFavouritesLimit / 11; // each line is 11 bytes
    EXPECT_EQ(plugin->session().presets().favourites().size(), whole);
    EXPECT_TRUE(plugin->session().presets().isFavourite("fav0000000"));
    char last[16];
    std::snprintf(last, sizeof last, "fav%07d", static_cast<int>(whole) - 1);
    EXPECT_TRUE(plugin->session().presets().isFavourite(last));
    std::snprintf(last, sizeof last, "fav%07d", static_cast<int>(whole));
    EXPECT_FALSE(plugin->session().presets().isFavourite(last)) << "the line cut by the limit is no name";
    std::snprintf(last, sizeof last, "fav%07d", lines - 1);
    EXPECT_FALSE(plugin->session().presets().isFavourite(last));
    EXPECT_EQ(readFile(path), text) << "reading never changes the file";
    plugin->session().presets().setFavourite("fav0000000", false);
    plugin->session().presets().setFavourite("new", true);
    EXPECT_TRUE(plugin->session().presets().isFavourite("new"));
    EXPECT_FALSE(plugin->session().presets().isFavourite("fav0000000"));
    EXPECT_EQ(readFile(path), text) << "the names past the limit are never lost by a rewrite";
}

TEST_F(Presets, FactoryComesFirstAndWinsOverUser)
{
    static const FactoryPreset table[] = {
        {"Warm", "Pads", "vel-state 1\ngain=-3\n"},
        {"Dup", "A", "vel-state 1\ngain=1\n"},
        {"Dup", "B", "vel-state 1\ngain=2\ntext.note.k=from B\n"},
    };
    plugin->factory = table;
    fs::create_directories(presetFolder());
    writeFile(presetFolder() + "/Warm.txt", "vel-state 1\ngain=5\n");
    writeFile(presetFolder() + "/Mine.txt", "vel-state 1\ngain=7\n");
    plugin->session().presets().setFavourite("Warm", true);

    EXPECT_EQ(plugin->session().presetNames(), (std::vector<std::string>{"Warm", "Dup", "Dup", "Mine", "Warm"}));
    auto entries = plugin->session().browserEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].category, "Pads");
    EXPECT_TRUE(entries[0].favourite);
    EXPECT_EQ(entries[2].category, "B");
    EXPECT_FALSE(entries[2].favourite);
    EXPECT_EQ(entries[3].name, "Mine");
    EXPECT_EQ(entries[3].category, "User");
    EXPECT_TRUE(entries[4].favourite) << "one star for both presets of a name";

    ASSERT_TRUE(plugin->session().loadPreset("Warm"));
    EXPECT_EQ(plugin->params().value(0), -3.0);
    ASSERT_TRUE(plugin->session().loadPreset("Dup"));
    EXPECT_EQ(plugin->params().value(0), 2.0);
    EXPECT_EQ(plugin->notes.at("k"), "from B");
    ASSERT_TRUE(plugin->session().loadPreset("Mine"));
    EXPECT_EQ(plugin->params().value(0), 7.0);
    EXPECT_EQ(plugin->session().currentPreset(), "Mine");
    EXPECT_EQ(plugin->session().history().undo.size(), 3u);
    plugin->session().undo();
    EXPECT_EQ(plugin->params().value(0), 2.0);
    EXPECT_EQ(plugin->session().currentPreset(), "Dup");
}

TEST_F(Presets, LoadOfTheSameSettingOrOfNothingRecordsNoStep)
{
    static const FactoryPreset table[] = {
        {"Same", "X", "vel-state 1\ngain=0\nwidth=100\n"},
        {"Broken", "X", "vel-stat 1\ngain=9\n"},
    };
    plugin->factory = table;
    plugin->session().setCurrentPreset("Start");
    int rescans = record->rescanCount;
    EXPECT_TRUE(plugin->session().loadPreset("Same"));
    EXPECT_EQ(plugin->session().currentPreset(), "Same");
    EXPECT_TRUE(plugin->session().history().undo.empty());
    plugin->notices().onMainThread();
    EXPECT_EQ(record->rescanCount, rescans + 1);

    EXPECT_FALSE(plugin->session().loadPreset("Nowhere"));
    EXPECT_FALSE(plugin->session().loadPreset("Broken"));
    EXPECT_EQ(plugin->session().currentPreset(), "Same");
    EXPECT_EQ(plugin->params().value(0), 0.0);
    EXPECT_TRUE(plugin->session().history().undo.empty());
    EXPECT_EQ(plugin->session().changeDepth(), 0u);
}

TEST_F(Presets, OverwriteKeepsOneEntry)
{
    gesture(0, 1.0);
    ASSERT_TRUE(plugin->session().savePreset("Again"));
    gesture(0, 2.0);
    ASSERT_TRUE(plugin->session().savePreset("Again "));
    EXPECT_EQ(plugin->session().presets().listUserPresets(), std::vector<std::string>{"Again"});
    gesture(0, 3.0);
    ASSERT_TRUE(plugin->session().loadPreset("Again"));
    EXPECT_EQ(plugin->params().value(0), 2.0);
    EXPECT_EQ(filesIn(presetFolder()), std::vector<std::string>{"Again.txt"});
}

TEST_F(Presets, FavouritesFileRules)
{
    fs::create_directories(presetFolder());
    const std::string path = presetFolder() + "/favourites.list";
    writeFile(path, "b\n\na\na\nd\r\n");
    remake();
    EXPECT_EQ(plugin->session().presets().favourites(), (std::set<std::string, std::less<>>{"a", "b", "d"}));
    EXPECT_TRUE(plugin->session().presets().isFavourite("d"));
    EXPECT_FALSE(plugin->session().presets().isFavourite("d\r"));

    plugin->session().presets().setFavourite("C", true);
    EXPECT_EQ(readFile(path), "C\na\nb\nd\n");
    plugin->session().presets().setFavourite("a", false);
    EXPECT_EQ(readFile(path), "C\nb\nd\n");
    fs::remove(path);
    plugin->session().presets().setFavourite("zz", false); // no change, still written
    EXPECT_EQ(readFile(path), "C\nb\nd\n");
    plugin->session().presets().setFavourite("two\nlines", true);
    plugin->session().presets().setFavourite("", true);
    EXPECT_EQ(readFile(path), "C\nb\nd\n");
    EXPECT_EQ(filesIn(presetFolder()), std::vector<std::string>{"favourites.list"});
}

TEST_F(Presets, MissingOrStrangeFoldersNeverFail)
{
    // No folder yet: nothing listed, nothing loaded; saving and starring create it with parents.
    EXPECT_TRUE(plugin->session().presetNames().empty());
    EXPECT_FALSE(plugin->session().loadPreset("x"));
    plugin->session().presets().setFavourite("s", true);
    EXPECT_TRUE(fs::is_regular_file(presetFolder() + "/favourites.list"));

    // favourites.list as a folder: read as empty, writes fail quietly.
    fs::remove(presetFolder() + "/favourites.list");
    fs::create_directory(presetFolder() + "/favourites.list");
    remake();
    EXPECT_TRUE(plugin->session().presets().favourites().empty());
    plugin->session().presets().setFavourite("s", true);
    EXPECT_TRUE(fs::is_directory(presetFolder() + "/favourites.list"));
    EXPECT_TRUE(plugin->session().presets().isFavourite("s"));

    // A preset folder below a plain file cannot exist: everything fails, nothing ends.
    writeFile(base + "/file", "x");
    ::setenv("VEL_PRESETS", (base + "/file").c_str(), 1);
    remake();
    EXPECT_TRUE(plugin->session().presetNames().empty());
    EXPECT_FALSE(plugin->session().savePreset("x"));
    plugin->session().presets().setFavourite("x", true);
    EXPECT_EQ(readFile(base + "/file"), "x");
}

// A write that fails part-way (a full disk) leaves the earlier file whole and no stray file.
TEST_F(Presets, FailedWriteKeepsTheEarlierFile)
{
    gesture(0, 1.0);
    ASSERT_TRUE(plugin->session().savePreset("Keep"));
    plugin->session().presets().setFavourite("Keep", true);
    const std::string preset = readFile(presetFolder() + "/Keep.txt");
    const std::string favourites = readFile(presetFolder() + "/favourites.list");

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    gesture(0, 2.0);
    bool saved = plugin->session().savePreset("Keep");
    plugin->session().presets().setFavourite("Another long favourite name", true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(presetFolder() + "/Keep.txt"), preset);
    EXPECT_EQ(readFile(presetFolder() + "/favourites.list"), favourites);
    EXPECT_EQ(filesIn(presetFolder()), (std::vector<std::string>{"Keep.txt", "favourites.list"}));
}

TEST_F(Presets, ReplaceRefusesWhatIsNoPlainFile)
{
    fs::create_directories(presetFolder() + "/Dir.txt");
    EXPECT_FALSE(plugin->session().savePreset("Dir"));
    EXPECT_TRUE(fs::is_directory(presetFolder() + "/Dir.txt"));
    writeFile(base + "/outside", "untouched");
    fs::create_symlink(base + "/outside", presetFolder() + "/Link.txt");
    EXPECT_FALSE(plugin->session().savePreset("Link"));
    EXPECT_EQ(readFile(base + "/outside"), "untouched");
}

} // namespace
