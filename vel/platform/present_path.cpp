#include "vel/platform/present_path.h"

namespace vel::platform {

const char* presentPathName(PresentPath path)
{
    switch (path) {
    case PresentPath::CopySubBuffer:
        return "copy-sub-buffer";
    case PresentPath::FrontBuffer:
        return "front-buffer";
    case PresentPath::WholeSwap:
        break;
    }
    return "whole-swap";
}

bool extensionListed(std::string_view extensions, std::string_view name)
{
    if (name.empty())
        return false;
    for (size_t at = extensions.find(name); at != std::string_view::npos; at = extensions.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool startsWord = at == 0 || extensions[at - 1] == ' ';
        const bool endsWord = end == extensions.size() || extensions[end] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace vel::platform
