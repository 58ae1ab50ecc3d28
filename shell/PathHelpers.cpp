#include "shell/PathHelpers.h"

#include "shell/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <stdexcept>

namespace tessolvane {

namespace {

PathStyle resolved(PathStyle style)
{
    if (style != PathStyle::Native)
        return style;
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QChar separatorOf(PathStyle style)
{
    return resolved(style) == PathStyle::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

// Replaces every pair of separators by one, scanning once from the left without overlap, so a
// run of n separators keeps n/2 of them, rounded up.
QString halveSeparatorPairs(const QString& text, QChar separator)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}

} // namespace

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString FileNameOfPath(const QString& path, PathStyle style)
{
    const qsizetype last = path.lastIndexOf(separatorOf(style));
    return last < 0 ? path : path.mid(last + 1);
}

QString FolderOfPath(const QString& path, PathStyle style)
{
    const qsizetype last = path.lastIndexOf(separatorOf(style));
    if (last < 0)
        return {};
    // The separator's 1-based position must fit the signed 16-bit position the callers rely on.
    if (last + 1 > std::numeric_limits<qint16>::max())
        throw std::overflow_error("Overflow");
    return path.left(last + 1);
}

QString NormalizePath(const QString& path, PathStyle style)
{
    const QChar separator = separatorOf(style);
    if (!path.startsWith(separator))
        return halveSeparatorPairs(path, separator);

    qsizetype firstOther = 0;
    while (firstOther < path.size() && path[firstOther] == separator)
        ++firstOther;
    // Windows keeps a network path's leading pair (and gives a single leading backslash a
    // second one); POSIX has no such prefix, so the leading run becomes the root alone.
    const QString lead = resolved(style) == PathStyle::Windows ? QString(2, separator) : QString(separator);
    return lead + halveSeparatorPairs(path.mid(firstOther), separator);
}

void RemoveFile(const QString& path, Interaction& interaction)
{
    try {
        interaction.yield();
        if (QFile::remove(path))
            return;
        // Forced removal: a read-only file is made writable first.
        QFile file(path);
        if (!file.exists() || QFileInfo(path).isDir())
            return;
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        file.remove();
    } catch (...) {
        // Removal is best effort: the caller never hears of a failure.
    }
}

} // namespace tessolvane
