#pragma once
// The checks made before a run touches anything, and the texts that tell the user why a master
// was left unchanged. The master is changed in place, so every problem that can be seen before
// the run starts stops it with a message naming the file and what to do.

#include <QString>
#include <QStringList>

namespace tessolvane::run {

// What keeps the run from writing `masterPath`, in the window's words, or "" when nothing does:
// the checks of insertion/RunChecks.h for the master and for writing it in place.
QString masterProblem(const QString& masterPath, const QStringList& documents);

QString noMarkerMessage();
QString markerNotFoundMessage(const QString& marker, const QString& masterPath);
QString nothingReadMessage(const QString& masterPath);
QString masterNotChangedMessage(const QString& masterPath);

} // namespace tessolvane::run
