// Which present path an extension string allows: whole names only, never a prefix of a longer one.
#include "vel/platform/present_path.h"

#include <gtest/gtest.h>

namespace vel::platform {
namespace {

TEST(ExtensionListed, MatchesWholeNamesOnly)
{
    struct Case {
        const char* extensions;
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {"GLX_ARB_create_context GLX_MESA_copy_sub_buffer GLX_EXT_swap_control", "GLX_MESA_copy_sub_buffer", true},
        {"GLX_MESA_copy_sub_buffer", "GLX_MESA_copy_sub_buffer", true},
        {"GLX_EXT_swap_control GLX_MESA_copy_sub_buffer ", "GLX_MESA_copy_sub_buffer", true},
        {"GLX_MESA_copy_sub_buffer_2 GLX_EXT_swap_control", "GLX_MESA_copy_sub_buffer", false},
        {"XGLX_MESA_copy_sub_buffer", "GLX_MESA_copy_sub_buffer", false},
        {"GLX_MESA_copy_sub_buffer_2 GLX_MESA_copy_sub_buffer", "GLX_MESA_copy_sub_buffer", true},
        {"", "GLX_MESA_copy_sub_buffer", false},
        {"GLX_EXT_swap_control", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListed(c.extensions, c.name), c.listed) << '"' << c.extensions << "\" / " << c.name;
}

TEST(PresentPathName, NamesEachPath)
{
    EXPECT_STREQ(presentPathName(PresentPath::WholeSwap), "whole-swap");
    EXPECT_STREQ(presentPathName(PresentPath::CopySubBuffer), "copy-sub-buffer");
    EXPECT_STREQ(presentPathName(PresentPath::FrontBuffer), "front-buffer");
}

} // namespace
} // namespace vel::platform
