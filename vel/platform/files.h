#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::platform {

// File access for the settings the framework keeps on disk. Paths are narrow byte strings in
// the system's code page. Nothing here throws; failures are results.

// folder followed by name, with the system's separator between them. [main-thread]
std::string joinPath(std::string_view folder, std::string_view name);

// [main-thread] Creates the folder and every missing parent; true when it exists afterwards.
bool createFolders(const std::string& path);

// [main-thread] The content of a plain file, whole or its first limit bytes; none when the path
// is missing, is no plain file (a folder, a device, a pipe, a link) or cannot be read.
std::optional<std::string> readPlainFile(const std::string& path, size_t limit = SIZE_MAX);

// [main-thread] The size of a plain file that this process may read, from the file's own record
// (nothing is read); none when the path is missing, is no plain file or may not be read.
std::optional<uint64_t> readablePlainFileSize(const std::string& path);

// [main-thread] Makes path a plain file holding exactly bytes: the bytes go to a new file in
// the same folder, which takes the name only once it is written whole, so a failed write
// leaves an earlier file as it was. False when anything fails, and when path names something
// that is not a plain file.
bool replaceFile(const std::string& path, std::string_view bytes);

// [main-thread] The names of the plain files directly in folder, in the folder's own order;
// empty when it cannot be listed. An entry that vanishes or fails while listing is passed over.
std::vector<std::string> listPlainFiles(const std::string& folder);

// True when stem (a file name without the folder) would address a device rather than a file
// on this system: on Windows CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$ and
// CONOUT$ in any case, alone or before an extension. Always false elsewhere. [main-thread]
bool reservedFileName(std::string_view name);

// The Windows rule of reservedFileName, on every system (for tests and portable checks). [main-thread]
bool windowsDeviceName(std::string_view name);

} // namespace vel::platform
