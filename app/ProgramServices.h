#pragma once
// The services of the running program: the real dialogs, the user's settings, the program's
// folder, and the insertion run's hooks.

#include "app/form/FormServices.h"

namespace tessolvane {

FormServices makeProgramServices(Interaction& interaction, SettingsStore& settings);

// Ends the program at once, even in the middle of a run that yields to the event loop: the
// files of ours that the run holds (the temporary document, a scratch file, the master's lock
// file) are removed and a converter is ended first. The master is never being written at a
// yield, so it is as it was or wholly written.
[[noreturn]] void quitProgramAtOnce();

} // namespace tessolvane
