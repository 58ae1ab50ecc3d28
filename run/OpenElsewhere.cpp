#include "run/OpenElsewhere.h"

#include "run/ProceedQuestion.h"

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

// Whether a lock file of either word processor exists beside `path`.
bool hasLockFile(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return false;
    const QDir folder = info.dir();

    const QString officeLock = folder.filePath(QStringLiteral(".~lock.") + name + QLatin1Char('#'));
    if (QFileInfo::exists(officeLock) && !isRunLock(officeLock))
        return true;
    if (QFileInfo::exists(folder.filePath(QStringLiteral("~$") + name)))
        return true;
    return name.size() > 2 && QFileInfo::exists(folder.filePath(QStringLiteral("~$") + name.mid(2)));
}

} // namespace

QStringList filesOpenElsewhere(const QStringList& paths)
{
    QStringList open;
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (hasLockFile(path))
            open.append(path);
    }
    return open;
}

QString openElsewhereQuestion(const QStringList& openFiles)
{
    QString text = QStringLiteral("These files may be open in another program:\r\n");
    const int shown = static_cast<int>(std::min<qsizetype>(openFiles.size(), namesShownAtMost));
    for (int i = 0; i < shown; ++i)
        text += QDir::toNativeSeparators(openFiles.at(i)) + QStringLiteral("\r\n");
    if (openFiles.size() > shown)
        text += QStringLiteral("and %1 more\r\n").arg(openFiles.size() - shown);
    text += QStringLiteral("\r\nIt is recommended that you close them first: the master file is changed in place."
                           "\r\n\r\nWould you like to proceed anyway?");
    return text;
}

bool WarnIfFilesOpenElsewhere(const QStringList& paths, Interaction& interaction, const QString& applicationTitle)
{
    const QStringList open = filesOpenElsewhere(paths);
    if (open.isEmpty())
        return false;
    return declinedToProceed(interaction, openElsewhereQuestion(open), applicationTitle);
}

} // namespace tessolvane::run
