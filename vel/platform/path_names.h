#pragma once
#include <string>

// What the system files of files.h and folders.h share about path names; not for use outside
// vel/platform.
namespace vel::platform::detail {

// [main-thread] everything below.
// True for a character that ends a folder name on this system.
bool isSeparator(char c);

// A fresh name beside path for the new content. It is short, so that any file name the system
// allows can be replaced (a name near the length limit plus a suffix would pass it), and it
// begins with its only full stop, so no listing of the folder takes it for a preset.
std::string temporaryBeside(const std::string& path, unsigned long processId);

// Drops trailing separators but keeps a root such as "/" or "C:\".
std::string withoutTrailingSeparator(std::string path);

} // namespace vel::platform::detail
