#include "files/FileAttributes.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessolvane::files {

namespace {

bool holdsNul(const std::string& path)
{
    return path.find('\0') != std::string::npos;
}

} // namespace

FileAccessError::FileAccessError(const std::string& action, const std::string& path, int errorNumber)
    : std::runtime_error(action + " \"" + path + "\": " + std::strerror(errorNumber))
    , errorNumber_(errorNumber)
{
}

bool FileAccessError::isDeniedOrNotFound() const
{
    return errorNumber_ == EACCES || errorNumber_ == EPERM || errorNumber_ == ENOENT || errorNumber_ == ENOTDIR;
}

std::string FileAccessError::reason() const
{
    return std::strerror(errorNumber_);
}

int FileAttributes(const std::string& path)
{
    if (holdsNul(path))
        throw FileAccessError("Cannot read the attributes of", path, EILSEQ);
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0)
        throw FileAccessError("Cannot read the attributes of", path, errno);
    struct stat target = link;
    const bool isLink = S_ISLNK(link.st_mode);
    if (isLink && stat(path.c_str(), &target) != 0)
        target = link; // a dangling link: only the link's own attributes

    int value = 0;
    std::string name = path;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    name = name.substr(name.rfind('/') + 1);
    if (!name.empty() && name.front() == '.' && name != "." && name != "..")
        value |= FileAttribute::Hidden;
    if (S_ISDIR(target.st_mode))
        value |= FileAttribute::Directory;
    else if (S_ISREG(target.st_mode))
        value |= FileAttribute::Archive;
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        value |= FileAttribute::ReadOnly;
    if (isLink)
        value |= FileAttribute::ReparsePoint;
    return value;
}

bool FileCanBeOpened(const std::string& path)
{
    if (path.empty() || holdsNul(path))
        return false;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int pathLimit()
{
    return PATH_MAX;
}

} // namespace tessolvane::files
