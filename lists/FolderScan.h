#pragma once
// The folder scan behind "Add All Word Files In Folder" and folder drops: the breadth-first
// walk GetSubDirectories2016 and the folder-file pass that turns the walked folders into list
// entries.

#include <QString>
#include <QStringList>
#include <functional>

namespace tessolvane {
class Interaction;
}

namespace tessolvane::lists {

class ListItems;

// Extends folders (each entry a folder path ending with "/") in place, breadth first: the
// entries given, then every first-level subfolder, then every second-level one, each folder's
// subfolders sorted by name. Skipped: subfolders with odd characters, "?" or an over-long name,
// hidden system folders (never produced on this platform), and every directory already reached
// in this scan (through links), so link loops end. An entry that cannot be read (permission
// denied, vanished) is removed from folders without a message. Other failures are reported
// through the error report of "AddFolder.GetSubDirectories2016". Yields once per examined
// folder, once per enumerated subfolder and once per gathered folder.
void GetSubDirectories2016(QStringList& folders, bool recurse, Interaction& interaction);

// Runs one numbered statement of the calling procedure: guarded by the button's error report,
// or unguarded (the failure passes on) for a drop.
using StatementRunner = std::function<void(int line, const std::function<void()>& statement)>;

// The folder-file pass: for each folder of the list (in order) and each of its files matching
// pattern (GetFilesInFolder order), appends the normalised path unless the name begins with "~",
// the file cannot be opened, or its attribute value is exactly hidden + archive (34). Does not
// yield.
void AppendFilesOfFolders(const QStringList& folders, const QString& pattern, ListItems& list,
                          const StatementRunner& run);

} // namespace tessolvane::lists
