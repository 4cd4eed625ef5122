#pragma once
#include <cstddef>

namespace vel::fonts {

// One TrueType file compiled into the program; it stays in memory for the program's lifetime.
struct FontData {
    const unsigned char* data;
    std::size_t size;
};

extern const FontData ibmPlexSansRegular;
extern const FontData ibmPlexSansMedium;
extern const FontData spaceGroteskRegular;
extern const FontData spaceGroteskMedium;
extern const FontData spaceGroteskBold;
extern const FontData jetBrainsMonoRegular;
extern const FontData jetBrainsMonoMedium;

} // namespace vel::fonts
