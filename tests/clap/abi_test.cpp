// Our CLAP declarations against the reference copy: every record, field, constant and id string
// the reference defines must be declared by us with the same layout, type and value.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

#include "tests/clap/abi_entry.h"
#include "tests/clap/abi_list.h"

extern "C" const size_t vel_clap_c_sizes[];
extern "C" const size_t vel_clap_c_size_count;

namespace {

std::string describe(const AbiEntry& e)
{
    std::ostringstream s;
    s << e.name << " offset=" << e.offset << " size=" << e.size << " align=" << e.align << " value=" << e.value
      << " text=\"" << e.text << "\"";
    return s.str();
}

std::map<std::string, AbiEntry> byName(const std::vector<AbiEntry>& entries)
{
    std::map<std::string, AbiEntry> m;
    for (const AbiEntry& e : entries)
        m.emplace(e.name, e);
    return m;
}

// Source-level changes made after the reference release that keep the binary layout: the field
// type as the reference spells it, then as the current release does.
struct Revision {
    const char* name;
    std::string referenceType;
    std::string ourType;
};
const Revision kRevisions[] = {
    // 1.2 made the feature list a pointer to const pointers.
    {"clap_plugin_descriptor_t.features", typeid(const char**).name(), typeid(const char* const*).name()},
};

TEST(ClapAbi, EveryReferenceEntryMatchesOurs)
{
    const std::vector<AbiEntry> reference = officialAbi();
    const std::map<std::string, AbiEntry> ours = byName(ourAbi());
    ASSERT_FALSE(reference.empty());
    for (const AbiEntry& ref : reference) {
        const auto it = ours.find(ref.name);
        ASSERT_NE(it, ours.end()) << ref.name;
        AbiEntry expected = ref;
        for (const Revision& r : kRevisions) {
            if (ref.name != r.name)
                continue;
            EXPECT_EQ(ref.text, r.referenceType) << ref.name;
            expected.text = r.ourType;
        }
        EXPECT_EQ(it->second, expected) << "ours:      " << describe(it->second) << "\n"
                                        << "expected:  " << describe(expected);
    }
}

std::size_t alignUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

// A field left out of the lists would leave a hole in its record that padding cannot explain.
void expectFieldsTileRecords(const std::vector<AbiEntry>& entries, const char* which)
{
    for (const AbiEntry& record : entries) {
        if (record.kind != AbiKind::Struct)
            continue;
        std::vector<AbiEntry> fields;
        for (const AbiEntry& e : entries)
            if (e.kind == AbiKind::Field && e.owner == record.name)
                fields.push_back(e);
        ASSERT_FALSE(fields.empty()) << which << ": " << record.name;
        std::stable_sort(fields.begin(), fields.end(),
                         [](const AbiEntry& a, const AbiEntry& b) { return a.offset < b.offset; });
        std::size_t end = 0;
        for (const AbiEntry& f : fields) {
            // Union members share an offset; anything else starts at the next aligned byte.
            if (f.offset >= end) {
                EXPECT_EQ(f.offset, alignUp(end, f.align)) << which << ": hole before " << f.name;
            }
            end = std::max(end, f.offset + f.size);
        }
        EXPECT_EQ(record.size, alignUp(end, record.align)) << which << ": hole at the end of " << record.name;
    }
}

TEST(ClapAbi, ListedFieldsCoverEveryRecord)
{
    expectFieldsTileRecords(officialAbi(), "reference");
    expectFieldsTileRecords(ourAbi(), "ours");
}

// Names the reference defines that the lists deliberately leave out.
const std::set<std::string>& notCompared()
{
    static const std::set<std::string> names = {
        // Language helpers; ours are checked by compiling as C, C++ and with MinGW.
        "CLAP_ABI", "CLAP_EXPORT", "CLAP_CONSTEXPR", "CLAP_NODISCARD", "CLAP_HAS_CXX11", "CLAP_HAS_CXX17",
        "CLAP_HAS_CXX20",
        // The reference is an older 1.x release; the version is checked on its own.
        "CLAP_VERSION", "CLAP_VERSION_INIT", "CLAP_VERSION_MINOR", "CLAP_VERSION_REVISION"};
    return names;
}

std::set<std::string> listedNames()
{
    std::set<std::string> names;
#define VEL_NAME(N) names.insert(#N);
    VEL_CLAP_STRUCTS(VEL_NAME)
    VEL_CLAP_CONSTANTS(VEL_NAME)
    VEL_CLAP_STRINGS(VEL_NAME)
#undef VEL_NAME
    return names;
}

// Every record and constant defined in the reference headers, found by reading their text.
std::set<std::string> referenceNames()
{
    const std::regex define(R"(^\s*#\s*define\s+(CLAP_[A-Z0-9_]+))");
    const std::regex assigned(R"(\b(CLAP_[A-Z0-9_]+)\s*(\[\s*\])?\s*=(?!=))");
    const std::regex enumerator(R"(^\s*(CLAP_[A-Z0-9_]+)\s*(,|//|$))");
    const std::regex record(R"(typedef\s+struct\s+(clap_[a-z0-9_]+))");
    std::set<std::string> names;
    for (const auto& file : std::filesystem::recursive_directory_iterator(VEL_CLAP_REFERENCE_DIR)) {
        if (file.path().extension() != ".h")
            continue;
        std::ifstream in(file.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            const std::string code = line.substr(0, line.find("//"));
            if (std::regex_search(line, m, define))
                names.insert(m[1]);
            if (std::regex_search(code, m, assigned))
                names.insert(m[1]);
            if (std::regex_search(line, m, enumerator))
                names.insert(m[1]);
            if (std::regex_search(code, m, record))
                names.insert(m[1].str() + "_t");
        }
    }
    return names;
}

TEST(ClapAbi, ListsCoverEveryReferenceName)
{
    const std::set<std::string> found = referenceNames();
    ASSERT_GT(found.size(), 150u);
    const std::set<std::string> listed = listedNames();
    for (const std::string& name : found)
        EXPECT_TRUE(listed.count(name) || notCompared().count(name)) << name << " is not compared";
}

TEST(ClapAbi, CSeesTheSameRecordSizes)
{
    std::vector<std::size_t> cxx;
    for (const AbiEntry& e : ourAbi())
        if (e.kind == AbiKind::Struct)
            cxx.push_back(e.size);
    ASSERT_EQ(vel_clap_c_size_count, cxx.size());
    for (std::size_t i = 0; i < cxx.size(); ++i)
        EXPECT_EQ(vel_clap_c_sizes[i], cxx[i]) << i;
}

} // namespace
