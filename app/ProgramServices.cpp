#include "app/ProgramServices.h"

#include "app/WindowRun.h"
#include "app/form/ProgramFolder.h"

#include "cleanup/CleanupRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace tessolvane {

FormServices makeProgramServices(Interaction& interaction, SettingsStore& settings)
{
    FormServices services;
    services.interaction = &interaction;
    services.settings = &settings;
    services.programFolder = programFolder();
    // Closing the window and a failed Word check end the program at once. Every setting is
    // already stored when it changes, so nothing is lost.
    services.quitProgram = [] { quitProgramAtOnce(); };
    // The start-up check and "Start Inserting"; they may end the program through quitProgram.
    installWindowRun(services);
    return services;
}

void quitProgramAtOnce()
{
    cleanup::removeRegisteredNow();
    std::fflush(nullptr);
    std::quick_exit(EXIT_SUCCESS);
}

} // namespace tessolvane
