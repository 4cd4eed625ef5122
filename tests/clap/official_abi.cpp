// The reference CLAP headers, and nothing of ours.
#include <entry.h>
#include <plugin-factory.h>
#include <plugin-features.h>
#include <plugin.h>
#include <host.h>
#include <events.h>
#include <process.h>
#include <stream.h>
#include <ext/audio-ports.h>
#include <ext/note-ports.h>
#include <ext/latency.h>
#include <ext/params.h>
#include <ext/state.h>
#include <ext/gui.h>
#include <ext/timer-support.h>

#include "tests/clap/abi_collect.h"

std::vector<AbiEntry> officialAbi() { return collectAbi(); }
