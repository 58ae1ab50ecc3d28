#include "app/form/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessolvane {

QString programFolderFor(const QString& executableFolder, const QString& installedDataFolder)
{
    const QString installed = QDir::cleanPath(QDir(executableFolder).filePath(installedDataFolder));
    if (!installedDataFolder.isEmpty() && QFileInfo(installed).isDir())
        return installed;
    return QDir::cleanPath(executableFolder);
}

QString programFolder()
{
    return programFolderFor(QCoreApplication::applicationDirPath(), QStringLiteral(TESSOLVANE_DATA_FROM_BIN));
}

} // namespace tessolvane
