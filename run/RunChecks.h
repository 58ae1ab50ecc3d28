#pragma once
// The checks made before a run touches anything, and the texts that tell the user why a master
// was left unchanged or what it lacks. The master is changed in place, so every problem that can
// be seen before the run starts stops it with a message naming the file and what to do, and a run
// that lost a document ends by naming it instead of saying "Done.".

#include "insertion/WarningSummary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessolvane::run {

// What keeps the run from writing `masterPath`, in the window's words, or "" when nothing does:
// no master chosen (an empty path), and the checks of insertion/RunChecks.h for the master and
// for writing it in place.
QString masterProblem(const QString& masterPath, const QStringList& documents);

// A file that will not open, and why, said for the user (what is wrong and what to do).
struct UnreadableFile {
    QString path;
    QString reason;
};

// The master, found before the run, that cannot be read or written back in its own format.
QString masterUnreadableMessage(const UnreadableFile& master);
// The question asked when some of the listed documents cannot be read: each with its reason,
// then whether to insert the others.
QString unreadableDocumentsQuestion(const QList<UnreadableFile>& documents);
// When none of the listed documents can be read.
QString noDocumentReadableMessage(const QList<UnreadableFile>& documents);

// The end of a run that saved the master without some of the listed documents.
QString documentsLeftOutMessage(const QStringList& documents, const QString& masterPath);
// What the run could not carry over as it was, each text once with its documents.
QString warningsMessage(const std::vector<insertion::WarningGroup>& groups);
// At most this many files are named in a message; the rest are counted.
inline constexpr int FilesNamedAtMost = 10;

QString noMarkerMessage();
QString markerNotFoundMessage(const QString& marker, const QString& masterPath);
QString nothingReadMessage(const QString& masterPath);
QString masterNotChangedMessage(const QString& masterPath);

} // namespace tessolvane::run
