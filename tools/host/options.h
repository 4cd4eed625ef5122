#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vel::host {

// One vel-host command line, read but not yet checked against any plug-in or file.
struct Options {
    std::string command;                // "info", "render", "render-test", "demo", "edit", "editor" or "help"
    std::vector<std::string> arguments; // the command's positional arguments, in order
    uint32_t block = 512;               // frames per process call
    std::vector<std::string> settings;  // NAME=VALUE, applied in this order
    std::string loadState;              // empty: none
    std::string saveState;              // empty: none
    bool acceptShort = false;           // render a WAV file cut shorter than its header says
    uint64_t frames = 48000;            // render-test length
    double rate = 48000.0;              // render-test and demo sample rate
    double seconds = 4.0;               // demo length; edit: how long the editor stays open
    bool secondsGiven = false;          // edit: without --seconds it runs until closed
    uint32_t reopen = 0;                // edit: times the editor opens and closes before it stays
    double zoom = 1.0;                  // editor: the editor's zoom
    bool helpOver = false;              // editor: help mode on
    std::string helpTarget;             // editor: the control under the pointer; empty: none
    std::string menuOf;                 // editor: the control whose menu is open; empty: none
    double signalSeconds = 0.0;         // editor: seconds of the demo signal fed before the picture
};

// Reads argv into options; false with a one-line reason on a wrong command line (an unknown
// command or option, an option the command does not take, a missing or extra argument, a
// number out of its range).
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

} // namespace vel::host
