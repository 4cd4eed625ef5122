// The reference CLAP headers, and nothing of ours.
#include <entry.h>
#include <events.h>
#include <ext/audio-ports.h>
#include <ext/gui.h>
#include <ext/latency.h>
#include <ext/note-ports.h>
#include <ext/params.h>
#include <ext/state.h>
#include <ext/thread-check.h>
#include <ext/timer-support.h>
#include <host.h>
#include <plugin-factory.h>
#include <plugin-features.h>
#include <plugin.h>
#include <process.h>
#include <stream.h>

#include "tests/clap/abi_collect.h"

std::vector<AbiEntry> officialAbi() { return collectAbi(); }
