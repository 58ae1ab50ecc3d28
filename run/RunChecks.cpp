#include "run/RunChecks.h"

#include "word/ReadOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessolvane::run {

namespace {

const QString markerBox = QStringLiteral("\"Insert Files After This or These Characters In Master File\"");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString masterProblem(const QString& masterPath, const QStringList& documents)
{
    const QFileInfo master(masterPath);
    if (!master.exists())
        return QStringLiteral("The master file no longer exists:\r\n%1\r\n\r\nSelect the master file again and start "
                              "again. Nothing was changed.")
            .arg(shown(masterPath));
    // A listed document is the master also through links or "." and ".." parts; one that does not
    // resolve (a missing file) is compared as written, made absolute.
    const QString masterCanonical = master.canonicalFilePath();
    const QString masterAbsolute = QDir::cleanPath(master.absoluteFilePath());
    for (const QString& document : documents) {
        const QFileInfo listed(document);
        const QString canonical = listed.canonicalFilePath();
        const bool isMaster = canonical.isEmpty() ? QDir::cleanPath(listed.absoluteFilePath()) == masterAbsolute
                                                  : canonical == masterCanonical;
        if (isMaster)
            return QStringLiteral("The master file is also in the list of files to be inserted:\r\n%1\r\n\r\nRemove it "
                                  "from the list, or select another master file, and start again. Nothing was changed.")
                .arg(shown(masterPath));
    }
    const QFileInfo folder(master.absolutePath());
    if (!folder.isWritable())
        return QStringLiteral("The folder of the master file cannot be written to:\r\n%1\r\n\r\nThe master file is "
                              "saved in place and a temporary file is made beside it. Select a master file in a folder "
                              "you can write to and start again. Nothing was changed.")
            .arg(shown(folder.absoluteFilePath()));
    // The engine's own rule, which holds for a privileged user too.
    if (word::isReadOnlyFile(QFile::encodeName(master.absoluteFilePath()).toStdString()))
        return QStringLiteral("The master file is read-only:\r\n%1\r\n\r\nMake it writable, or select another master "
                              "file, and start again. Nothing was changed.")
            .arg(shown(masterPath));
    return {};
}

QString noMarkerMessage()
{
    return QStringLiteral("There is no text to insert the files after. Type it in the box %1 and start again. "
                          "Nothing was changed.")
        .arg(markerBox);
}

QString markerNotFoundMessage(const QString& marker, const QString& masterPath)
{
    return QStringLiteral("The text \"%1\" was not found in the master file:\r\n%2\r\n\r\nThe master file was not "
                          "changed. Check the text in the box %3 and start again.")
        .arg(marker, shown(masterPath), markerBox);
}

QString nothingReadMessage(const QString& masterPath)
{
    return QStringLiteral("None of the files to be inserted could be read, so the master file was not changed:\r\n%1")
        .arg(shown(masterPath));
}

QString masterNotChangedMessage(const QString& masterPath)
{
    return QStringLiteral("The files could not be inserted, so the master file was not changed:\r\n%1\r\n\r\nThe "
                          "messages before this one tell what failed.")
        .arg(shown(masterPath));
}

} // namespace tessolvane::run
