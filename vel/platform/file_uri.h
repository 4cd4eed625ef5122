#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::platform {

// [main-thread] everything below.
// The local path a "file:" URI names: "file:///a%20b" and "file://localhost/a%20b" give "/a b".
// None for another scheme, a remote host, a relative path, a broken escape or an escaped NUL:
// a drop delivers exactly the files it names and nothing a crafted URI could slip in.
std::optional<std::string> pathFromFileUri(std::string_view uri);

// The paths of a text/uri-list (lines ending in CR LF or LF, "#" lines are comments), in
// order; entries that are not local files are skipped.
std::vector<std::string> pathsFromUriList(std::string_view list);

} // namespace vel::platform
