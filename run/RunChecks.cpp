#include "run/RunChecks.h"

#include "insertion/RunChecks.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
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

// "the file is empty" as a sentence: "The file is empty."
QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// One line for each file, at most FilesNamedAtMost of them, then how many more.
template <typename Item, typename Line>
QString fileLines(const QList<Item>& items, Line line)
{
    QString text;
    const qsizetype named = std::min<qsizetype>(items.size(), FilesNamedAtMost);
    for (qsizetype i = 0; i < named; ++i)
        text += line(items.at(i)) + QStringLiteral("\r\n");
    if (items.size() > named)
        text += QStringLiteral("and %1 more\r\n").arg(items.size() - named);
    return text;
}

QString withReason(const UnreadableFile& file)
{
    return shown(file.path) + QStringLiteral(": ") + file.reason;
}

} // namespace

QString masterProblem(const QString& masterPath, const QStringList& documents)
{
    if (masterPath.isEmpty())
        return QStringLiteral("No master file is selected. Select the master file first (\"Select Master File\"), "
                              "then start again. Nothing was changed.");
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

QString masterUnreadableMessage(const UnreadableFile& master)
{
    return QStringLiteral("The master file cannot be used:\r\n%1\r\n\r\n%2\r\n\r\nNothing was changed.")
        .arg(shown(master.path), sentence(master.reason));
}

QString unreadableDocumentsQuestion(const QList<UnreadableFile>& documents)
{
    return QStringLiteral("These files cannot be read, so they would not be inserted:\r\n%1\r\nWould you like to "
                          "insert the other files anyway?")
        .arg(fileLines(documents, withReason));
}

QString noDocumentReadableMessage(const QList<UnreadableFile>& documents)
{
    return QStringLiteral("None of the files to be inserted can be read:\r\n%1\r\nNothing was changed.")
        .arg(fileLines(documents, withReason));
}

QString documentsLeftOutMessage(const QStringList& documents, const QString& masterPath)
{
    return QStringLiteral("These files could not be inserted:\r\n%1\r\nThe master file was saved with the others:"
                          "\r\n%2")
        .arg(fileLines(documents, shown), shown(masterPath));
}

QString warningsMessage(const std::vector<insertion::WarningGroup>& groups)
{
    QString text = QStringLiteral("Some content could not be inserted as it was:");
    for (const insertion::WarningGroup& group : groups) {
        QStringList documents;
        for (const std::string& document : group.documents)
            documents.append(shown(QString::fromStdString(document)));
        QString concerns = documents.join(QStringLiteral(", "));
        if (group.unnamed > 0)
            concerns += QStringLiteral(" and %1 more").arg(group.unnamed);
        text += QStringLiteral("\r\n\r\n%1\r\n(%2)").arg(QString::fromStdString(group.text), concerns);
    }
    return text;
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
