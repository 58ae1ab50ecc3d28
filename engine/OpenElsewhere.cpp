#include "OpenElsewhere.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace tessolvane::engine {

namespace {

constexpr int namesShownAtMost = 10;

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

QStringList lockFilesOf(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty())
        return {};
    const QDir folder = info.dir();

    QStringList candidates{folder.filePath(QStringLiteral(".~lock.") + name + QLatin1Char('#')),
                           folder.filePath(QStringLiteral("~$") + name)};
    if (name.size() > 2)
        candidates.append(folder.filePath(QStringLiteral("~$") + name.mid(2)));

    QStringList found;
    for (const QString& candidate : candidates) {
        if (exists(candidate) && !found.contains(candidate))
            found.append(candidate);
    }
    return found;
}

QStringList filesOpenElsewhere(const QStringList& paths)
{
    QStringList open;
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (seen.contains(path))
            continue;
        seen.insert(path);
        if (!lockFilesOf(path).isEmpty())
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
    MessageRequest request;
    request.text = openElsewhereQuestion(open);
    request.caption = applicationTitle;
    request.buttons = MessageButtons::YesNo;
    request.defaultAnswer = MessageAnswer::Yes;
    return interaction.showMessage(request) != MessageAnswer::Yes;
}

} // namespace tessolvane::engine
