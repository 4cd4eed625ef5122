#pragma once
// The CLAP stream records over one byte string, for whoever keeps a plug-in's state as one text
// and hands it to the plug-in's state save or load: the wrappers and the host side.
#include "vel/clap/stream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace vel {

// Appends everything the plug-in writes to `text`.
class TextOutStream {
public:
    explicit TextOutStream(std::string& text) : text_(text) {}
    TextOutStream(const TextOutStream&) = delete;
    TextOutStream& operator=(const TextOutStream&) = delete;
    const clap_ostream* stream() const { return &stream_; }

private:
    static int64_t CLAP_ABI write(const clap_ostream* stream, const void* buffer, uint64_t size)
    {
        static_cast<TextOutStream*>(stream->ctx)->text_.append(static_cast<const char*>(buffer), size);
        return static_cast<int64_t>(size);
    }
    std::string& text_;
    clap_ostream stream_{this, write};
};

// Reads `text` from its start; the viewed bytes outlive the stream.
class TextInStream {
public:
    explicit TextInStream(std::string_view text) : text_(text) {}
    TextInStream(const TextInStream&) = delete;
    TextInStream& operator=(const TextInStream&) = delete;
    const clap_istream* stream() const { return &stream_; }

private:
    static int64_t CLAP_ABI read(const clap_istream* stream, void* buffer, uint64_t size)
    {
        auto* self = static_cast<TextInStream*>(stream->ctx);
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size, self->text_.size() - self->at_));
        std::memcpy(buffer, self->text_.data() + self->at_, n);
        self->at_ += n;
        return static_cast<int64_t>(n);
    }
    std::string_view text_;
    size_t at_ = 0;
    clap_istream stream_{this, read};
};

} // namespace vel
