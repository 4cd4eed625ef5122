#pragma once
#include <string>

namespace vel::host {

// An output file that appears under its name only once it is complete: everything is written
// to a temporary file in the same folder, which commit renames over the target. Until then the
// target (or an earlier file of that name) stays as it was; without a commit the temporary
// file is removed, so a failed or interrupted run leaves nothing behind.
class PendingFile {
public:
    explicit PendingFile(std::string target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }

    // Writes bytes whole to the temporary file; false with a reason on any failure.
    bool write(const std::string& bytes, std::string& error);
    // Moves the temporary file onto the target; false with a reason when that fails.
    bool commit(std::string& error);

private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

} // namespace vel::host
