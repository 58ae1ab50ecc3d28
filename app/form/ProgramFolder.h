#pragma once
// The program's folder: where Samples, HAND-M.CUR, drag.ico and the skin file are looked for.
// In a build tree that is the executable's own folder; once installed, the data folder that
// the install puts beside bin/.

#include <QString>

namespace tessolvane {

// `installedDataFolder` is relative to the executable's folder (such as "../share/tessolvane");
// it is taken when it exists, the executable's folder otherwise.
QString programFolderFor(const QString& executableFolder, const QString& installedDataFolder);

// The running program's folder.
QString programFolder();

} // namespace tessolvane
