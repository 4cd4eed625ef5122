#pragma once
#include <filesystem>
#include <string>

namespace vel::testing {

// Where a test writes its files: VEL_TEST_TMP (CTest sets one per test folder), else the
// system's temporary folder.
std::filesystem::path scratchRoot();

// The running test's name as one file name: suite.name, the slashes of parameterised names as '_'.
std::string testFileName();

// scratchRoot()/relative, created when missing; fresh empties it first.
std::filesystem::path scratchFolder(const std::filesystem::path& relative, bool fresh = false);

} // namespace vel::testing
