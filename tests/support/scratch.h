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

// A fresh folder of its own for a test that runs part of itself as another user. The build
// folder may lie in a checkout only its owner can enter (root's home is 0700), so this one lies
// under the system's temporary folder, on a path every user can walk, and is open to all.
// Removed, with everything in it, when the object goes.
class SharedScratch {
public:
    SharedScratch();
    ~SharedScratch();
    SharedScratch(const SharedScratch&) = delete;
    SharedScratch& operator=(const SharedScratch&) = delete;

    // Empty when no temporary folder on an open path could be had; why() says what was tried.
    const std::filesystem::path& path() const { return path_; }
    const std::string& why() const { return why_; }

private:
    std::filesystem::path path_;
    std::string why_;
};

// True when every folder from the root down to folder lets other users pass through it.
bool everyoneCanEnter(const std::filesystem::path& folder);

} // namespace vel::testing
