#pragma once
// The checks around the program's dependence on the word processor (module "IsInstalled"):
// at start-up, that an instance can be started at all; before a run, whether a word processor is
// already running and may hold the user's files.

#include "shell/Interaction.h"

#include <QString>
#include <functional>

namespace word {
class Launcher;
}

namespace tessolvane::run {

// Starts an instance and quits it again. When none can be started: shows the five-part message
// (OK only, no icon, captioned `applicationTitle`) and calls `endProgram`. Reports nothing.
void EnsureWordInstalled(word::Launcher& launcher, Interaction& interaction, const QString& applicationTitle,
                         const std::function<void()>& endProgram);

// True when a running word processor answers as "Microsoft Word". Never throws.
bool IsWordRunning(word::Launcher& launcher);

// True when a word processor runs and the user chose not to proceed. Failures of the question
// pass to the caller.
bool WarnIfWordOpen(word::Launcher& launcher, Interaction& interaction, const QString& applicationTitle);

} // namespace tessolvane::run
