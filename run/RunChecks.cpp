#include "run/RunChecks.h"

#include "insertion/RunChecks.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <string>
#include <vector>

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
    std::vector<std::string> listed;
    for (const QString& document : documents)
        listed.push_back(document.toStdString());
    const std::string master = masterPath.toStdString();
    std::optional<insertion::RunProblem> problem = insertion::masterProblem(master, listed);
    if (!problem)
        problem = insertion::writeProblem(master);
    if (!problem)
        return {};

    using Kind = insertion::RunProblem::Kind;
    switch (problem->kind) {
    case Kind::MasterMissing:
        return QStringLiteral("The master file no longer exists:\r\n%1\r\n\r\nSelect the master file again and start "
                              "again. Nothing was changed.")
            .arg(shown(masterPath));
    case Kind::MasterListed:
        return QStringLiteral("The master file is also in the list of files to be inserted:\r\n%1\r\n\r\nRemove it "
                              "from the list, or select another master file, and start again. Nothing was changed.")
            .arg(shown(masterPath));
    case Kind::TargetIsFolder:
        return QStringLiteral("The master file is a folder, not a document:\r\n%1\r\n\r\nSelect the master file "
                              "again and start again. Nothing was changed.")
            .arg(shown(masterPath));
    case Kind::FolderMissing:
    case Kind::FolderNotWritable:
        return QStringLiteral("The folder of the master file cannot be written to:\r\n%1\r\n\r\nThe master file is "
                              "saved in place and a temporary file is made beside it. Select a master file in a folder "
                              "you can write to and start again. Nothing was changed.")
            .arg(shown(QFileInfo(QString::fromStdString(problem->path)).absoluteFilePath()));
    case Kind::TargetReadOnly:
        return QStringLiteral("The master file is read-only:\r\n%1\r\n\r\nMake it writable, or select another master "
                              "file, and start again. Nothing was changed.")
            .arg(shown(masterPath));
    }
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
