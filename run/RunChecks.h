#pragma once
// The checks made before a run touches anything, and the texts that tell the user why a master
// was left unchanged. The master is changed in place, so every problem that can be seen before
// the run starts stops it with a message naming the file and what to do.

#include <QString>
#include <QStringList>

namespace tessolvane::run {

// What keeps the run from writing `masterPath`, or "" when nothing does: a master that no longer
// exists, is listed among the documents to insert, or lies in a folder (or is a file) that
// cannot be written.
QString masterProblem(const QString& masterPath, const QStringList& documents);

QString noMarkerMessage();
QString markerNotFoundMessage(const QString& marker, const QString& masterPath);
QString nothingReadMessage(const QString& masterPath);
QString masterNotChangedMessage(const QString& masterPath);

} // namespace tessolvane::run
