// Fuzzed event lists through Ivra's process and params flush: any type, size, time, flags,
// space and value, sizes below the event's record included, with fuzzed audio and frame counts.
// Nothing may fault, and finite input must give finite output.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ivra/product.h"
#include "vel/clap/clap.h"
#include "vel/clap/event_lists.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Reads the fuzzer's bytes front to back; past the end everything reads as 0.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool empty() const { return at >= size; }
    uint8_t u8() { return at < size ? data[at++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
    uint32_t u32() { return u16() | uint32_t(u16()) << 16; }
    double f64()
    {
        uint64_t bits = u32() | uint64_t(u32()) << 32;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
};

// The largest event record of the core space; anything may be declared smaller or larger.
constexpr uint32_t kLargestRecord = 128;

// Each event in a heap block of exactly its declared size (at least a header), so that a read
// past what the host declared is a heap overflow that the address sanitizer reports.
class EventList {
public:
    void add(Bytes& in, uint32_t frames)
    {
        uint16_t type = in.u8() % 16;
        uint8_t sizeChoice = in.u8();
        uint32_t size = sizeChoice < 128 ? recordSize(type) : (sizeChoice < 224 ? sizeChoice - 128 : in.u8());
        size = std::max<uint32_t>(size, sizeof(clap_event_header));
        auto block = std::make_unique<uint8_t[]>(size);
        for (uint32_t i = sizeof(clap_event_header); i < size; ++i)
            block[i] = in.u8();
        clap_event_header header{};
        header.size = size;
        uint8_t timeChoice = in.u8();
        header.time = timeChoice < 200 ? (frames ? timeChoice % (frames + 2) : 0) : in.u32();
        header.space_id = in.u8() < 230 ? CLAP_CORE_EVENT_SPACE_ID : in.u16();
        header.type = type;
        header.flags = in.u8();
        std::memcpy(block.get(), &header, sizeof header);
        // A parameter value or modulation with a value worth reaching the store.
        if ((type == CLAP_EVENT_PARAM_VALUE || type == CLAP_EVENT_PARAM_MOD) &&
            size >= sizeof(clap_event_param_value)) {
            clap_event_param_value value;
            std::memcpy(&value, block.get(), sizeof value);
            value.param_id = in.u8() % 13;
            value.value = in.u8() < 200 ? double(in.u16()) / 64.0 - 100.0 : in.f64();
            std::memcpy(block.get(), &value, sizeof value);
        }
        events_.push_back(std::move(block));
    }
    void clear() { events_.clear(); }
    const clap_input_events* list() const { return list_.list(); }
    size_t size() const { return events_.size(); }
    const clap_event_header* at(uint32_t index) const
    {
        return reinterpret_cast<const clap_event_header*>(events_[index].get());
    }

private:
    static uint32_t recordSize(uint16_t type)
    {
        switch (type) {
        case CLAP_EVENT_NOTE_ON:
        case CLAP_EVENT_NOTE_OFF:
        case CLAP_EVENT_NOTE_CHOKE:
        case CLAP_EVENT_NOTE_END:
            return sizeof(clap_event_note);
        case CLAP_EVENT_NOTE_EXPRESSION:
            return sizeof(clap_event_note_expression);
        case CLAP_EVENT_PARAM_VALUE:
            return sizeof(clap_event_param_value);
        case CLAP_EVENT_PARAM_MOD:
            return sizeof(clap_event_param_mod);
        case CLAP_EVENT_PARAM_GESTURE_BEGIN:
        case CLAP_EVENT_PARAM_GESTURE_END:
            return sizeof(clap_event_param_gesture);
        case CLAP_EVENT_TRANSPORT:
            return sizeof(clap_event_transport);
        case CLAP_EVENT_MIDI:
            return sizeof(clap_event_midi);
        default:
            return kLargestRecord;
        }
    }
    std::vector<std::unique_ptr<uint8_t[]>> events_;
    vel::InputList<EventList> list_{*this};
};

const void* CLAP_ABI noExtension(const clap_host*, const char*) { return nullptr; }
void CLAP_ABI noRequest(const clap_host*) {}
const clap_host kHost{CLAP_VERSION_INIT, nullptr, "fuzz", "", "", "1", noExtension, noRequest, noRequest, noRequest};

// A sample: mostly ordinary levels, sometimes anything at all, up to the largest floats.
float sample(Bytes& in, bool& finite)
{
    uint8_t kind = in.u8();
    float x;
    if (kind < 240) {
        x = static_cast<float>(static_cast<int16_t>(in.u16())) / 16384.0f;
    } else {
        uint32_t bits = in.u32();
        std::memcpy(&x, &bits, sizeof x);
    }
    finite = finite && std::isfinite(x);
    return x;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("VEL_PRESETS", "/nonexistent/vel-fuzz", 1); // favourites are read from nowhere
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in{data, size};
    static const double kRates[] = {44100.0, 48000.0, 96000.0, 22050.0, 192000.0, 8000.0, 384000.0, 11025.0};
    const clap_plugin_factory& factory = hox::ivraFactory();
    const clap_plugin* plugin = factory.create_plugin(&factory, &kHost, hox::kPluginId);
    check(plugin && plugin->init(plugin));
    check(plugin->activate(plugin, kRates[in.u8() % 8], 1, 1024));
    check(plugin->start_processing(plugin));
    auto* params = static_cast<const clap_plugin_params*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));

    std::vector<float> inL, inR, outL, outR;
    EventList events;
    for (int call = 0; call < 16 && !in.empty(); ++call) {
        uint8_t op = in.u8();
        events.clear();
        uint32_t frames = op & 0x80 ? in.u16() % 1025 : in.u8() % 65;
        uint32_t count = in.u8() % 12;
        for (uint32_t i = 0; i < count; ++i)
            events.add(in, frames);
        if ((op & 0x0F) == 0) {
            params->flush(plugin, events.list(), vel::kDiscardEvents.list());
            continue;
        }
        if ((op & 0x0F) == 1) {
            plugin->reset(plugin);
            continue;
        }
        bool finite = true;
        inL.resize(frames);
        inR.resize(frames);
        for (uint32_t i = 0; i < frames; ++i) {
            inL[i] = sample(in, finite);
            inR[i] = (op & 0x40) ? inL[i] : sample(in, finite);
        }
        outL.assign(frames, std::nanf(""));
        outR.assign(frames, std::nanf(""));
        const bool inPlace = op & 0x20;
        float* inputs[2] = {inL.data(), inR.data()};
        float* outputs[2] = {inPlace ? inL.data() : outL.data(), inPlace ? inR.data() : outR.data()};
        clap_audio_buffer input{inputs, nullptr, 2, 0, 0};
        clap_audio_buffer output{outputs, nullptr, 2, 0, 0};
        clap_process process{};
        process.steady_time = -1;
        process.frames_count = frames;
        process.audio_inputs = &input;
        process.audio_inputs_count = 1;
        process.audio_outputs = &output;
        process.audio_outputs_count = 1;
        process.in_events = events.list();
        process.out_events = vel::kDiscardEvents.list();
        check(plugin->process(plugin, &process) == CLAP_PROCESS_CONTINUE);
        if (finite)
            for (uint32_t i = 0; i < frames; ++i)
                check(std::isfinite(outputs[0][i]) && std::isfinite(outputs[1][i]));
    }
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
    plugin->destroy(plugin);
    return 0;
}
