// vel-host as a user runs it: the built program, the built Ivra.clap and WAV files made here.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/scratch.h"
#include "tests/support/wait_until.h"
#ifdef VEL_HOST_EDITOR_TESTS
#include "tests/gfx/golden.h"
#include "tests/gfx/png_reader.h"

#include <algorithm>
#include <array>
#include <sys/wait.h>
#endif
#ifdef VEL_HOST_EDIT_TESTS
#include "tests/support/x_server.h"
#endif

namespace {

namespace fs = std::filesystem;

struct HostRun {
    int status = 0;
    std::string out, err;
};

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh, empty folder for one test.
fs::path scratch() { return vel::testing::scratchFolder(fs::path("vel_host") / vel::testing::testFileName(), true); }

// Runs vel-host with the arguments, its output caught in files beside the test's own.
HostRun velHost(const fs::path& dir, const std::vector<std::string>& args)
{
    std::string command = std::string("\"") + VEL_HOST_PATH + "\"";
    // Mesa's drivers keep allocations the sanitizer build's leak check cannot even name once
    // they are unloaded, and its threads can crash the check itself at exit; the editor's own
    // resources are leak-checked in-process and over a fake view.
    if (!args.empty() && (args[0] == "editor" || args[0] == "edit"))
        command = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + command;
    for (const std::string& arg : args)
        command += " \"" + arg + "\"";
    fs::path capture = dir.parent_path() / (dir.filename().string() + ".capture");
    fs::create_directories(capture);
    command += " >\"" + (capture / "out").string() + "\" 2>\"" + (capture / "err").string() + "\"";
    HostRun run;
    run.status = std::system(command.c_str());
    run.out = slurp(capture / "out");
    run.err = slurp(capture / "err");
    return run;
}

struct Audio {
    SF_INFO info{};
    std::vector<float> samples; // interleaved
    float at(sf_count_t frame, int channel) const { return samples[size_t(frame * info.channels + channel)]; }
};

// A test signal whose channels differ: a sine on the left, another with an offset on the right.
void writeWav(const fs::path& path, int format, int channels, int rate, sf_count_t frames)
{
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(size_t(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] =
                c == 0 ? 0.5f * float(std::sin(0.05 * double(i))) : 0.1f + 0.3f * float(std::sin(0.031 * double(i)));
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
}

Audio readWav(const fs::path& path)
{
    Audio audio;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &audio.info);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return audio;
    }
    audio.samples.resize(size_t(audio.info.frames * audio.info.channels));
    EXPECT_EQ(sf_readf_float(file, audio.samples.data(), audio.info.frames), audio.info.frames);
    sf_close(file);
    return audio;
}

std::vector<std::string> folderNames(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool oneLineError(const std::string& err)
{
    return err.rfind("vel-host: ", 0) == 0 && err.size() > 11 && err.find('\n') == err.size() - 1;
}

// --- render keeps the file's shape ---

struct FormatCase {
    const char* label;
    int format, channels, rate;
    sf_count_t frames;
    const char* block; // does not divide the length, so the last block is short
    double tolerance;  // defaults pass the signal through; one step of the encoding at most
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class RenderFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RenderFormat, KeepsFormatLengthAndRate)
{
    const FormatCase& c = GetParam();
    fs::path dir = scratch();
    writeWav(dir / "in.wav", c.format, c.channels, c.rate, c.frames);
    HostRun run = velHost(dir, {"render", vel::testing::pluginPath(), (dir / "in.wav").string(),
                                (dir / "out.wav").string(), "--block", c.block});
    ASSERT_EQ(run.status, 0) << run.err;
    Audio in = readWav(dir / "in.wav"), out = readWav(dir / "out.wav");
    EXPECT_EQ(out.info.format, in.info.format);
    EXPECT_EQ(out.info.channels, c.channels);
    EXPECT_EQ(out.info.samplerate, c.rate);
    ASSERT_EQ(out.info.frames, c.frames);
    double worst = 0.0;
    for (size_t i = 0; i < in.samples.size(); ++i)
        worst = std::fmax(worst, std::fabs(double(out.samples[i]) - double(in.samples[i])));
    EXPECT_LE(worst, c.tolerance);
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"in.wav", "out.wav"})) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RenderFormat,
    ::testing::Values(FormatCase{"pcm16_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 1000, "512", 1.0 / 32768},
                      FormatCase{"float_stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 4097, "100", 1e-6},
                      FormatCase{"pcm24_mono", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 96000, 777, "64", 0.0}),
    [](const auto& info) { return std::string(info.param.label); });

// --- settings by name, key, id and value text ---

class RenderWidth : public ::testing::TestWithParam<const char*> {};

TEST_P(RenderWidth, ZeroMakesBothChannelsEqual)
{
    fs::path dir = scratch();
    writeWav(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 3000);
    HostRun run = velHost(dir, {"render", vel::testing::pluginPath(), (dir / "in.wav").string(),
                                (dir / "out.wav").string(), "--set", GetParam()});
    ASSERT_EQ(run.status, 0) << run.err;
    Audio out = readWav(dir / "out.wav");
    ASSERT_EQ(out.info.frames, 3000);
    double difference = 0.0, level = 0.0;
    for (sf_count_t i = 0; i < out.info.frames; ++i) {
        difference = std::fmax(difference, std::fabs(out.at(i, 0) - out.at(i, 1)));
        level = std::fmax(level, std::fabs(out.at(i, 0)));
    }
    EXPECT_LE(difference, 1e-6);
    EXPECT_GT(level, 0.1); // mono, not silence
}

INSTANTIATE_TEST_SUITE_P(Spellings, RenderWidth, ::testing::Values("Width=0", "width=0 %", "WIDTH = 0%", "2=0"),
                         vel::testing::PrintedCaseName());

// --- errors ---

struct ErrorCase {
    const char* label;
    std::vector<std::string> args; // {plugin}, {in}, {out}, {text}, {dir} stand for the paths
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class RenderError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RenderError, FailsWithOneLineAndWritesNothing)
{
    fs::path dir = scratch();
    writeWav(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 500);
    std::ofstream(dir / "notes.txt") << "not audio at all\n";
    const std::map<std::string, std::string> paths = {{"{plugin}", vel::testing::pluginPath()},
                                                      {"{in}", (dir / "in.wav").string()},
                                                      {"{out}", (dir / "out.wav").string()},
                                                      {"{text}", (dir / "notes.txt").string()},
                                                      {"{dir}", dir.string()}};
    std::vector<std::string> args;
    for (std::string arg : GetParam().args) {
        for (const auto& [key, path] : paths)
            if (size_t at = arg.find(key); at != std::string::npos)
                arg.replace(at, key.size(), path);
        args.push_back(arg);
    }
    HostRun run = velHost(dir, args);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(oneLineError(run.err)) << run.err;
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"in.wav", "notes.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderError,
    ::testing::Values(ErrorCase{"missing_input", {"render", "{plugin}", "{dir}/none.wav", "{out}"}},
                      ErrorCase{"input_not_audio", {"render", "{plugin}", "{text}", "{out}"}},
                      ErrorCase{"input_is_folder", {"render", "{plugin}", "{dir}", "{out}"}},
                      ErrorCase{"unknown_parameter", {"render", "{plugin}", "{in}", "{out}", "--set", "Loudness=3"}},
                      ErrorCase{"unknown_choice", {"render", "{plugin}", "{in}", "{out}", "--set", "Mono=Sideways"}},
                      ErrorCase{"unreadable_balance", {"render", "{plugin}", "{in}", "{out}", "--set", "Balance=Q5"}},
                      ErrorCase{"empty_value", {"render", "{plugin}", "{in}", "{out}", "--set", "Gain="}},
                      ErrorCase{"huge_id", {"render", "{plugin}", "{in}", "{out}", "--set", "99999999999999999999=1"}},
                      ErrorCase{"missing_state", {"render", "{plugin}", "{in}", "{out}", "--load-state", "{dir}/s"}},
                      ErrorCase{"state_is_folder", {"render", "{plugin}", "{in}", "{out}", "--load-state", "{dir}"}},
                      ErrorCase{"missing_plugin", {"render", "{dir}/none.clap", "{in}", "{out}"}},
                      ErrorCase{"plugin_not_a_library", {"render", "{text}", "{in}", "{out}"}},
                      ErrorCase{"output_folder_missing", {"render", "{plugin}", "{in}", "{dir}/no/out.wav"}},
                      ErrorCase{"block_zero", {"render", "{plugin}", "{in}", "{out}", "--block", "0"}},
                      ErrorCase{"set_without_equals", {"render", "{plugin}", "{in}", "{out}", "--set", "Gain"}},
                      ErrorCase{"missing_output_name", {"render", "{plugin}", "{in}"}},
                      ErrorCase{"info_missing_plugin", {"info", "{dir}/none.clap"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RenderFailure, KeepsAnEarlierOutputAsItWas)
{
    fs::path dir = scratch();
    writeWav(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 500);
    std::ofstream(dir / "out.wav") << "earlier";
    HostRun run = velHost(dir, {"render", vel::testing::pluginPath(), (dir / "in.wav").string(),
                                (dir / "out.wav").string(), "--set", "Mono=Sideways"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(slurp(dir / "out.wav"), "earlier");
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// --- state files ---

TEST(RenderState, SettingTravelsThroughAStateFile)
{
    std::string error;
    auto hosted = vel::hosting::HostedPlugin::load(vel::testing::pluginPath(), error);
    ASSERT_TRUE(hosted) << error;
    if (!hosted->extension<clap_plugin_state>(CLAP_EXT_STATE))
        GTEST_SKIP() << "the plug-in offers no clap.state yet";
    hosted.reset();

    fs::path dir = scratch();
    std::string plugin = vel::testing::pluginPath(), in = (dir / "in.wav").string();
    writeWav(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 2000);
    HostRun first = velHost(dir, {"render", plugin, in, (dir / "set.wav").string(), "--set", "Width=0", "--set",
                                  "Balance=L40", "--save-state", (dir / "narrow.state").string()});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_FALSE(slurp(dir / "narrow.state").empty());
    HostRun second = velHost(
        dir, {"render", plugin, in, (dir / "loaded.wav").string(), "--load-state", (dir / "narrow.state").string()});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(readWav(dir / "loaded.wav").samples, readWav(dir / "set.wav").samples);
    EXPECT_NE(readWav(dir / "loaded.wav").samples, readWav(dir / "in.wav").samples);

    // A state that cannot be written fails the whole run: no audio either.
    HostRun unwritable = velHost(
        dir, {"render", plugin, in, (dir / "lost.wav").string(), "--save-state", (dir / "no" / "s.state").string()});
    EXPECT_NE(unwritable.status, 0);
    EXPECT_TRUE(oneLineError(unwritable.err)) << unwritable.err;
    EXPECT_FALSE(fs::exists(dir / "lost.wav"));
    for (const std::string& name : folderNames(dir))
        EXPECT_NE(name.front(), '.') << "a temporary file was left: " << name;
}

// A restored session is heard at its own setting from the first frame, with no glide from the
// defaults, although the state arrives after activation as in a DAW.
TEST(RenderState, LoadedStateHoldsFromTheFirstFrame)
{
    fs::path dir = scratch();
    std::string in = (dir / "in.wav").string(), state = (dir / "session.state").string();
    {
        SF_INFO info{};
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        info.channels = 2;
        info.samplerate = 48000;
        SNDFILE* file = sf_open(in.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        std::vector<float> steady(2 * 12000);
        for (size_t i = 0; i < steady.size(); i += 2) {
            steady[i] = 0.5f;
            steady[i + 1] = 0.1f;
        }
        sf_writef_float(file, steady.data(), 12000);
        sf_close(file);
    }
    std::ofstream(state) << "vel-state 1\ngain=-6\nwidth=50\n";
    HostRun run =
        velHost(dir, {"render", vel::testing::pluginPath(), in, (dir / "out.wav").string(), "--load-state", state});
    ASSERT_EQ(run.status, 0) << run.err;
    Audio out = readWav(dir / "out.wav");
    ASSERT_EQ(out.info.frames, 12000);
    const float gain = std::pow(10.0f, -6.0f / 20.0f);
    EXPECT_NEAR(out.at(0, 0), gain * 0.4f, 1e-5f);
    EXPECT_NEAR(out.at(0, 1), gain * 0.2f, 1e-5f);
    EXPECT_NEAR(out.at(0, 0), out.at(11999, 0), 1e-6f);
}

// A failed render leaves an earlier state file as it was: audio and state go together.
TEST(RenderState, FailedRenderKeepsAnEarlierStateFile)
{
    fs::path dir = scratch();
    std::string in = (dir / "in.wav").string(), state = (dir / "s.state").string();
    writeWav(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 2000);
    std::ofstream(state) << "earlier";
    fs::create_directory(dir / "out.wav"); // the finished audio cannot take its name
    HostRun run = velHost(dir, {"render", vel::testing::pluginPath(), in, (dir / "out.wav").string(), "--set",
                                "Width=0", "--save-state", state});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(oneLineError(run.err)) << run.err;
    EXPECT_EQ(slurp(state), "earlier");
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"in.wav", "out.wav", "s.state"}));
}

// A WAV file cut off after its header was written: an error unless the user accepts it.
TEST(RenderShortFile, IsAnErrorUnlessAccepted)
{
    fs::path dir = scratch();
    writeWav(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 1000);
    const auto whole = fs::file_size(dir / "in.wav");
    fs::resize_file(dir / "in.wav", whole - 600 * 4); // 400 of 1000 frames remain
    std::string plugin = vel::testing::pluginPath(), in = (dir / "in.wav").string(), out = (dir / "out.wav").string();

    HostRun refused = velHost(dir, {"render", plugin, in, out});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(oneLineError(refused.err)) << refused.err;
    EXPECT_NE(refused.err.find("400 of 1000 frames"), std::string::npos) << refused.err;
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"in.wav"});

    HostRun accepted = velHost(dir, {"render", plugin, in, out, "--accept-short"});
    ASSERT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_NE(accepted.err.find("400 of 1000 frames"), std::string::npos) << "the note still says so";
    EXPECT_EQ(readWav(dir / "out.wav").info.frames, 400);

    // A whole file says nothing.
    writeWav(dir / "whole.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 1000);
    HostRun whole_run = velHost(dir, {"render", plugin, (dir / "whole.wav").string(), out});
    ASSERT_EQ(whole_run.status, 0) << whole_run.err;
    EXPECT_EQ(whole_run.err, "");
}

// SIGTERM and SIGHUP (a closed terminal, a stopped service) end a render as Ctrl+C does: the
// partial output goes and the status tells which signal it was.
class RenderSignal : public ::testing::TestWithParam<int> {};

TEST_P(RenderSignal, RemovesThePartialOutput)
{
    fs::path dir = scratch();
    writeWav(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 48000 * 60);
    std::string plugin = vel::testing::pluginPath(), in = (dir / "in.wav").string(), out = (dir / "out.wav").string();
    std::vector<std::string> args = {VEL_HOST_PATH, "render", plugin, in, out, "--block", "1"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, VEL_HOST_PATH, nullptr, nullptr, argv.data(), environ), 0);

    // Wait until the render writes its temporary file, then send the signal.
    const bool writing = vel::testing::waitUntil([&] {
        for (const std::string& name : folderNames(dir))
            if (name.front() == '.')
                return true;
        return false;
    });
    ASSERT_TRUE(writing) << "the render never began";
    ::kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the tool";
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam());
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"in.wav"});
}

INSTANTIATE_TEST_SUITE_P(Signals, RenderSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT), [](const auto& info) {
    return std::string(info.param == SIGTERM ? "sigterm" : info.param == SIGHUP ? "sighup" : "sigint");
});

// --- info ---

TEST(Info, ListsEveryParameterWithItsDefaultText)
{
    std::string error;
    auto hosted = vel::hosting::HostedPlugin::load(vel::testing::pluginPath(), error);
    ASSERT_TRUE(hosted) << error;
    fs::path dir = scratch();
    HostRun run = velHost(dir, {"info", vel::testing::pluginPath()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(hosted->plugin()->desc->id), std::string::npos);
    EXPECT_NE(run.out.find("audio-effect, utility, stereo"), std::string::npos);
    EXPECT_NE(run.out.find("input  0  id 0  \"Input\"  2 ch  stereo  main"), std::string::npos) << run.out;
    std::vector<clap_param_info> infos = hosted->paramInfos();
    ASSERT_FALSE(infos.empty());
    EXPECT_NE(run.out.find("Parameters: " + std::to_string(infos.size()) + "\n"), std::string::npos);
    std::istringstream lines(run.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    for (const clap_param_info& info : infos) {
        std::string id = std::to_string(info.id), text = hosted->valueText(info.id, info.default_value);
        bool found = false;
        for (const std::string& line : all) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == id && line.find(std::string("  ") + info.name + "  ") != std::string::npos &&
                line.find("  " + text + "  ") != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << "no line for parameter " << id << " " << info.name << " with " << text;
    }
}

// --- render-test and demo, the commands without input files ---

TEST(RenderTest, PrintsLevelsAndNarrowsToMono)
{
    fs::path dir = scratch();
    HostRun run = velHost(dir, {"render-test", vel::testing::pluginPath(), "--frames", "4800", "--set", "Width=0"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> levels; // "out L" -> the rest of its line
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 6 && (line.rfind("in  ", 0) == 0 || line.rfind("out ", 0) == 0))
            levels[line.substr(0, 5)] = line.substr(5);
    ASSERT_EQ(levels.size(), 4u) << run.out;
    EXPECT_NE(levels["in  L"], levels["in  R"]);
    EXPECT_EQ(levels["out L"], levels["out R"]);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(Demo, WritesAStereoSignalThatRendersThroughThePlugin)
{
    fs::path dir = scratch();
    HostRun demo = velHost(dir, {"demo", (dir / "demo.wav").string(), "--seconds", "0.5", "--rate", "44100"});
    ASSERT_EQ(demo.status, 0) << demo.err;
    Audio audio = readWav(dir / "demo.wav");
    EXPECT_EQ(audio.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(audio.info.channels, 2);
    EXPECT_EQ(audio.info.samplerate, 44100);
    ASSERT_EQ(audio.info.frames, 22050);
    double peak = 0.0, sides = 0.0, mean = 0.0;
    for (sf_count_t i = 0; i < audio.info.frames; ++i) {
        peak = std::fmax(peak, std::fmax(std::fabs(audio.at(i, 0)), std::fabs(audio.at(i, 1))));
        sides = std::fmax(sides, std::fabs(audio.at(i, 0) - audio.at(i, 1)));
        mean += audio.at(i, 0);
    }
    EXPECT_GT(peak, 0.2);
    EXPECT_LT(peak, 0.9);                              // below -1 dBFS
    EXPECT_GT(sides, 0.05);                            // a stereo signal
    EXPECT_GT(mean / double(audio.info.frames), 0.03); // with an offset for the DC filter

    HostRun render =
        velHost(dir, {"render", vel::testing::pluginPath(), (dir / "demo.wav").string(), (dir / "out.wav").string(),
                      "--set", "Width=150 %", "--set", "Mono=Bass", "--set", "DC Filter=On", "--set", "Gain=-3 dB"});
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_NE(render.out.find("set Width to 150 %"), std::string::npos) << render.out;
    EXPECT_NE(render.out.find("set Gain to -3.0 dB"), std::string::npos) << render.out;
    EXPECT_EQ(readWav(dir / "out.wav").info.frames, 22050);
}

// --- the same commands on the VST3 bundle of the same library ---

TEST(Vst3Bundle, RendersTheSamplesOfTheClapFileAndKeepsItsState)
{
    fs::path dir = scratch();
    std::string in = (dir / "in.wav").string();
    writeWav(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 3000);
    const std::vector<std::string> settings = {"--block",   "300",   "--set",      "Width=150 %", "--set",
                                               "Mono=Bass", "--set", "Gain=-3 dB", "--set",       "Balance=L30"};
    auto render = [&](const std::string& plugin, const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args = {"render", plugin, in, (dir / out).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return velHost(dir, args);
    };
    std::vector<std::string> withState = settings;
    withState.insert(withState.end(), {"--save-state", (dir / "vst3.state").string()});
    HostRun clap = render(vel::testing::pluginPath(), "clap.wav", settings);
    HostRun vst3 = render(IVRA_VST3_PATH, "vst3.wav", withState);
    ASSERT_EQ(clap.status, 0) << clap.err;
    ASSERT_EQ(vst3.status, 0) << vst3.err;
    EXPECT_EQ(vst3.out.substr(0, vst3.out.find("rendered")), clap.out.substr(0, clap.out.find("rendered")));
    const Audio a = readWav(dir / "clap.wav");
    EXPECT_EQ(readWav(dir / "vst3.wav").samples, a.samples);
    EXPECT_NE(a.samples, readWav(dir / "in.wav").samples);

    HostRun loaded =
        render(IVRA_VST3_PATH, "loaded.wav", {"--block", "300", "--load-state", (dir / "vst3.state").string()});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(readWav(dir / "loaded.wav").samples, a.samples);

    HostRun info = velHost(dir, {"info", IVRA_VST3_PATH});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Ivra " IVRA_PROJECT_VERSION " by Kavlo (VST3)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Parameters: 11\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("subcategories Fx|Tools"), std::string::npos) << info.out;
}

#ifdef IVRA_LV2_PATH
// --- and on the LV2 bundle, through lilv ---

TEST(Lv2Bundle, RendersTheSamplesOfTheClapFileAndKeepsItsState)
{
    fs::path dir = scratch();
    std::string in = (dir / "in.wav").string();
    writeWav(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 3000);
    auto render = [&](const std::string& plugin, const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args = {"render", plugin, in, (dir / out).string(), "--block", "300"};
        args.insert(args.end(), extra.begin(), extra.end());
        return velHost(dir, args);
    };
    // A generic LV2 host reads numbers, labels and switch words; the balance is a plain number.
    const std::vector<std::string> shared = {"--set", "Width=150 %",        "--set", "Mono=bass", "--set", "Gain=-3 dB",
                                             "--set", "Mono Below=0.2 kHz", "--set", "Swap=On"};
    std::vector<std::string> clapSettings = shared, lv2Settings = shared;
    clapSettings.insert(clapSettings.end(), {"--set", "Balance=L30"});
    lv2Settings.insert(lv2Settings.end(), {"--set", "Balance=-30", "--save-state", (dir / "lv2.state").string()});
    HostRun clap = render(vel::testing::pluginPath(), "clap.wav", clapSettings);
    HostRun lv2 = render(IVRA_LV2_PATH, "lv2.wav", lv2Settings);
    ASSERT_EQ(clap.status, 0) << clap.err;
    ASSERT_EQ(lv2.status, 0) << lv2.err;
    for (const char* line : {"set Width to 150 %\n", "set Mono to Bass\n", "set Gain to -3 dB\n",
                             "set Mono Below to 200 Hz\n", "set Swap to On\n", "set Balance to -30\n"})
        EXPECT_NE(lv2.out.find(line), std::string::npos) << line << lv2.out;
    // A text only the plug-in's own parser reads is refused in one line that says what is read.
    HostRun unread = render(IVRA_LV2_PATH, "never.wav", {"--set", "Balance=L30"});
    EXPECT_EQ(WEXITSTATUS(unread.status), 1);
    EXPECT_TRUE(oneLineError(unread.err)) << unread.err;
    EXPECT_NE(unread.err.find("Balance: \"L30\" is none of what the host reads for it: a number in the port's unit"),
              std::string::npos)
        << unread.err;
    EXPECT_FALSE(fs::exists(dir / "never.wav"));
    const Audio a = readWav(dir / "clap.wav");
    EXPECT_EQ(readWav(dir / "lv2.wav").samples, a.samples);
    EXPECT_NE(a.samples, readWav(dir / "in.wav").samples);

    // The state file is the LV2 state a host keeps: the control values beside the plug-in's text.
    const std::string state = slurp(dir / "lv2.state");
    EXPECT_NE(state.find("lv2:appliesTo <https://kavlo.com/plugins/ivra>"), std::string::npos) << state;
    EXPECT_NE(state.find("\nwidth=150\n"), std::string::npos) << state;
    HostRun loaded = render(IVRA_LV2_PATH, "loaded.wav", {"--load-state", (dir / "lv2.state").string()});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(readWav(dir / "loaded.wav").samples, a.samples);

    // The CLAP build's state file loads too: its text is the plug-in's state, its parameter
    // lines the control values.
    clapSettings.insert(clapSettings.end(), {"--save-state", (dir / "clap.state").string()});
    ASSERT_EQ(render(vel::testing::pluginPath(), "again.wav", clapSettings).status, 0);
    HostRun fromClap = render(IVRA_LV2_PATH, "from-clap.wav", {"--load-state", (dir / "clap.state").string()});
    ASSERT_EQ(fromClap.status, 0) << fromClap.err;
    EXPECT_EQ(readWav(dir / "from-clap.wav").samples, a.samples);

    // Anything else is refused in one line, and nothing is written.
    std::ofstream(dir / "other.state") << "gain=-3\n";
    HostRun refused = render(IVRA_LV2_PATH, "never.wav", {"--load-state", (dir / "other.state").string()});
    EXPECT_EQ(WEXITSTATUS(refused.status), 1);
    EXPECT_TRUE(oneLineError(refused.err)) << refused.err;
    EXPECT_FALSE(fs::exists(dir / "never.wav"));
}

TEST(Lv2Bundle, InfoListsThePortsTheUiAndTheParameters)
{
    fs::path dir = scratch();
    HostRun info = velHost(dir, {"info", IVRA_LV2_PATH});
    ASSERT_EQ(info.status, 0) << info.err;
    for (const char* expected :
         {"Ivra " IVRA_PROJECT_VERSION " by Kavlo (LV2)\n", "  uri           https://kavlo.com/plugins/ivra\n",
          "lv2:UtilityPlugin", "extension data state:interface\n",
          "control in   mono              \"Mono\"  0 to 2, default 0  integer  "
          "enumeration  0=Off  1=Full  2=Bass\n",
          "control out  meter_out_right", "https://kavlo.com/plugins/ivra#ui  ui:X11UI  ", "Parameters: 11\n",
          "Mono Below     20  500      120  120 Hz        automatable\n"})
        EXPECT_NE(info.out.find(expected), std::string::npos) << expected << "\n" << info.out;

    HostRun missing = velHost(dir, {"info", (dir / "Nothing.lv2").string()});
    EXPECT_EQ(WEXITSTATUS(missing.status), 1);
    EXPECT_TRUE(oneLineError(missing.err)) << missing.err;
    fs::create_directories(dir / "Empty.lv2");
    HostRun empty = velHost(dir, {"info", (dir / "Empty.lv2").string()});
    EXPECT_NE(empty.err.find("the bundle has no manifest.ttl"), std::string::npos) << empty.err;
}
#endif

} // namespace

// --- editor: the plug-in's editor drawn without a window ---
#ifdef VEL_HOST_EDITOR_TESTS
namespace editor {

struct Picture {
    vel::test::PngImage image;
    std::array<int, 3> at(float x, float y, double zoom) const
    {
        const size_t i = (size_t(int(y * zoom)) * size_t(image.width) + size_t(int(x * zoom))) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
};

bool near(const std::array<int, 3>& c, int r, int g, int b, int tolerance = 2)
{
    return std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance;
}

// The picture the command draws through the loaded plug-in is the one the editor's own pixel
// test keeps, so the plug-in as a host loads it draws exactly what the tests see.
TEST(Editor, DrawsThePluginsOwnEditorAtTheZoom)
{
    fs::path dir = scratch();
    for (double zoom : {1.0, 1.5}) {
        const fs::path png = dir / ("editor" + std::to_string(zoom) + ".png");
        HostRun run =
            velHost(dir, {"editor", vel::testing::pluginPath(), png.string(), "--zoom", std::to_string(zoom)});
        ASSERT_EQ(run.status, 0) << run.err;
        Picture picture;
        ASSERT_TRUE(vel::test::readPng(png.string(), picture.image));
        EXPECT_EQ(picture.image.width, int(std::lround(656 * zoom)));
        EXPECT_EQ(picture.image.height, int(std::lround(360 * zoom)));
        EXPECT_TRUE(near(picture.at(20, 340, zoom), 27, 25, 23)); // the Output section's panel
        if (zoom == 1.0) {
            const auto same = vel::test::compareGolden(VEL_UI_GOLDEN_DIR, "editor_zoom1", picture.image.width,
                                                       picture.image.height, picture.image.rgba);
            EXPECT_TRUE(same.matched) << same.message;
        }
    }
}

TEST(Editor, SettingsHelpAndSignalShowInThePicture)
{
    fs::path dir = scratch();
    const fs::path png = dir / "help.png";
    HostRun run = velHost(dir, {"editor", vel::testing::pluginPath(), png.string(), "--set", "Width=0 %", "--signal",
                                "0.5", "--help-over", "mono below"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("set Width to 0 %"), std::string::npos) << run.out;
    Picture picture;
    ASSERT_TRUE(vel::test::readPng(png.string(), picture.image));
    // The help panel's dark box under Mono Below (centred under it, 10 below), over the dimmed editor.
    EXPECT_TRUE(near(picture.at(456 - 135 + 3, 154 + 91 + 10 + 3, 1.0), 5, 5, 5, 1));
    EXPECT_FALSE(near(picture.at(456 - 135 - 3, 154 + 91 + 10 + 3, 1.0), 5, 5, 5, 1));
    // The output meter's lowest right segment, beside the panel, lit green by the demo signal
    // and dimmed by help mode; an unlit one would be far darker.
    const auto segment = picture.at(617.5f, 314.5f, 1.0);
    EXPECT_GT(segment[1], 60) << segment[0] << " " << segment[1] << " " << segment[2];
}

struct EditorError {
    const char* name;
    std::vector<std::string> extra;
    int status;
    const char* message;
};

class EditorFailure : public ::testing::TestWithParam<EditorError> {};

TEST_P(EditorFailure, FailsWithOneLineAndWritesNothing)
{
    const EditorError& c = GetParam();
    fs::path dir = scratch();
    const fs::path png = dir / "never.png";
    std::vector<std::string> args = {"editor", vel::testing::pluginPath(), png.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    HostRun run = velHost(dir, args);
    EXPECT_EQ(WEXITSTATUS(run.status), c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(png));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0); // no temporary left
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorFailure,
    ::testing::Values(EditorError{"UnknownHelpTitle", {"--help-over", "Loudness"}, 1, "help title \"Loudness\""},
                      EditorError{"UnknownMenu", {"--menu", "Loudness"}, 1, "parameter named \"Loudness\""},
                      EditorError{"ZoomOutOfRange", {"--zoom", "5"}, 2, "--zoom takes a zoom from 0.5 to 3"},
                      EditorError{"UnknownSetting", {"--set", "Loudness=3"}, 1, "Loudness"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace editor
#endif

#ifdef VEL_HOST_EDIT_TESTS
namespace edit {

// The editor in vel-host's own window on a private Xvfb, closed once its capture is written: the
// meters follow the audio thread, so frames keep coming and VEL_SHOT gets its 75th however slowly
// this machine draws; the statistics line comes once, and what was set is in the saved state.
TEST(Edit, RunsTheEditorWithAudioAndKeepsTheState)
{
    ASSERT_TRUE(vel::testing::startXServer());
    fs::path dir = scratch();
    const fs::path shot = dir / "shot.png";
    const fs::path state = dir / "edited.state";
    setenv("VEL_SHOT", shot.string().c_str(), 1);
    HostRun run = velHost(dir, {"edit", vel::testing::pluginPath(), "--seconds", "0.5", "--set", "Width=150 %",
                                "--save-state", state.string()});
    unsetenv("VEL_SHOT");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("edit: the editor ran for "), std::string::npos) << run.out;
    size_t statistics = run.out.find("   frames: ");
    ASSERT_NE(statistics, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("   frames: ", statistics + 1), std::string::npos) << "one statistics line";
    EXPECT_NE(slurp(state).find("\nwidth=150\n"), std::string::npos) << slurp(state);
    vel::test::PngImage image;
    ASSERT_TRUE(vel::test::readPng(shot.string(), image));
    EXPECT_EQ(image.width, 656);
    EXPECT_EQ(image.height, 360);
}

#ifdef IVRA_LV2_PATH
// The LV2 bundle's X11 UI, embedded with instance-access: the same editor, its 75th frame
// captured, and what was set kept in the LV2 state.
TEST(Edit, EmbedsTheLv2UiWithAudioAndKeepsTheState)
{
    ASSERT_TRUE(vel::testing::startXServer());
    fs::path dir = scratch();
    const fs::path shot = dir / "shot.png";
    const fs::path state = dir / "edited.state";
    setenv("VEL_SHOT", shot.string().c_str(), 1);
    HostRun run = velHost(dir, {"edit", IVRA_LV2_PATH, "--seconds", "0.5", "--reopen", "2", "--set", "Width=150 %",
                                "--save-state", state.string()});
    unsetenv("VEL_SHOT");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("edit: the UI ran for "), std::string::npos) << run.out;
    EXPECT_NE(slurp(state).find("\nwidth=150\n"), std::string::npos) << slurp(state);
    vel::test::PngImage image;
    ASSERT_TRUE(vel::test::readPng(shot.string(), image));
    EXPECT_EQ(image.width, 656);
    EXPECT_EQ(image.height, 360);
}
#endif

TEST(Edit, WithoutADisplayFailsWithOneLine)
{
    fs::path dir = scratch();
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    HostRun run = velHost(
        dir, {"edit", vel::testing::pluginPath(), "--seconds", "1", "--save-state", (dir / "never.state").string()});
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_NE(run.err.find("no window can be opened"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(dir / "never.state"));
}

} // namespace edit
#endif
