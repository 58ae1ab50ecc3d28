#pragma once
// The folder scan behind "Add All Word Files In Folder" and folder drops, in the window's terms:
// the scan of files/FolderScan.h (with its rule) run with the window's yields, error report and
// statement numbers, on the window's text.

#include <QString>
#include <QStringList>
#include <functional>

namespace tessolvane {
class Interaction;
}

namespace tessolvane::lists {

class ListItems;

// Extends folders (each entry a folder path ending with "/") in place, breadth first, as
// files::GetSubDirectories2016 does. An entry that cannot be read is removed without a message;
// other failures are reported through the error report of "AddFolder.GetSubDirectories2016".
// Yields once per examined folder, once per enumerated subfolder and once per gathered folder.
void GetSubDirectories2016(QStringList& folders, bool recurse, Interaction& interaction);

// Runs one numbered statement of the calling procedure: guarded by the button's error report,
// or unguarded (the failure passes on) for a drop.
using StatementRunner = std::function<void(int line, const std::function<void()>& statement)>;

// The folder-file pass of files::AppendFilesOfFolders, appending each normalised path to list.
// Answers how many files the pass found (appended or not: an append may fail). Does not yield.
int AppendFilesOfFolders(const QStringList& folders, const QString& pattern, ListItems& list,
                          const StatementRunner& run);

// The names of the files in folder that match pattern, as files::GetFilesInFolder lists them.
QStringList GetFilesInFolder(const QString& folder, const QString& pattern);

// What the user is told when a scan of `folders` (chosen or dropped, with their subfolders) found
// no file to add with `extension` ("*" for every file).
QString nothingFoundMessage(const QStringList& folders, const QString& extension);

} // namespace tessolvane::lists
