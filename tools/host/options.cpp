/*
 * Reads the command line in one pass from left to right and fills an Options as it goes. The first
 * word picks a row of kCommands, and that row decides which options are accepted and how many
 * positional arguments there must be at the end. Values are checked as they are read, so the first
 * problem found is the one reported. After a false return the Options may be half filled and
 * should not be used.
 */
#include "tools/host/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vel::host {
namespace {

struct CommandShape {
    std::string_view name;
    size_t arguments;
    std::string_view options; // the options it takes, each followed by a space
};

// An option needs two entries: its name here, in the row of each command that takes it, and a
// branch in parseOptions. A name listed here without a branch would be accepted and its value
// dropped silently.
constexpr CommandShape kCommands[] = {
    {"info", 1, ""},
    {"render", 3, "--block --set --load-state --save-state --accept-short "},
    {"render-test", 1, "--block --set --load-state --save-state --frames --rate "},
    {"demo", 1, "--seconds --rate "},
    {"edit", 1, "--block --set --load-state --save-state --rate --seconds --reopen "},
    {"editor", 2, "--zoom --set --load-state --help-over --menu --signal --rate --block "},
};

// from_chars ignores the locale and takes no leading space or plus. Requiring it to stop at the
// very end refuses "512x", and "-1" fails for unsigned targets, so callers need no test for
// negative counts.
template <typename T> bool readNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [at, problem] = std::from_chars(text.data(), end, out);
    return problem == std::errc() && at == end;
}

// Matches whole names by looking at the characters around the first hit: "--sec" is found inside
// "--seconds " but is followed by an "o", so it is refused. Each name in a row therefore needs its
// closing space, the last one too.
bool takes(const CommandShape& shape, std::string_view option)
{
    size_t at = shape.options.find(option);
    return at != std::string_view::npos && (at == 0 || shape.options[at - 1] == ' ') &&
           shape.options.size() > at + option.size() && shape.options[at + option.size()] == ' ';
}

} // namespace

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error)
{
    if (argc < 2) {
        error = "no command given (try vel-host --help)";
        return false;
    }
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        options.command = "help";
        return true;
    }
    const CommandShape* shape = nullptr;
    for (const CommandShape& candidate : kCommands)
        if (candidate.name == first)
            shape = &candidate;
    if (!shape) {
        error = "unknown command \"" + std::string(first) + "\" (try vel-host --help)";
        return false;
    }
    options.command = first;

    for (int i = 2; i < argc; ++i) {
        std::string_view word = argv[i];
        // Wins over a missing argument, since the count is checked after the loop. Right after an
        // option that wants a value, --help is taken as that value instead.
        if (word == "--help" || word == "-h") {
            options.command = "help";
            return true;
        }
        // One dash does not make an option: "-" and "-x" count as positional arguments.
        if (word.size() < 2 || word.substr(0, 2) != "--") {
            options.arguments.emplace_back(word);
            continue;
        }
        // --name VALUE or --name=VALUE
        std::string_view name = word;
        std::string value;
        bool inlineValue = false;
        // Only the first equals sign splits, so "--set=Gain=-6 dB" gives the name --set and the
        // value "Gain=-6 dB".
        if (size_t equals = word.find('='); equals != std::string_view::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
            inlineValue = true;
        }
        if (!takes(*shape, name)) {
            error = "the " + options.command + " command takes no option " + std::string(name);
            return false;
        }
        if (name == "--accept-short") { // a switch: it takes no value
            if (inlineValue) {
                error = "--accept-short takes no value";
                return false;
            }
            options.acceptShort = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = "option " + std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (name == "--block") {
            if (!readNumber(value, options.block) || options.block < 1 || options.block > 65536) {
                error = "--block takes a whole number of frames from 1 to 65536, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--set") {
            // The find test runs first, so front() is never called on an empty string. "Gain="
            // passes and leaves the empty value to the plug-in's parser.
            if (value.find('=') == std::string::npos || value.front() == '=') {
                error = "--set takes NAME=VALUE, not \"" + value + "\"";
                return false;
            }
            options.settings.push_back(value);
        } else if (name == "--load-state" || name == "--save-state") {
            if (value.empty()) {
                error = std::string(name) + " needs a file name";
                return false;
            }
            (name == "--load-state" ? options.loadState : options.saveState) = value;
        } else if (name == "--frames") {
            if (!readNumber(value, options.frames) || options.frames > (uint64_t(1) << 32)) {
                error = "--frames takes a whole number of frames up to 4294967296, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--rate") {
            // from_chars also reads "nan", for which both comparisons are false. Negating an
            // "inside the range" test refuses it, where testing for below or above the limits
            // would let it through.
            if (!readNumber(value, options.rate) || !(options.rate >= 1000.0 && options.rate <= 768000.0)) {
                error = "--rate takes a sample rate from 1000 to 768000 Hz, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--zoom") {
            if (!readNumber(value, options.zoom) || !(options.zoom >= 0.5 && options.zoom <= 3.0)) {
                error = "--zoom takes a zoom from 0.5 to 3, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--help-over") {
            options.helpOver = true;
            options.helpTarget = value;
        } else if (name == "--menu") {
            if (value.empty()) {
                error = "--menu needs the name of a parameter";
                return false;
            }
            options.menuOf = value;
        } else if (name == "--signal") {
            if (!readNumber(value, options.signalSeconds) ||
                !(options.signalSeconds >= 0.0 && options.signalSeconds <= 60.0)) {
                error = "--signal takes seconds from 0 to 60, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--seconds") {
            if (!readNumber(value, options.seconds) || !(options.seconds > 0.0 && options.seconds <= 3600.0)) {
                error = "--seconds takes a length above 0 and up to 3600, not \"" + value + "\"";
                return false;
            }
            // A typed 4 equals the default, so only this flag shows that a length was given.
            options.secondsGiven = true;
        } else if (name == "--reopen") {
            if (!readNumber(value, options.reopen) || options.reopen > 1000) {
                error = "--reopen takes a count from 0 to 1000, not \"" + value + "\"";
                return false;
            }
        }
    }
    if (options.arguments.size() != shape->arguments) {
        error = "the " + options.command + " command takes " + std::to_string(shape->arguments) +
                (shape->arguments == 1 ? " file" : " files") + ", got " + std::to_string(options.arguments.size()) +
                " (try vel-host --help)";
        return false;
    }
    return true;
}

} // namespace vel::host
