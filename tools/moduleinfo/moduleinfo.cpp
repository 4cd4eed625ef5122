// vel-moduleinfo MODULE OUT.json: loads a VST3 module through GetPluginFactory, as a host
// does, and writes the moduleinfo.json that hosts read instead of loading the module: the
// factory's information and every class with its id, category, names and flags.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "vel/hosting/vst3_plugin.h"
#include "vel/vst3/class_id.h"

namespace {

using namespace vel::vst3;

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative, pass the
    // test against 0x20 and be escaped as control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string bounded(const char* text, size_t capacity)
{
    size_t n = 0;
    // The bound is tested before the byte is read, so a field with no terminator is not read past
    // its end.
    while (n < capacity && text[n])
        ++n;
    return std::string(text, n);
}

// Splits the list at each bar into a JSON array. "Fx|Reverb" has 9 characters: the first pass
// takes 0 to 2, the second starts at 3, finds no bar and takes the rest, and start becomes 10,
// which ends the loop. Empty input gives [], while a trailing bar, as in "Fx|", adds an empty last
// element because start may equal the size.
std::string subCategoryArray(const std::string& joined)
{
    std::string out = "[";
    size_t start = 0;
    while (start <= joined.size() && !joined.empty()) {
        const size_t bar = joined.find('|', start);
        const size_t end = bar == std::string::npos ? joined.size() : bar;
        // The text starts as the bracket alone, so a size above 1 means an element is already
        // there and a comma is due.
        out += (out.size() > 1 ? ", " : "") + quoted(joined.substr(start, end - start));
        start = end + 1;
    }
    return out + "]";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vel-moduleinfo MODULE OUT.json\n");
        return 2;
    }
    std::string error;
    // Kept in scope to the end of main, because the factory below is a raw pointer obtained from
    // it.
    std::shared_ptr<vel::hosting::Vst3Module> module = vel::hosting::Vst3Module::load(argv[1], error);
    if (!module) {
        std::fprintf(stderr, "vel-moduleinfo: %s\n", error.c_str());
        return 1;
    }
    IPluginFactory* factory = module->factory();
    // Zeroed first, so if the factory fills nothing in, the strings come out empty and each flag
    // reads false.
    PFactoryInfo info{};
    factory->getFactoryInfo(&info);
    std::string classes;
    std::string moduleName, moduleVersion;
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        PClassInfo2 c{};
        // The fuller record is preferred. When the module has no second factory interface, or that
        // call fails, the basic record supplies id, category, name and cardinality; vendor,
        // version and SDK version are then written as "", the subcategories as [] and the class
        // flags as 0. A class that neither call can describe is left out.
        if (!module->factory2() || module->factory2()->getClassInfo2(i, &c) != kResultOk) {
            PClassInfo basic{};
            if (factory->getClassInfo(i, &basic) != kResultOk)
                continue;
            std::memcpy(c.cid, basic.cid, 16);
            std::memcpy(c.category, basic.category, sizeof basic.category);
            std::memcpy(c.name, basic.name, sizeof basic.name);
            c.cardinality = basic.cardinality;
        }
        const std::string name = bounded(c.name, sizeof c.name);
        const std::string version = bounded(c.version, sizeof c.version);
        // The module takes its name and version together from the first class that has a name.
        // Later classes do not change them.
        if (moduleName.empty()) {
            moduleName = name;
            moduleVersion = version;
        }
        // The separator goes before each entry but the first, since JSON allows no comma after the
        // last one.
        classes += std::string(classes.empty() ? "" : ",\n") + "    {\n" + "      \"CID\": " + quoted(uidText(c.cid)) +
                   ",\n" + "      \"Category\": " + quoted(bounded(c.category, sizeof c.category)) + ",\n" +
                   "      \"Name\": " + quoted(name) + ",\n" +
                   "      \"Vendor\": " + quoted(bounded(c.vendor, sizeof c.vendor)) + ",\n" +
                   "      \"Version\": " + quoted(version) + ",\n" +
                   "      \"SDKVersion\": " + quoted(bounded(c.sdkVersion, sizeof c.sdkVersion)) + ",\n" +
                   "      \"Sub Categories\": " + subCategoryArray(bounded(c.subCategories, sizeof c.subCategories)) +
                   ",\n" + "      \"Class Flags\": " + std::to_string(c.classFlags) + ",\n" +
                   "      \"Cardinality\": " + std::to_string(c.cardinality) + ",\n" + "      \"Snapshots\": []\n    }";
    }
    // Returns bare words, which are put in without quoted() so that they read as JSON booleans and
    // not strings.
    auto flag = [&](int32 bit) { return (info.flags & bit) ? "true" : "false"; };
    const std::string json =
        "{\n  \"Name\": " + quoted(moduleName) + ",\n  \"Version\": " + quoted(moduleVersion) +
        ",\n  \"Factory Info\": {\n    \"Vendor\": " + quoted(bounded(info.vendor, sizeof info.vendor)) +
        ",\n    \"URL\": " + quoted(bounded(info.url, sizeof info.url)) +
        ",\n    \"E-Mail\": " + quoted(bounded(info.email, sizeof info.email)) +
        ",\n    \"Flags\": {\n      \"Unicode\": " + flag(PFactoryInfo::kUnicode) +
        ",\n      \"Classes Discardable\": " + flag(PFactoryInfo::kClassesDiscardable) +
        ",\n      \"Component Non Discardable\": " + flag(PFactoryInfo::kComponentNonDiscardable) +
        "\n    }\n  },\n  \"Compatibility\": [],\n  \"Classes\": [\n" + classes + "\n  ]\n}\n";
    // Binary mode keeps the line ends as "\n" on Windows too. A failed open needs no check of its
    // own: it leaves the stream in a failed state, the write does nothing, and good() reports it.
    std::ofstream out(argv[2], std::ios::binary);
    out << json;
    if (!out.good()) {
        std::fprintf(stderr, "vel-moduleinfo: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
