#include "RunFixture.h"

#include "ListEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace tessolvane::run::test {

QString fixtureFolder()
{
    return QStringLiteral(RUN_FIXTURE_DOCUMENTS);
}

Workspace::Workspace()
{
    EXPECT_TRUE(dir_.isValid());
}

QString Workspace::copy(const QString& name, const QString& as)
{
    const QString source = QDir(fixtureFolder()).filePath(name);
    const QString target = path(as.isEmpty() ? QFileInfo(name).fileName() : as);
    EXPECT_TRUE(QFile::copy(source, target)) << "cannot copy fixture " << source.toStdString();
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    return target;
}

QString Workspace::path(const QString& name) const
{
    return QDir(dir_.path()).filePath(name);
}

QStringList Workspace::entries() const
{
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList DocumentReadBack::texts() const
{
    QStringList result;
    for (const auto& paragraph : paragraphs)
        result.append(paragraph.text);
    return result;
}

int DocumentReadBack::newPages() const
{
    int count = 0;
    for (const auto& paragraph : paragraphs)
        count += paragraph.pageBreaks;
    for (qsizetype i = 1; i < sectionStarts.size(); ++i)
        count += sectionStarts[i] != QStringLiteral("continuous");
    return count;
}

DocumentReadBack readDocument(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral(RUN_DOCX_PYTHON),
                 {QStringLiteral(RUN_FIXTURE_SCRIPTS) + QStringLiteral("/read_document.py"), QStringLiteral("--format"),
                  QStringLiteral("json"), path});
    const bool finished = reader.waitForFinished(60000);
    DocumentReadBack result;
    if (!finished || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        ADD_FAILURE() << "python-docx cannot read " << path.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        return result;
    }
    const QJsonObject root = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue& value : root.value(QStringLiteral("paragraphs")).toArray()) {
        const QJsonObject paragraph = value.toObject();
        result.paragraphs.push_back({paragraph.value(QStringLiteral("text")).toString(),
                                     paragraph.value(QStringLiteral("pageBreaks")).toInt()});
    }
    for (const QJsonValue& value : root.value(QStringLiteral("sections")).toArray())
        result.sections.append(value.toString());
    for (const QJsonValue& value : root.value(QStringLiteral("sectionStarts")).toArray())
        result.sectionStarts.append(value.toString());
    return result;
}

QString convertWithOffice(const QString& path, const QString& convertTo, const QString& outputFolder,
                          const QString& inputFilter)
{
    const QString office = QStringLiteral(RUN_SOFFICE);
    if (office.isEmpty() || office.endsWith(QStringLiteral("NOTFOUND")))
        return {};
    QTemporaryDir profile;
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless")};
    if (!inputFilter.isEmpty())
        arguments.append(QStringLiteral("--infilter=") + inputFilter);
    arguments += {QStringLiteral("--convert-to"), convertTo, QStringLiteral("--outdir"), outputFolder, path};
    QProcess convert;
    convert.start(office, arguments);
    if (!convert.waitForFinished(180000)) {
        ADD_FAILURE() << "LibreOffice did not finish converting " << path.toStdString();
        return {};
    }
    // LibreOffice exits with 0 even when it cannot load the file: the output file tells.
    const QString extension = convertTo.section(QLatin1Char(':'), 0, 0);
    const QString converted = QDir(outputFolder).filePath(QFileInfo(path).completeBaseName() + u'.' + extension);
    if (!QFileInfo::exists(converted)) {
        ADD_FAILURE() << "LibreOffice cannot read " << path.toStdString();
        return {};
    }
    return converted;
}

OfficeText readWithOffice(const QString& path, const QString& inputFilter)
{
    OfficeText result;
    const QString office = QStringLiteral(RUN_SOFFICE);
    if (office.isEmpty() || office.endsWith(QStringLiteral("NOTFOUND")))
        return result;
    result.available = true;
    QTemporaryDir output;
    QFile text(convertWithOffice(path, QStringLiteral("txt:Text (encoded):UTF8"), output.path(), inputFilter));
    if (!text.open(QIODevice::ReadOnly))
        return result;
    QString content = QString::fromUtf8(text.readAll());
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.lines = content.split(QLatin1Char('\n'));
    return result;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::vector<int> reportedLines(const tessolvane::test::ScriptedInteraction& interaction, const QString& location)
{
    const QList<int> lines = interaction.reportedLines(location);
    return {lines.begin(), lines.end()};
}

QStringList documentTexts(int n)
{
    return {QStringLiteral("Document %1 first paragraph").arg(n), QStringLiteral("Document %1 second paragraph").arg(n)};
}

QStringList masterWith(const QStringList& inserted)
{
    return QStringList{QStringLiteral("Master opening paragraph"), QStringLiteral("Before the marker [[INSERT]]")} + inserted
        + QStringList{QStringLiteral(" after the marker"), QStringLiteral("Master closing paragraph")};
}

QStringList withoutEmpty(QStringList texts)
{
    texts.removeAll(QString());
    return texts;
}

RunWindow::RunWindow(word::Launcher& launcherToUse, word::Clipboard& clipboardToUse)
    : launcher(launcherToUse)
    , clipboard(clipboardToUse)
{
    option1.setChecked(true);
    progressBar1.setRange(0, 100);
    progressBar1.setValue(0);
}

void RunWindow::addDocuments(const QStringList& paths)
{
    tessolvane::test::fill(&listView1, paths);
}

void RunWindow::setMaster(const QString& path)
{
    listView2.clear();
    tessolvane::test::fill(&listView2, {path});
}

RunControls RunWindow::controls()
{
    RunControls c;
    c.listView1 = &listView1;
    c.listView2 = &listView2;
    c.text1 = &text1;
    c.check3 = &check3;
    c.option1 = &option1;
    c.progressBar1 = &progressBar1;
    c.pointer = &pointer;
    c.interaction = &interaction;
    c.launcher = &launcher;
    c.clipboard = &clipboard;
    c.setProgressCaption = [this](const QString& text) { progressCaption = text; };
    return c;
}

} // namespace tessolvane::run::test
