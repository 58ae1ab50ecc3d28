#pragma once
// The checks around the program's dependence on the word processor (module "IsInstalled"):
// at start-up, that an instance can be started at all; before a run, whether a word processor
// holds one of the run's files open (see OpenElsewhere.h).

#include "shell/Interaction.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace word {
class Launcher;
}

namespace tessolvane::run {

// Starts an instance and quits it again. When none can be started: shows the five-part message
// (OK only, no icon, captioned `applicationTitle`) and calls `endProgram`. Reports nothing.
void EnsureWordInstalled(word::Launcher& launcher, Interaction& interaction, const QString& applicationTitle,
                         const std::function<void()>& endProgram);

// True when one of `runFiles` (the master and the documents) has a word processor's lock file
// beside it and the user chose not to proceed: asked with Yes and No, Yes the default, naming
// those files. Nothing is asked when none has. Failures of the question pass to the caller.
bool WarnIfWordOpen(const QStringList& runFiles, Interaction& interaction, const QString& applicationTitle);

} // namespace tessolvane::run
