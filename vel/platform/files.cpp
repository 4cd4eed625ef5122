#include "vel/platform/files.h"

#include <atomic>
#include <cstdint>

#include "vel/platform/path_names.h"

namespace vel::platform {

namespace detail {

namespace {
std::atomic<uint32_t> temporaryCounter{0};
} // namespace

std::string temporaryBeside(const std::string& path, unsigned long processId)
{
    size_t cut = path.size();
    while (cut > 0 && !isSeparator(path[cut - 1]))
        --cut;
    std::string out(path, 0, cut);
    out.append(".new-");
    out.append(std::to_string(processId));
    out.push_back('-');
    out.append(std::to_string(temporaryCounter.fetch_add(1, std::memory_order_relaxed)));
    return out;
}

std::string withoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

} // namespace detail

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

bool windowsDeviceName(std::string_view name)
{
    // Windows takes the part before the first full stop, without trailing spaces, as the device.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    std::string word;
    for (char c : stem)
        word.push_back(upper(c));
    static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kDevices)
        if (word == device)
            return true;
    return word.size() == 4 && (word.compare(0, 3, "COM") == 0 || word.compare(0, 3, "LPT") == 0) && word[3] >= '0' &&
           word[3] <= '9';
}

} // namespace vel::platform
