#include "ivra/param_table.h"

namespace hox {
namespace {

using vel::ParamDef;
using vel::ParamKind;

constexpr std::string_view kMonoLabels[] = {"Off", "Full", "Bass"};

constexpr ParamDef kParams[] = {
    {.id = kGain,
     .key = "gain",
     .name = "Gain",
     .kind = ParamKind::Decibels,
     .min = -60,
     .max = 24,
     .defaultValue = 0,
     .minusInfAtMin = true,
     .help = "The level after everything else, from silence to +24 dB. Match a track to the others or give it "
             "headroom before the mix bus."},
    {.id = kBalance,
     .key = "pan",
     .name = "Balance",
     .kind = ParamKind::Balance,
     .min = -100,
     .max = 100,
     .defaultValue = 0,
     .help = "Turns the far side down while the near side stays at full level; it never gets louder. C is the middle."},
    {.id = kWidth,
     .key = "width",
     .name = "Width",
     .kind = ParamKind::Percent,
     .min = 0,
     .max = 200,
     .defaultValue = 100,
     .help = "0 % is mono, 100 % leaves the stereo image as it is, 200 % doubles the difference between left and "
             "right. Widen a pad, narrow a busy stereo recording."},
    {.id = kPhaseLeft,
     .key = "phase_left",
     .name = "Phase Left",
     .kind = ParamKind::OnOff,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .help = "Flips the polarity of the left channel. Fixes a sound that thins out against another, such as two "
             "microphones on one source."},
    {.id = kPhaseRight,
     .key = "phase_right",
     .name = "Phase Right",
     .kind = ParamKind::OnOff,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .help = "Flips the polarity of the right channel. Fixes a sound that thins out against another, such as two "
             "microphones on one source."},
    {.id = kSwap,
     .key = "swap",
     .name = "Swap",
     .kind = ParamKind::OnOff,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .help = "Exchanges left and right. Useful when a recording or a cable has them the wrong way round."},
    {.id = kMono,
     .key = "mono",
     .name = "Mono",
     .kind = ParamKind::Selection,
     .min = 0,
     .max = 2,
     .defaultValue = 0,
     .labels = kMonoLabels,
     .help = "Off keeps stereo. Full sums both sides to check how a mix holds up on a phone or a club system. Bass "
             "sums only what lies below Mono Below."},
    {.id = kMonoBelow,
     .key = "mono_below",
     .name = "Mono Below",
     .kind = ParamKind::Hertz,
     .min = 20,
     .max = 500,
     .defaultValue = 120,
     .logarithmic = true,
     .help = "Where Bass mono starts: below it everything is summed to mono, above it stays wide. 100-150 Hz keeps "
             "kick and bass centred."},
    {.id = kDcFilter,
     .key = "dc_filter",
     .name = "DC Filter",
     .kind = ParamKind::OnOff,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .help = "Removes a constant offset (DC) that wastes headroom and makes edits click. Harmless to leave on."},
    {.id = kMute,
     .key = "mute",
     .name = "Mute",
     .kind = ParamKind::OnOff,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .help = "Silences the output, gliding so it never clicks."},
    {.id = kGainCap,
     .key = "gain_cap",
     .name = "0 dB Max",
     .kind = ParamKind::OnOff,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .help = "Makes Gain's whole travel run from silence to 0 dB, so it can only turn down. Automation keeps its "
             "full range: the top of a clip is 0 dB."},
};

static_assert(std::size(kParams) == kParamCount);
static_assert(vel::idsAreIndices(kParams), "at() takes an id for its index");

} // namespace

std::span<const vel::ParamDef> utilityParams() { return kParams; }

} // namespace hox
