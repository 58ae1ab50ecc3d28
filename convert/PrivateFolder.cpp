#include "convert/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace convert {

PrivateFolder::PrivateFolder(const std::string& root)
{
    std::string pattern = root + "/tessolvane-convert-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder in " + root + ": " + std::strerror(errno));
    path_ = pattern;
    registered_ = cleanup::RegisteredPath(path_, cleanup::Removal::Tree);
}

PrivateFolder::~PrivateFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string temporaryRoot()
{
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && *tmpdir ? std::string(tmpdir) : std::string("/tmp");
}

} // namespace convert
