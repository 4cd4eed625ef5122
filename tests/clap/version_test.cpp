// The version our declarations announce, and the compatibility rule hosts and plug-ins apply.
#include <gtest/gtest.h>

#include "vel/clap/clap.h"

namespace {

TEST(ClapVersion, AnnouncesOnePointTwoPointSix)
{
    EXPECT_EQ(CLAP_VERSION.major, 1u);
    EXPECT_EQ(CLAP_VERSION.minor, 2u);
    EXPECT_EQ(CLAP_VERSION.revision, 6u);
    static_assert(CLAP_VERSION_GE(1, 2, 6) && CLAP_VERSION_GE(1, 1, 9) && !CLAP_VERSION_GE(1, 3, 0));
    static_assert(CLAP_VERSION_LT(1, 2, 7) && CLAP_VERSION_LT(2, 0, 0) && !CLAP_VERSION_LT(1, 2, 6));
    static_assert(CLAP_VERSION_EQ(1, 2, 6) && !CLAP_VERSION_EQ(1, 2, 5));
}

TEST(ClapVersion, AnyReleaseVersionIsCompatible)
{
    struct Case {
        clap_version_t version;
        bool compatible;
    };
    const Case cases[] = {
        {{0, 0, 0}, false}, {{0, 16, 0}, false}, {{1, 0, 0}, true},
        {{1, 1, 1}, true},  {{1, 2, 6}, true},   {{1, 9, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clap_version_is_compatible(c.version), c.compatible)
            << c.version.major << "." << c.version.minor << "." << c.version.revision;
}

} // namespace
