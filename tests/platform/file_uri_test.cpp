/*
 * Checks how file URIs become local paths. A table feeds pathFromFileUri one URI at a time and
 * expects either the exact decoded path or an empty optional; a second test passes a whole URI
 * list to pathsFromUriList, where refused entries drop out and the others keep their order.
 */
#include <gtest/gtest.h>

#include "vel/platform/file_uri.h"

namespace vel::platform {
namespace {

struct UriCase {
    const char* uri;
    const char* path; // null: refused
};

TEST(FileUri, LocalFileUrisDecodeAndEverythingElseIsRefused)
{
    // Paths are compared as raw bytes: %C3%A9 must become the two bytes C3 A9, the UTF-8 form of
    // one letter.
    const UriCase cases[] = {
        {"file:///tmp/a.wav", "/tmp/a.wav"},
        {"file:///tmp/a%20b%C3%A9.wav", "/tmp/a b\xC3\xA9.wav"},
        {"file://localhost/home/x", "/home/x"},
        {"FILE://LocalHost/home/x", "/home/x"},
        {"file:/tmp/one-slash", "/tmp/one-slash"},
        {"file:///a%2fb", "/a/b"},                 // an escaped slash is still a slash of the name
        {"file:///dir/../etc/x", "/dir/../etc/x"}, // passed on as named, never resolved here
        {"file://otherhost/tmp/a", nullptr},
        {"file://localhostevil/tmp/a", nullptr},
        {"http://localhost/tmp/a", nullptr},
        {"/tmp/plain", nullptr},
        {"file:relative/x", nullptr},
        {"file://", nullptr},
        {"file:///a%00b", nullptr},
        {"file:///a%4", nullptr},
        {"file:///a%zz", nullptr},
        {"file:///a?query", nullptr},
        {"file:///a#frag", nullptr},
    };
    for (const UriCase& c : cases) {
        std::optional<std::string> path = pathFromFileUri(c.uri);
        if (c.path) {
            // Must be fatal, since the next line dereferences the optional.
            ASSERT_TRUE(path.has_value()) << c.uri;
            EXPECT_EQ(*path, c.path) << c.uri;
        } else {
            EXPECT_FALSE(path.has_value()) << c.uri << " gave " << path.value_or("");
        }
    }
}

TEST(FileUri, UriListKeepsOrderSkipsCommentsAndForeignEntries)
{
    const std::string list = "# dragged from a file manager\r\n"
                             "file:///tmp/first.txt\r\n"
                             "https://example.org/x\r\n"
                             "\r\n"
                             "file:///tmp/second%20file\n"
                             "file://far/away\r\n"
                             "file:///tmp/last";
    // The last entry has no line break, and the NUL put after it must not become part of
    // /tmp/last. The list also mixes CRLF with one bare LF.
    std::vector<std::string> paths = pathsFromUriList(list + std::string(1, '\0'));
    EXPECT_EQ(paths, (std::vector<std::string>{"/tmp/first.txt", "/tmp/second file", "/tmp/last"}));
    EXPECT_TRUE(pathsFromUriList("").empty());
}

} // namespace
} // namespace vel::platform
