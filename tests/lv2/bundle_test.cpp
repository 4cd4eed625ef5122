// The built LV2 bundles as Debian's LV2 tools see them: lv2_validate against the installed LV2
// schemas, lilv's lv2info for the plug-in, its ports and its editor, and the ports' units in
// the .ttl itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

struct Output {
    int status = -1;
    std::string text;
};

// A command's standard output and error together, and its exit status.
Output runCommand(const std::string& command)
{
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.text.append(buffer, n);
    out.status = pclose(pipe);
    return out;
}

std::string quotedPath(const fs::path& path)
{
    std::string out = "'";
    out += path.string();
    out += '\'';
    return out;
}

std::vector<fs::path> ttlFiles(const fs::path& bundle)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(bundle))
        if (entry.path().extension() == ".ttl")
            files.push_back(entry.path());
    return files;
}

struct BundleCase {
    const char* name;
    const char* path;
};
const BundleCase kBundles[] = {{"Ivra", IVRA_LV2_BUNDLE}, {"DemoGain", DEMO_LV2_BUNDLE}};

class Bundle : public ::testing::TestWithParam<BundleCase> {};

TEST_P(Bundle, ValidatesWithoutErrorsOrWarnings)
{
    const std::vector<fs::path> files = ttlFiles(GetParam().path);
    ASSERT_GE(files.size(), 2u) << "manifest.ttl and the plug-in's .ttl";
    std::string command = LV2_VALIDATE;
    for (const fs::path& file : files) {
        command += " ";
        command += quotedPath(file);
    }
    const Output out = runCommand(command);
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_NE(out.text.find("Found 0 errors"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("error:"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("warning:"), std::string::npos) << out.text;
}

INSTANTIATE_TEST_SUITE_P(Lv2, Bundle, ::testing::ValuesIn(kBundles),
                         [](const auto& info) { return std::string(info.param.name); });

// One port as lv2info lists it.
struct PortListing {
    std::string types, symbol, name, minimum, maximum, defaultValue, properties, scalePoints;
};

// lv2info's report of one plug-in, with only the bundle (and the installed LV2 schemas,
// which name the classes) on the search path.
std::string lv2info(const fs::path& bundle, const std::string& uri)
{
    // A folder of the running test's own: CTest runs the cases of this program side by side.
    const fs::path searchPath =
        vel::testing::scratchFolder(vel::testing::testFileName() + "_lv2_path_" + bundle.stem().string(), true);
    fs::create_directory_symlink(fs::absolute(bundle), searchPath / bundle.filename());
    const Output out = runCommand("LV2_PATH=" + quotedPath(searchPath) + ":/usr/lib/lv2 " + LV2INFO + " " + uri);
    EXPECT_EQ(out.status, 0) << out.text;
    return out.text;
}

// lilv lists a port's types and properties in no fixed order.
std::string sortedWords(const std::string& words)
{
    std::istringstream in(words);
    std::vector<std::string> list{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    std::sort(list.begin(), list.end());
    std::string out;
    for (const std::string& word : list)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

std::map<int, PortListing> portsOf(const std::string& report)
{
    std::map<int, PortListing> ports;
    std::istringstream lines(report);
    std::string line, field;
    PortListing* port = nullptr;
    const std::regex portLine(R"(^\tPort (\d+):$)");
    const std::regex fieldLine(R"(^\t\t(\w[\w ]*):\s*(.*)$)");
    const std::regex continuation(R"(^\t\t\s+(\S.*)$)");
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, portLine)) {
            port = &ports[std::stoi(m[1])];
            field.clear();
        } else if (port && std::regex_match(line, m, fieldLine)) {
            field = m[1];
            const std::string value = m[2];
            if (field == "Type")
                port->types = value;
            else if (field == "Symbol")
                port->symbol = value;
            else if (field == "Name")
                port->name = value;
            else if (field == "Minimum")
                port->minimum = value;
            else if (field == "Maximum")
                port->maximum = value;
            else if (field == "Default")
                port->defaultValue = value;
            else if (field == "Properties")
                port->properties = value;
        } else if (port && std::regex_match(line, m, continuation)) {
            const std::string value = m[1];
            if (field == "Type")
                port->types += " " + value;
            else if (field == "Properties")
                port->properties += " " + value;
            else if (field == "Scale Points")
                port->scalePoints += (port->scalePoints.empty() ? "" : ", ") + value;
        }
    }
    for (auto& [index, port] : ports) {
        port.types = sortedWords(port.types);
        port.properties = sortedWords(port.properties);
    }
    return ports;
}

const std::string kLv2 = "http://lv2plug.in/ns/lv2core#";
const std::string kControlIn = sortedWords(kLv2 + "ControlPort " + kLv2 + "InputPort");
const std::string kControlOut = sortedWords(kLv2 + "ControlPort " + kLv2 + "OutputPort");

TEST(Lv2Info, ListsIvraWithItsClassVersionStateAndEditor)
{
    const std::string report = lv2info(IVRA_LV2_BUNDLE, "https://kavlo.com/plugins/ivra");
    EXPECT_NE(report.find("Name:              Ivra"), std::string::npos) << report;
    EXPECT_NE(report.find("Class:             Utility Plugin"), std::string::npos) << report;
    EXPECT_NE(report.find("Author:            Kavlo"), std::string::npos) << report;
    EXPECT_NE(report.find("Extension Data:    http://lv2plug.in/ns/ext/state#interface"), std::string::npos);
    EXPECT_NE(report.find("Binary:            file://"), std::string::npos);
    // Both editors, the Gtk one first (the one a Gtk host takes), each from the bundle's binary.
    // Searched, not matched by a pattern: a pattern over the whole report recurses per line.
    const size_t uis = report.find("UIs:\n");
    auto uiAt = [&](const std::string& uri, const std::string& type) {
        const std::string entry =
            "\t\t" + uri + "\n\t\t\tClass:  http://lv2plug.in/ns/extensions/ui#" + type + "\n\t\t\tBinary: file://";
        const size_t at = report.find(entry, uis);
        const size_t end = at == std::string::npos ? at : report.find('\n', at + entry.size());
        const std::string binary = end == std::string::npos ? "" : report.substr(at + entry.size(), end - at - entry.size());
        EXPECT_TRUE(binary.ends_with("/Ivra.lv2/Ivra.so")) << uri << "\n" << report;
        return at;
    };
    ASSERT_NE(uis, std::string::npos) << report;
    const size_t gtk = uiAt("https://kavlo.com/plugins/ivra#gtk3ui", "Gtk3UI");
    const size_t x11 = uiAt("https://kavlo.com/plugins/ivra#ui", "X11UI");
    ASSERT_NE(gtk, std::string::npos) << report;
    ASSERT_NE(x11, std::string::npos) << report;
    EXPECT_LT(gtk, x11) << report;
}

TEST(Lv2Info, ListsIvrasPortsAsItsParametersAndMeters)
{
    const std::map<int, PortListing> ports = portsOf(lv2info(IVRA_LV2_BUNDLE, "https://kavlo.com/plugins/ivra"));
    ASSERT_EQ(ports.size(), 19u);
    const char* audio[4][3] = {{"in_left", "Left In", "InputPort"},
                               {"in_right", "Right In", "InputPort"},
                               {"out_left", "Left Out", "OutputPort"},
                               {"out_right", "Right Out", "OutputPort"}};
    for (int i = 0; i < 4; ++i) {
        const PortListing& p = ports.at(i);
        EXPECT_EQ(p.symbol, audio[i][0]);
        EXPECT_EQ(p.name, audio[i][1]);
        EXPECT_EQ(p.types, sortedWords(kLv2 + "AudioPort " + kLv2 + audio[i][2])) << i;
    }
    const std::string toggled = kLv2 + "toggled";
    struct Control {
        const char *symbol, *name, *minimum, *maximum, *defaultValue;
        std::string properties;
    };
    const Control controls[] = {
        {"gain", "Gain", "-60.000000", "24.000000", "0.000000", ""},
        {"pan", "Balance", "-100.000000", "100.000000", "0.000000", ""},
        {"width", "Width", "0.000000", "200.000000", "100.000000", ""},
        {"phase_left", "Phase Left", "0.000000", "1.000000", "0.000000", toggled},
        {"phase_right", "Phase Right", "0.000000", "1.000000", "0.000000", toggled},
        {"swap", "Swap", "0.000000", "1.000000", "0.000000", toggled},
        {"mono", "Mono", "0.000000", "2.000000", "0.000000", sortedWords(kLv2 + "integer " + kLv2 + "enumeration")},
        {"mono_below", "Mono Below", "20.000000", "500.000000", "120.000000",
         "http://lv2plug.in/ns/ext/port-props#logarithmic"},
        {"dc_filter", "DC Filter", "0.000000", "1.000000", "0.000000", toggled},
        {"mute", "Mute", "0.000000", "1.000000", "0.000000", toggled},
        {"gain_cap", "0 dB Max", "0.000000", "1.000000", "0.000000", toggled},
    };
    for (int i = 0; i < 11; ++i) {
        const PortListing& p = ports.at(4 + i);
        const Control& c = controls[i];
        EXPECT_EQ(p.types, kControlIn) << c.symbol;
        EXPECT_EQ(p.symbol, c.symbol);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.minimum, c.minimum) << c.symbol;
        EXPECT_EQ(p.maximum, c.maximum) << c.symbol;
        EXPECT_EQ(p.defaultValue, c.defaultValue) << c.symbol;
        EXPECT_EQ(p.properties, c.properties) << c.symbol;
    }
    // lilv lists scale points in its own order; each label with its value.
    const std::string& points = ports.at(10).scalePoints;
    for (const char* point : {"0.0 = \"Off\"", "1.0 = \"Full\"", "2.0 = \"Bass\""})
        EXPECT_NE(points.find(point), std::string::npos) << points;
    const char* meters[4][2] = {{"meter_in_left", "Input Peak Left"},
                                {"meter_in_right", "Input Peak Right"},
                                {"meter_out_left", "Output Peak Left"},
                                {"meter_out_right", "Output Peak Right"}};
    for (int i = 0; i < 4; ++i) {
        const PortListing& p = ports.at(15 + i);
        EXPECT_EQ(p.types, kControlOut);
        EXPECT_EQ(p.symbol, meters[i][0]);
        EXPECT_EQ(p.name, meters[i][1]);
        EXPECT_EQ(p.minimum, "-60.000000");
        EXPECT_EQ(p.defaultValue, "-60.000000");
    }
}

TEST(Lv2Info, ListsTheDemosFactoryPresets)
{
    const std::string report = lv2info(DEMO_LV2_BUNDLE, "https://kavlo.com/plugins/demo-gain");
    EXPECT_NE(report.find("Class:             Mixer Plugin"), std::string::npos) << report;
    const size_t presets = report.find("Presets:");
    ASSERT_NE(presets, std::string::npos) << report;
    for (const char* name : {"Unity", "Quieter", "Louder", "Whisper", "Lean Left", "Lean Right", "Flipped", "Mono",
                             "Narrow", "Wide", "Extra Wide", "Wide Quiet", "Mono Left"})
        EXPECT_NE(report.find(std::string("\t         ") + name + "\n", presets), std::string::npos) << name;
}

// Each preset as the values its state text sets, read from presets.ttl as triples.
TEST(Lv2Bundle, GivesEachOfTheDemosPresetsItsValues)
{
    const Output out = runCommand(std::string(SERDI) + " -i turtle -o ntriples " +
                                  quotedPath(fs::path(DEMO_LV2_BUNDLE) / "presets.ttl"));
    ASSERT_EQ(out.status, 0) << out.text;
    std::map<std::string, std::string> labelOf, symbolOf, valueOf;
    std::multimap<std::string, std::string> portsOf;
    const std::regex label(R"re(^<(\S+)> <http://www\.w3\.org/2000/01/rdf-schema#label> "([^"]+)" \.$)re");
    const std::regex port(R"re(^<(\S+)> <http://lv2plug\.in/ns/lv2core#port> (_:\S+) \.$)re");
    const std::regex symbol(R"re(^(_:\S+) <http://lv2plug\.in/ns/lv2core#symbol> "(\w+)" \.$)re");
    const std::regex value(R"re(^(_:\S+) <http://lv2plug\.in/ns/ext/presets#value> "([-0-9.e]+)"\S* \.$)re");
    std::istringstream lines(out.text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, label))
            labelOf[m[1]] = m[2];
        else if (std::regex_match(line, m, port))
            portsOf.emplace(m[1], m[2]);
        else if (std::regex_match(line, m, symbol))
            symbolOf[m[1]] = m[2];
        else if (std::regex_match(line, m, value))
            valueOf[m[1]] = m[2];
    }
    EXPECT_EQ(labelOf.size(), 13u);
    std::map<std::string, std::map<std::string, double>> presets;
    for (const auto& [preset, node] : portsOf)
        presets[labelOf[preset]][symbolOf[node]] = std::stod(valueOf[node]);
    const std::map<std::string, double> wideQuiet = {{"gain", -12}, {"pan", 0}, {"width", 160}, {"phase", 0}};
    const std::map<std::string, double> leanLeft = {{"gain", 0}, {"pan", -40}, {"width", 100}, {"phase", 0}};
    EXPECT_EQ(presets["Wide Quiet"], wideQuiet);
    EXPECT_EQ(presets["Lean Left"], leanLeft);
    EXPECT_EQ(presets["Flipped"]["phase"], 1.0);
}

// The units lv2info does not show, read from the .ttl as triples: each port's symbol with its
// unit.
TEST(Lv2Bundle, GivesIvrasControlsAndMetersTheirUnits)
{
    const Output out =
        runCommand(std::string(SERDI) + " -i turtle -o ntriples " + quotedPath(fs::path(IVRA_LV2_BUNDLE) / "Ivra.ttl"));
    ASSERT_EQ(out.status, 0) << out.text;
    std::map<std::string, std::string> symbolOf, unitOf;
    const std::regex symbol(R"re(^(_:\S+) <http://lv2plug\.in/ns/lv2core#symbol> "(\w+)" \.$)re");
    const std::regex unit(
        R"re(^(_:\S+) <http://lv2plug\.in/ns/extensions/units#unit> <http://lv2plug\.in/ns/extensions/units#(\w+)> \.$)re");
    std::istringstream lines(out.text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, symbol))
            symbolOf[m[1]] = m[2];
        else if (std::regex_match(line, m, unit))
            unitOf[m[1]] = m[2];
    }
    std::map<std::string, std::string> units;
    for (const auto& [node, name] : symbolOf)
        units[name] = unitOf.count(node) ? unitOf[node] : "";
    const std::map<std::string, std::string> expected = {{"in_left", ""},
                                                         {"in_right", ""},
                                                         {"out_left", ""},
                                                         {"out_right", ""},
                                                         {"gain", "db"},
                                                         {"pan", ""},
                                                         {"width", "pc"},
                                                         {"phase_left", ""},
                                                         {"phase_right", ""},
                                                         {"swap", ""},
                                                         {"mono", ""},
                                                         {"mono_below", "hz"},
                                                         {"dc_filter", ""},
                                                         {"mute", ""},
                                                         {"gain_cap", ""},
                                                         {"meter_in_left", "db"},
                                                         {"meter_in_right", "db"},
                                                         {"meter_out_left", "db"},
                                                         {"meter_out_right", "db"}};
    EXPECT_EQ(units, expected);
}

// The version is the project's one number: 1.x.y gives minor x and micro y, and the release 1.x.y.
TEST(Lv2Bundle, CarriesTheProjectsVersion)
{
    const Output out =
        runCommand(std::string(SERDI) + " -i turtle -o ntriples " + quotedPath(fs::path(IVRA_LV2_BUNDLE) / "Ivra.ttl"));
    ASSERT_EQ(out.status, 0) << out.text;
    std::string version = IVRA_PROJECT_VERSION;
    const size_t first = version.find('.'), second = version.find('.', first + 1);
    const std::string minor = version.substr(first + 1, second - first - 1), micro = version.substr(second + 1);
    const std::string subject = "<https://kavlo.com/plugins/ivra> ";
    EXPECT_NE(out.text.find(subject + "<http://lv2plug.in/ns/lv2core#minorVersion> \"" + minor), std::string::npos)
        << out.text;
    EXPECT_NE(out.text.find(subject + "<http://lv2plug.in/ns/lv2core#microVersion> \"" + micro), std::string::npos);
    // The release itself, whole, as the other formats show it.
    EXPECT_NE(out.text.find("<http://usefulinc.com/ns/doap#revision> \"" + version + "\""), std::string::npos)
        << out.text;
}

} // namespace
