#include "lists/FolderScan.h"

#include "lists/FolderFiles.h"
#include "lists/ListItems.h"
#include "shell/Interaction.h"
#include "shell/PathHelpers.h"
#include "shell/ProcedureGuard.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace tessolvane::lists {

namespace {

using DirectoryId = std::pair<dev_t, ino_t>;

constexpr int HiddenSystemFolder = FileAttribute::Hidden | FileAttribute::System | FileAttribute::Directory;
constexpr int HiddenSystemLinkedFolder = HiddenSystemFolder | FileAttribute::ReparsePoint;

bool isRootFolder(const QString& folder)
{
    return QDir(folder).isRoot();
}

// FileAttributes never sets the system bit here, so no folder has either hidden-system value
// and reading the attributes of every folder twice would only cost time. The rule stays for a
// platform that has the bit.
constexpr bool PlatformHasSystemAttribute = false;

bool isHiddenSystemFolder(const QString& folder)
{
    if (!PlatformHasSystemAttribute)
        return false;
    const int attributes = FileAttributes(folder);
    return attributes == HiddenSystemFolder || attributes == HiddenSystemLinkedFolder;
}

class DirectoryWalk {
public:
    explicit DirectoryWalk(Interaction& interaction)
        : interaction_(interaction)
        , guard_(interaction, procedureLocation(QStringLiteral("Corvantle"), QStringLiteral("AddFolder"),
                                                QStringLiteral("GetSubDirectories2016")))
    {
    }

    // Returns how many folders it appended to folders.
    qsizetype run(QStringList& folders, bool recurse);

private:
    // Examines one folder (steps 108 to 134); arms the skip rule once a folder passes the
    // hidden-system test. Throws FileAccessError when the folder cannot be read; line is then
    // the statement that failed.
    void examine(const QString& folder, QStringList& found, bool& armed, int& line);
    void gatherSubfolders(const QString& folder, QStringList& found);

    Interaction& interaction_;
    ProcedureGuard guard_;
    // Every directory in the folder lists of this scan, by device and inode.
    std::set<DirectoryId> seen_;
};

qsizetype DirectoryWalk::run(QStringList& folders, bool recurse)
{
    QStringList found;
    bool armed = false;
    // Iterates over a copy: the skip rule removes entries from folders as it goes.
    const QStringList entries = folders;
    for (const QString& folder : entries) {
        int line = 108;
        try {
            examine(folder, found, armed, line);
        } catch (const FileAccessError& failure) {
            if (!armed) {
                showErrorReport(interaction_, QString::fromUtf8(failure.what()), guard_.location(), line);
            } else if (failure.isDeniedOrNotFound()) {
                // An unreadable folder contributes no files; what it already gave to found stays.
                const qsizetype at = folders.indexOf(folder);
                if (at >= 0)
                    folders.removeAt(at);
            }
        } catch (...) {
            if (!armed)
                showErrorReport(interaction_, describeCurrentException(), guard_.location(), line);
        }
    }

    // The deeper levels come back appended to found, already checked by the deeper call; only
    // the folders gathered at this level are checked here, so each folder is checked once
    // however deep the tree.
    const qsizetype deeper = recurse && !found.isEmpty() ? run(found, true) : 0;
    const qsizetype gatheredHere = found.size() - deeper;
    const qsizetype before = folders.size();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString& gathered = found.at(i);
        if (i >= gatheredHere) {
            folders.append(gathered);
            continue;
        }
        if (!guard_.condition(154, [&] { return IsFolder(gathered); }))
            continue;
        guard_.step(156, [&] { interaction_.yield(); });
        if (guard_.condition(158, [&] { return isRootFolder(gathered) || !isHiddenSystemFolder(gathered); }))
            guard_.step(160, [&] { folders.append(gathered); });
    }
    return folders.size() - before;
}

void DirectoryWalk::examine(const QString& folder, QStringList& found, bool& armed, int& line)
{
    // One stat answers both the folder test and the look-up of the folder: a path that cannot
    // be examined is no folder, as for IsFolder.
    const std::optional<QByteArray> path = encodePath(folder);
    struct stat info {};
    if (!path || stat(path->constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    line = 110;
    if (path->size() >= pathLimit())
        return;
    line = 112;
    seen_.insert({info.st_dev, info.st_ino});
    line = 114;
    interaction_.yield();
    line = 116;
    if (!isRootFolder(folder) && isHiddenSystemFolder(folder))
        return;
    armed = true;
    line = 118;
    gatherSubfolders(folder, found);
}

void DirectoryWalk::gatherSubfolders(const QString& folder, QStringList& found)
{
    // examine() has just found this folder through its encoded path.
    const std::optional<QByteArray> path = encodePath(folder);
    std::unique_ptr<DIR, DirCloser> dir(path ? opendir(path->constData()) : nullptr);
    if (!dir)
        throw FileAccessError(QStringLiteral("Cannot list the folder"), folder, path ? errno : EILSEQ);
    const int dirFd = dirfd(dir.get());

    struct Subfolder {
        qsizetype encodedSize;
        // Decoded once, for the sort and the checks; nothing when the bytes are not valid UTF-8.
        std::optional<QString> name;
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
        const QByteArray name(entry->d_name);
        subfolders.push_back({name.size(), decodeFileName(name), {info.st_dev, info.st_ino}});
        errno = 0;
    }
    if (errno != 0)
        throw FileAccessError(QStringLiteral("Cannot list the folder"), folder, errno);
    // Names that cannot be decoded are skipped below; they sort last.
    std::sort(subfolders.begin(), subfolders.end(), [](const Subfolder& a, const Subfolder& b) {
        if (!a.name || !b.name)
            return a.name.has_value() && !b.name.has_value();
        return lessIgnoringCase(*a.name, *b.name);
    });

    for (const Subfolder& subfolder : subfolders) {
        interaction_.yield();
        if (subfolder.encodedSize >= pathLimit())
            continue;
        const std::optional<QString>& name = subfolder.name;
        if (!name || HasOddCharacters(*name) || name->contains(u'?'))
            continue;
        if (!seen_.insert(subfolder.id).second)
            continue; // reached before through a link: scanning it again would duplicate or loop
        found.append(folder + *name + u'/');
    }
}

} // namespace

void GetSubDirectories2016(QStringList& folders, bool recurse, Interaction& interaction)
{
    DirectoryWalk(interaction).run(folders, recurse);
}

void AppendFilesOfFolders(const QStringList& folders, const QString& pattern, ListItems& list,
                          const StatementRunner& run)
{
    constexpr int HiddenArchive = FileAttribute::Hidden | FileAttribute::Archive;
    for (const QString& entry : folders) {
        QString folder;
        QStringList names;
        run(120, [&] { folder = entry.chopped(1); });
        run(122, [&] { names = GetFilesInFolder(folder, pattern); });
        for (const QString& name : std::as_const(names)) {
            if (name.startsWith(u'~'))
                continue;
            QString path;
            run(128, [&] { path = folder + u'/' + name; });
            run(132, [&] {
                // GetFilesInFolder has just applied FileCanBeOpened to this very path; testing
                // it again would double the file-system calls of large scans.
                // Only a name beginning with "." carries the hidden bit, so only such a file can
                // have the value 34.
                if (name.startsWith(u'.') && FileAttributes(path) == HiddenArchive)
                    return;
                list.add(NormalizePath(path));
            });
        }
    }
}

} // namespace tessolvane::lists
