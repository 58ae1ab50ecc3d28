#pragma once
// Files that a word processor holds open. On this platform that is what "Word may be open" means:
// a word processor leaves a lock file beside each document it has open, LibreOffice
// ".~lock.<name>#", Word "~$<name>" (for longer names "~$" takes the place of the name's first
// two characters). Running processes are not looked at: an unrelated word processor, or our own
// converter, holds none of the run's files.

#include <QList>
#include <QString>
#include <QStringList>

namespace tessolvane::run {

struct OpenFile {
    QString path;     // the file as it was given
    QString lockFile; // the name of the lock file found beside it
};

// The paths among `paths` that have a lock file beside them, each once, in the given order.
QList<OpenFile> filesOpenElsewhere(const QStringList& paths);

// The question asked before a run when `openFiles` is not empty: it names each file and its lock
// file, says what to do, and ends "Would you like to proceed anyway?".
QString openElsewhereQuestion(const QList<OpenFile>& openFiles);

} // namespace tessolvane::run
