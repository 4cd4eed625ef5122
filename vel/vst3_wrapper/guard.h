// Nothing thrown inside the wrapper may cross into the host: every VST3 method runs its body
// through this and answers `failure` instead.
#pragma once

#include <utility>

namespace vel::vst3 {

template <typename R, typename F> R guarded(R failure, F&& body) noexcept
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return failure;
    }
}

} // namespace vel::vst3
