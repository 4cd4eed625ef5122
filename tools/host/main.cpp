// vel-host: the project's own CLAP and VST3 host on the command line. It loads a plug-in the way a DAW
// does and shows what it offers, or runs audio through it.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/host/commands.h"
#include "tools/host/info_report.h"
#include "tools/host/session.h"

namespace vel::host {
namespace {

constexpr const char kHelp[] = R"(vel-host: runs a CLAP, VST3 or LV2 plug-in outside a DAW, loading it as a DAW does.

Usage:
  vel-host info PLUGIN
  vel-host render PLUGIN IN.wav OUT.wav [--block N] [--set NAME=VALUE ...]
                  [--load-state FILE] [--save-state FILE] [--accept-short]
  vel-host render-test PLUGIN [--frames N] [--rate HZ] [--block N]
                  [--set NAME=VALUE ...] [--load-state FILE] [--save-state FILE]
  vel-host demo OUT.wav [--seconds S] [--rate HZ]
  vel-host edit PLUGIN [--seconds S] [--rate HZ] [--block N] [--reopen N]
                  [--set NAME=VALUE ...] [--load-state FILE] [--save-state FILE]
  vel-host editor PLUGIN.clap OUT.png [--zoom Z] [--set NAME=VALUE ...]
                  [--load-state FILE] [--help-over NAME] [--menu NAME]
                  [--signal SECONDS] [--rate HZ] [--block N]
  vel-host --help

PLUGIN is a .clap file; a .vst3 bundle (or the binary inside one), which is loaded
through GetPluginFactory as a VST3 host does; or an .lv2 bundle folder, whose first
plug-in is loaded through lilv as Linux LV2 hosts do (only that bundle is read, not
the LV2 plug-ins installed on the system). Every command but editor works the same
with each. An LV2 plug-in's parameters are its control inputs, numbered from 0 in port
order, with the values, ranges and labels its bundle gives them.

Commands:
  info         The descriptor and its features, the extensions the plug-in answers,
               its audio and note ports, and every parameter with id, name, range,
               default, the text of its default and its flags. For LV2: the URI,
               classes, features and extension data, every port, the UIs and the
               presets the bundle names.
  render       Processes IN.wav at the file's own sample rate, block by block, and
               writes OUT.wav in the same format: major type, sample encoding,
               channels, rate and length (integer encodings clip at full scale).
               The file is fed as it is: a file whose channel count differs from the
               plug-in's main ports (a mono file for a stereo plug-in) reaches it
               unchanged, with a note, and the plug-in decides; Ivra passes such
               audio through untouched.
  render-test  Runs the demo signal through the plug-in without any file and prints
               peak, RMS and mean of every input and output channel; fails when the
               output holds a sample that is not finite. A smoke test for builds
               without sound files (the Windows build).
  demo         Writes the demo signal, made here and nowhere downloaded: four bars
               of chords spread across the stereo field, an off-centre bass line and
               a DC offset, as a stereo 24-bit WAV.
  editor       Draws the plug-in's editor, through the plug-in's own code and with no
               window, into a PNG file of the editor's size at the zoom.

  edit         Opens the plug-in's editor in a window of its own, as a DAW shows
               it: the editor's 16 ms timer runs on this thread, and a second
               thread plays the demo signal through the plug-in in real time, so
               the meters move. A size the editor asks for (its zoom button) is
               granted and the window follows. Closing the window ends the
               command; --save-state then keeps what was edited. With the
               capture variables (VEL_SHOT and the others) the editor writes
               its frames as PNG files. --reopen N (VST3 and LV2) first opens
               and closes the editor N times in the window. An LV2 plug-in's
               X11 UI is embedded with ui:parent and instance-access and driven
               by its idle interface; what it writes reaches the control ports
               at the next block, and the host's values reach it as port events.

Options:
  --block N          Frames per process call, 1 to 65536 (default 512).
  --set NAME=VALUE   Sets a parameter before the first block; repeat it for more.
                     Settings apply in the order given, each read with the earlier
                     ones in place. NAME is the parameter's name in any case ("Mono
                     Below", "mono below"), that name with underscores ("mono_below")
                     or its id ("7"). VALUE is read by the plug-in's own text parser
                     first, as if typed into its editor ("-6 dB", "Bass", "L30",
                     "150 %", "On", "1.5 kHz"); when the plug-in refuses the text and
                     it is a plain number, that number is sent as the value itself.
                     An LV2 plug-in has no text parser of its own: a scale point's
                     label ("Bass"), On or Off for a toggle, or a number in the
                     port's unit (a trailing unit is ignored, "1.5 kHz" is 1500 Hz);
                     the value is kept within the port's range ("Balance=-30", not
                     "L30", which only the plug-in's own parser reads).
                     Quote a VALUE with spaces: --set "Gain=-6 dB".
  --load-state FILE  Loads a state saved with --save-state before the settings apply.
                     A VST3 or LV2 bundle also takes the state file of the .clap
                     (for LV2, its parameter lines set the control ports as well).
  --save-state FILE  Writes the plug-in's state ("clap.state", the VST3 component
                     state, or for LV2 the state lilv makes of the instance: the
                     control values and the plug-in's own properties, as Turtle)
                     after the render, only when the audio was written too.
  --accept-short     render: a WAV file whose data is shorter than its header says
                     (a copy cut off) is rendered as far as it goes, with a note;
                     without this switch it is an error.
  --frames N         render-test: frames to render (default 48000).
  --rate HZ          render-test, demo and edit: sample rate (default 48000).
  --seconds S        demo: length in seconds (default 4). edit: closes the editor
                     after S seconds instead of waiting for the window to close;
                     with VEL_SHOT set, not before that capture is written.
  --zoom Z           editor: the zoom, 0.5 to 3 (default 1).
  --help-over NAME   editor: help mode with the pointer over the control whose help
                     title is NAME (a parameter's name, "In", "Out"); "" shows the
                     plug-in's own description.
  --menu NAME        editor: the menu a right click opens on parameter NAME.
  --signal SECONDS   editor: feeds the demo signal for that long first, so the meters
                     show it (default 0: silent meters).

A progress bar appears on standard error when it is a terminal and a render takes
more than a moment. Errors are one line on standard error with exit status 1 (2 for
a wrong command line, 128 plus the signal's number when stopped by Ctrl+C, SIGTERM
or SIGHUP). Output files appear only when the whole run succeeds: they are written
beside their names first and renamed at the end, so a failed or stopped run leaves
no partial file behind.
)";

int help()
{
    std::fputs(kHelp, stdout);
#ifndef VEL_HOST_SOUND_FILES
    std::fputs("\nThis build has no sound file library: render and demo are not available.\n", stdout);
#endif
    return kExitOk;
}

int run(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vel-host: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.command == "help")
        return help();
    if (options.command == "info")
        return runInfo(options);
    if (options.command == "render-test")
        return runRenderTest(options);
    if (options.command == "edit")
        return runEdit(options);
    if (options.command == "editor") {
#ifdef VEL_HOST_EDITOR
        return runEditor(options);
#else
        std::fprintf(stderr, "vel-host: this build has no headless OpenGL, so it cannot draw an editor\n");
        return kExitFailed;
#endif
    }
#ifdef VEL_HOST_SOUND_FILES
    if (options.command == "render")
        return runRender(options);
    if (options.command == "demo")
        return runDemo(options);
#endif
    std::fprintf(stderr, "vel-host: %s needs sound files, which this build cannot read or write\n",
                 options.command.c_str());
    return kExitFailed;
}

} // namespace

int runInfo(const Options& options)
{
    std::string error;
    std::unique_ptr<PluginSession> plugin = loadPlugin(options.arguments[0], error);
    if (!plugin) {
        std::fprintf(stderr, "vel-host: %s\n", error.c_str());
        return kExitFailed;
    }
    std::fputs(plugin->infoReport().c_str(), stdout);
    return kExitOk;
}

} // namespace vel::host

int main(int argc, char** argv)
{
    // Nothing may end the tool without its one-line error.
    try {
        return vel::host::run(argc, argv);
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "vel-host: %s\n", problem.what());
    } catch (...) {
        std::fprintf(stderr, "vel-host: unexpected failure\n");
    }
    return vel::host::kExitFailed;
}
