#pragma once
// Files that another program holds open. Word processors leave a lock file beside a document
// they have open: LibreOffice ".~lock.<name>#", Word "~$<name>" (for longer names "~$" takes the
// place of the name's first two characters). The master is changed in place, so the user is
// asked before a run when any of its files looks open.

#include "shell/Interaction.h"

#include <QString>
#include <QStringList>

namespace tessolvane::run {

// The paths among `paths` that have a lock file beside them, each once, in the given order.
QStringList filesOpenElsewhere(const QStringList& paths);

QString openElsewhereQuestion(const QStringList& openFiles);

// True when one of `paths` looks open in another program and the user chose not to proceed.
// Asks with Yes and No (Yes the default), as for a running word processor.
bool WarnIfFilesOpenElsewhere(const QStringList& paths, Interaction& interaction, const QString& applicationTitle);

} // namespace tessolvane::run
