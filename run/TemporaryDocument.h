#pragma once
// The name of the run's temporary gathering document: "temp.doc" in the master's folder, or the
// first free "temp-<n>.doc" there when that name is taken, so that no file of the user is ever
// overwritten or deleted by the run.

#include <QString>

namespace tessolvane::run {

// `folder` ends with its separator (as FolderOfPath gives it) or is empty for the current folder.
// Throws std::runtime_error when no free name is found.
QString freeTemporaryDocumentPath(const QString& folder);

} // namespace tessolvane::run
