#pragma once
// The services of the running program: the real dialogs, the user's settings, the program's
// folder, and the insertion run's hooks.

#include "app/form/FormServices.h"

namespace tessolvane {

FormServices makeProgramServices(Interaction& interaction, SettingsStore& settings);

} // namespace tessolvane
