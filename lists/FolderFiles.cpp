#include "lists/FolderFiles.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tessolvane::lists {

namespace {

bool wildcardMatch(const QString& name, qsizetype n, const QString& pattern, qsizetype p)
{
    // Iterative matcher with single-star backtracking: linear for the patterns used here.
    qsizetype starPattern = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starPattern >= 0) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FileAccessError::FileAccessError(const QString& action, const QString& path, int errorNumber)
    : std::runtime_error(QStringLiteral("%1 \"%2\": %3")
                             .arg(action, path, QString::fromLocal8Bit(std::strerror(errorNumber)))
                             .toStdString())
    , errorNumber_(errorNumber)
{
}

bool FileAccessError::isDeniedOrNotFound() const
{
    return errorNumber_ == EACCES || errorNumber_ == EPERM || errorNumber_ == ENOENT || errorNumber_ == ENOTDIR;
}

int FileAttributes(const QString& path)
{
    const std::optional<QByteArray> encoded = encodePath(path);
    if (!encoded)
        throw FileAccessError(QStringLiteral("Cannot read the attributes of"), path, EILSEQ);
    struct stat link {};
    if (lstat(encoded->constData(), &link) != 0)
        throw FileAccessError(QStringLiteral("Cannot read the attributes of"), path, errno);
    struct stat target = link;
    const bool isLink = S_ISLNK(link.st_mode);
    if (isLink && stat(encoded->constData(), &target) != 0)
        target = link; // a dangling link: only the link's own attributes

    int value = 0;
    QString name = path;
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name.startsWith(u'.') && name != u"." && name != u"..")
        value |= FileAttribute::Hidden;
    if (S_ISDIR(target.st_mode))
        value |= FileAttribute::Directory;
    else if (S_ISREG(target.st_mode))
        value |= FileAttribute::Archive;
    if (access(encoded->constData(), W_OK) != 0)
        value |= FileAttribute::ReadOnly;
    if (isLink)
        value |= FileAttribute::ReparsePoint;
    return value;
}

bool FileCanBeOpened(const QString& path)
{
    const std::optional<QByteArray> encoded = encodePath(path);
    if (!encoded || encoded->isEmpty())
        return false;
    struct stat info {};
    return stat(encoded->constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasOddCharacters(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return true;
        const char16_t code = c.unicode();
        if (code < 32 || (code >= 127 && code <= 159) || code == u'?')
            return true;
    }
    return false;
}

std::optional<QByteArray> encodePath(const QString& path)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(path);
    if (encoder.hasError() || bytes.contains('\0'))
        return std::nullopt;
    return bytes;
}

bool lessIgnoringCase(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

std::optional<QString> decodeFileName(const QByteArray& bytes)
{
    // Most names are plain ASCII, which needs no decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // A leading U+FEFF is a character of the name, not a byte-order mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString name = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return name;
}

int pathLimit()
{
    return PATH_MAX;
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    if (pattern == u"*.*")
        return true;
    return wildcardMatch(name, 0, pattern, 0);
}

QStringList GetFilesInFolder(QString folder, const QString& pattern)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QStringList names;
    const std::optional<QByteArray> encoded = encodePath(folder);
    if (!encoded)
        return names;
    std::unique_ptr<DIR, DirCloser> dir(opendir(encoded->constData()));
    if (!dir)
        return names;
    names.reserve(100);
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_type == DT_DIR)
            continue;
        const std::optional<QString> name = decodeFileName(QByteArray(entry->d_name));
        if (!name || !MatchesPattern(*name, pattern))
            continue;
        // The listing's own type already tells a regular file (FileCanBeOpened's answer) from a
        // folder, device, pipe or socket; only links and entries of unknown type need the test.
        bool opens = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            opens = FileCanBeOpened(folder + *name);
        if (opens)
            names.append(*name);
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

} // namespace tessolvane::lists
