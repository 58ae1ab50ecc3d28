#include "lists/FolderScan.h"

#include "files/FolderScan.h"
#include "lists/ListItems.h"
#include "shell/Interaction.h"
#include "shell/PathHelpers.h"
#include "shell/ProcedureGuard.h"

#include <QDir>

#include <string>
#include <vector>

namespace tessolvane::lists {

namespace {

std::vector<std::string> toPaths(const QStringList& texts)
{
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        paths.push_back(text.toStdString());
    return paths;
}

QStringList toTexts(const std::vector<std::string>& paths)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths)
        texts.append(QString::fromStdString(path));
    return texts;
}

// The scan as the window runs it: yields to the event loop, and the statements and failures of
// the procedure "AddFolder.GetSubDirectories2016" guarded by its error report.
class WindowScanHooks : public files::ScanHooks {
public:
    explicit WindowScanHooks(Interaction& interaction)
        : interaction_(interaction)
        , guard_(interaction, procedureLocation(QStringLiteral("Corvantle"), QStringLiteral("AddFolder"),
                                                QStringLiteral("GetSubDirectories2016")))
    {
    }

    void yield() override { interaction_.yield(); }
    bool step(int line, const std::function<void()>& statement) override { return guard_.step(line, statement); }
    bool condition(int line, const std::function<bool()>& test) override { return guard_.condition(line, test); }
    void failed(const std::string& description, int line) override
    {
        showErrorReport(interaction_, QString::fromStdString(description), guard_.location(), line);
    }

private:
    Interaction& interaction_;
    ProcedureGuard guard_;
};

} // namespace

void GetSubDirectories2016(QStringList& folders, bool recurse, Interaction& interaction)
{
    std::vector<std::string> paths = toPaths(folders);
    WindowScanHooks hooks(interaction);
    files::GetSubDirectories2016(paths, recurse, hooks);
    folders = toTexts(paths);
}

int AppendFilesOfFolders(const QStringList& folders, const QString& pattern, ListItems& list,
                         const StatementRunner& run)
{
    int found = 0;
    files::AppendFilesOfFolders(
        toPaths(folders), pattern.toStdString(),
        [&](const std::string& path) {
            ++found;
            list.add(NormalizePath(QString::fromStdString(path)));
        },
        run);
    return found;
}

QStringList GetFilesInFolder(const QString& folder, const QString& pattern)
{
    return toTexts(files::GetFilesInFolder(folder.toStdString(), pattern.toStdString()));
}

QString nothingFoundMessage(const QStringList& folders, const QString& extension)
{
    const QString what = extension == QStringLiteral("*")
        ? QStringLiteral("No file was found")
        : QStringLiteral("No file with the extension \"%1\" was found").arg(extension);
    const QString where = folders.size() == 1 ? QStringLiteral("in this folder or its subfolders:")
                                              : QStringLiteral("in these folders or their subfolders:");
    QStringList shown;
    for (const QString& folder : folders)
        shown.append(QDir::toNativeSeparators(folder));
    return what + u' ' + where + u'\r' + shown.join(u'\r');
}

} // namespace tessolvane::lists
