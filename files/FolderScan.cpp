#include "files/FolderScan.h"

#include "files/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace tessolvane::files {

bool ScanHooks::step(int, const std::function<void()>& statement)
{
    statement();
    return true;
}

bool ScanHooks::condition(int, const std::function<bool()>& test)
{
    return test();
}

namespace {

using DirectoryId = std::pair<dev_t, ino_t>;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

constexpr int HiddenSystemFolder = FileAttribute::Hidden | FileAttribute::System | FileAttribute::Directory;
constexpr int HiddenSystemLinkedFolder = HiddenSystemFolder | FileAttribute::ReparsePoint;

bool holdsNul(const std::string& path)
{
    return path.find('\0') != std::string::npos;
}

// True when the path names a folder (links followed); false for anything that cannot be examined.
bool isFolder(const std::string& path)
{
    struct stat info {};
    return !holdsNul(path) && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRootFolder(const std::string& folder)
{
    return !folder.empty() && folder.find_first_not_of('/') == std::string::npos;
}

// FileAttributes never sets the system bit here, so no folder has either hidden-system value
// and reading the attributes of every folder twice would only cost time. The rule stays for a
// platform that has the bit.
constexpr bool PlatformHasSystemAttribute = false;

bool isHiddenSystemFolder(const std::string& folder)
{
    if (!PlatformHasSystemAttribute)
        return false;
    const int attributes = FileAttributes(folder);
    return attributes == HiddenSystemFolder || attributes == HiddenSystemLinkedFolder;
}

std::string describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown failure";
    }
}

class DirectoryWalk {
public:
    explicit DirectoryWalk(ScanHooks& hooks)
        : hooks_(hooks)
    {
    }

    // Returns how many folders it appended to folders.
    std::size_t run(std::vector<std::string>& folders, bool recurse);

private:
    // Examines one folder (steps 108 to 134); arms the skip rule once a folder passes the
    // hidden-system test. Throws FileAccessError when the folder cannot be read; line is then
    // the statement that failed.
    void examine(const std::string& folder, std::vector<std::string>& found, bool& armed, int& line);
    void gatherSubfolders(const std::string& folder, std::vector<std::string>& found);

    ScanHooks& hooks_;
    // Every directory in the folder lists of this scan, by device and inode.
    std::set<DirectoryId> seen_;
};

std::size_t DirectoryWalk::run(std::vector<std::string>& folders, bool recurse)
{
    std::vector<std::string> found;
    bool armed = false;
    // Iterates over a copy: the skip rule removes entries from folders as it goes.
    const std::vector<std::string> entries = folders;
    for (const std::string& folder : entries) {
        int line = 108;
        try {
            examine(folder, found, armed, line);
        } catch (const FileAccessError& failure) {
            if (!armed) {
                hooks_.failed(failure.what(), line);
            } else if (failure.isDeniedOrNotFound()) {
                // An unreadable folder contributes no files; what it already gave to found stays.
                const auto at = std::find(folders.begin(), folders.end(), folder);
                if (at != folders.end())
                    folders.erase(at);
                hooks_.leftOut(folder, failure);
            }
        } catch (...) {
            if (!armed)
                hooks_.failed(describe(std::current_exception()), line);
        }
    }

    // The deeper levels come back appended to found, already checked by the deeper call; only
    // the folders gathered at this level are checked here, so each folder is checked once
    // however deep the tree.
    const std::size_t deeper = recurse && !found.empty() ? run(found, true) : 0;
    const std::size_t gatheredHere = found.size() - deeper;
    const std::size_t before = folders.size();
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string& gathered = found[i];
        if (i >= gatheredHere) {
            folders.push_back(gathered);
            continue;
        }
        if (!hooks_.condition(154, [&] { return isFolder(gathered); }))
            continue;
        hooks_.step(156, [&] { hooks_.yield(); });
        if (hooks_.condition(158, [&] { return isRootFolder(gathered) || !isHiddenSystemFolder(gathered); }))
            hooks_.step(160, [&] { folders.push_back(gathered); });
    }
    return folders.size() - before;
}

void DirectoryWalk::examine(const std::string& folder, std::vector<std::string>& found, bool& armed, int& line)
{
    // One stat answers both the folder test and the look-up of the folder: a path that cannot
    // be examined is no folder.
    struct stat info {};
    if (holdsNul(folder) || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    line = 110;
    if (folder.size() >= static_cast<std::size_t>(pathLimit()))
        return;
    line = 112;
    seen_.insert({info.st_dev, info.st_ino});
    line = 114;
    hooks_.yield();
    line = 116;
    if (!isRootFolder(folder) && isHiddenSystemFolder(folder))
        return;
    armed = true;
    line = 118;
    gatherSubfolders(folder, found);
}

void DirectoryWalk::gatherSubfolders(const std::string& folder, std::vector<std::string>& found)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        throw FileAccessError("Cannot list the folder", folder, errno);
    const int dirFd = dirfd(dir.get());

    struct Subfolder {
        std::string name;
        DirectoryId id;
    };
    std::vector<Subfolder> subfolders;
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const unsigned char type = entry->d_type;
        if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue; // the folder itself and its parent are no subfolders

        struct stat info {};
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISDIR(info.st_mode))
            continue;
        subfolders.push_back({entry->d_name, {info.st_dev, info.st_ino}});
        errno = 0;
    }
    if (errno != 0)
        throw FileAccessError("Cannot list the folder", folder, errno);
    std::sort(subfolders.begin(), subfolders.end(),
              [](const Subfolder& a, const Subfolder& b) { return lessIgnoringCase(a.name, b.name); });

    for (const Subfolder& subfolder : subfolders) {
        hooks_.yield();
        if (subfolder.name.size() >= static_cast<std::size_t>(pathLimit()))
            continue;
        if (HasOddCharacters(subfolder.name))
            continue; // odd characters, "?", or not UTF-8
        if (!seen_.insert(subfolder.id).second)
            continue; // reached before through a link: scanning it again would duplicate or loop
        found.push_back(folder + subfolder.name + '/');
    }
}

} // namespace

void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, ScanHooks& hooks)
{
    DirectoryWalk(hooks).run(folders, recurse);
}

std::vector<std::string> GetFilesInFolder(std::string folder, const std::string& pattern)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::vector<std::string> names;
    if (holdsNul(folder))
        return names;
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return names;
    names.reserve(100);
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_type == DT_DIR)
            continue;
        const std::string name = entry->d_name;
        if (!decodeName(name) || !MatchesPattern(name, pattern))
            continue;
        // The listing's own type already tells a regular file (FileCanBeOpened's answer) from a
        // folder, device, pipe or socket; only links and entries of unknown type need the test.
        bool opens = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            opens = FileCanBeOpened(folder + name);
        if (opens)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

void AppendFilesOfFolders(const std::vector<std::string>& folders, const std::string& pattern,
                          const std::function<void(const std::string& path)>& add, const StatementRunner& run)
{
    constexpr int HiddenArchive = FileAttribute::Hidden | FileAttribute::Archive;
    for (const std::string& entry : folders) {
        std::string folder;
        std::vector<std::string> names;
        run(120, [&] { folder = entry.substr(0, entry.size() - 1); });
        run(122, [&] { names = GetFilesInFolder(folder, pattern); });
        for (const std::string& name : names) {
            if (name.front() == '~')
                continue;
            std::string path;
            run(128, [&] { path = folder + '/' + name; });
            run(132, [&] {
                // GetFilesInFolder has just applied FileCanBeOpened to this very path; testing
                // it again would double the file-system calls of large scans.
                // Only a name beginning with "." carries the hidden bit, so only such a file can
                // have the value 34.
                if (name.front() == '.' && FileAttributes(path) == HiddenArchive)
                    return;
                add(path);
            });
        }
    }
}

} // namespace tessolvane::files
