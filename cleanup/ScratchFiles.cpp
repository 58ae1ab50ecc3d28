#include "cleanup/ScratchFiles.h"

#include "cleanup/ThisProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <memory>

namespace cleanup {

namespace {

constexpr const char* kTag = ".tessolvane-";
constexpr std::size_t kRandomLength = 6; // mkstemp's XXXXXX

} // namespace

std::string scratchTemplate(const std::string& folder, const std::string& targetName)
{
    const std::string prefix = folder.empty() ? std::string() : (folder.back() == '/' ? folder : folder + "/");
    return prefix + "." + targetName + kTag + std::to_string(::getpid()) + "@" + hostName() + ".XXXXXX";
}

std::optional<ScratchOwner> scratchOwner(const std::string& fileName)
{
    // "." name kTag digits "@" host "." random
    if (fileName.size() < 2 || fileName[0] != '.')
        return std::nullopt;
    const std::size_t tag = fileName.rfind(kTag);
    if (tag == std::string::npos || tag < 2)
        return std::nullopt;
    std::size_t at = tag + std::char_traits<char>::length(kTag);
    const std::size_t digitsStart = at;
    while (at < fileName.size() && std::isdigit(static_cast<unsigned char>(fileName[at])))
        ++at;
    if (at == digitsStart || at - digitsStart > 9 || at >= fileName.size() || fileName[at] != '@')
        return std::nullopt;
    if (fileName.size() < at + kRandomLength + 3)
        return std::nullopt;
    const std::size_t randomDot = fileName.size() - kRandomLength - 1;
    if (randomDot <= at + 1 || fileName[randomDot] != '.')
        return std::nullopt;
    ScratchOwner owner;
    owner.process = static_cast<pid_t>(std::stol(fileName.substr(digitsStart, at - digitsStart)));
    owner.host = fileName.substr(at + 1, randomDot - at - 1);
    return owner;
}

std::vector<std::string> removeStaleScratchFiles(const std::string& folder)
{
    std::vector<std::string> removed;
    const std::string where = folder.empty() ? "." : folder;
    const int folderFd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return removed;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(folderFd), ::closedir);
    if (!listing) {
        ::close(folderFd);
        return removed;
    }
    const std::string host = hostName();
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        const std::optional<ScratchOwner> owner = scratchOwner(name);
        if (!owner || owner->host != host || processRuns(owner->process))
            continue;
        struct stat st;
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(folderFd, name.c_str(), 0) == 0)
            removed.push_back(name);
    }
    return removed;
}

} // namespace cleanup
