#include "run/OpenElsewhere.h"

#include "insertion/OfficeLockFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tessolvane::run {

namespace {

constexpr int namesShownAtMost = 10;

// A lock file that a run of ours put beside its master is no other program's: the run's master
// lock refuses a master that a live run holds, with a message of its own, and replaces a stale one.
bool isRunLock(const QString& officeLockPath)
{
    const std::optional<insertion::OfficeLock> lock = insertion::readOfficeLock(officeLockPath.toStdString());
    return lock && lock->ourProcess > 0;
}

// The name of a lock file of either word processor beside `path`, or "" when there is none.
QString lockFileOf(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return {};
    const QDir folder = info.dir();
    const QString officeLock = QStringLiteral(".~lock.") + name + QLatin1Char('#');
    if (QFileInfo::exists(folder.filePath(officeLock)) && !isRunLock(folder.filePath(officeLock)))
        return officeLock;
    QStringList candidates{QStringLiteral("~$") + name};
    if (name.size() > 2)
        candidates.append(QStringLiteral("~$") + name.mid(2));
    for (const QString& candidate : std::as_const(candidates)) {
        if (QFileInfo::exists(folder.filePath(candidate)))
            return candidate;
    }
    return {};
}

} // namespace

QList<OpenFile> filesOpenElsewhere(const QStringList& paths)
{
    QList<OpenFile> open;
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const QString lockFile = lockFileOf(path);
        if (!lockFile.isEmpty())
            open.append(OpenFile{path, lockFile});
    }
    return open;
}

QString openElsewhereQuestion(const QList<OpenFile>& openFiles)
{
    const int shown = static_cast<int>(std::min<qsizetype>(openFiles.size(), namesShownAtMost));
    QString files;
    QStringList lockFiles;
    for (int i = 0; i < shown; ++i) {
        files += QDir::toNativeSeparators(openFiles.at(i).path) + QStringLiteral("\r\n");
        lockFiles.append(openFiles.at(i).lockFile);
    }
    if (openFiles.size() > shown)
        files += QStringLiteral("and %1 more\r\n").arg(openFiles.size() - shown);
    return QStringLiteral("These files may be open in a word processor:\r\n%1\r\nA word processor keeps a lock file "
                          "beside each file it has open (%2). It is recommended that you close the files first: the "
                          "master file is changed in place. If no word processor has them open, the lock files were "
                          "left behind and can be deleted.\r\n\r\nWould you like to proceed anyway?")
        .arg(files, lockFiles.join(QStringLiteral(", ")));
}

} // namespace tessolvane::run
