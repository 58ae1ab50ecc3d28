#pragma once
// A new folder that only this user can enter (mode 0700), removed with everything in it when the
// object goes, also when an exception leaves the scope, and by a signal that ends the program
// (cleanup/CleanupRegistry.h).

#include "cleanup/CleanupRegistry.h"

#include <string>

namespace convert {

class PrivateFolder {
public:
    // Makes the folder inside `root`. Throws std::runtime_error, saying what went wrong in `root`,
    // when it cannot.
    explicit PrivateFolder(const std::string& root);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::string& path() const { return path_; }
    // A path inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    // Released, as members are, after the destructor's body has removed the folder.
    cleanup::RegisteredPath registered_;
};

// The folder for temporary files: $TMPDIR when set, else /tmp.
std::string temporaryRoot();

} // namespace convert
