#include "app/ProgramServices.h"

#include "app/WindowRun.h"
#include "app/form/ProgramFolder.h"

#include <cstdio>
#include <cstdlib>

namespace tessolvane {

FormServices makeProgramServices(Interaction& interaction, SettingsStore& settings)
{
    FormServices services;
    services.interaction = &interaction;
    services.settings = &settings;
    services.programFolder = programFolder();
    // Ends the program at once, as closing the window and a failed Word check require, even in
    // the middle of an operation that is yielding to the event loop. Every setting is already
    // stored when it changes, so nothing is lost.
    services.quitProgram = [] {
        std::fflush(nullptr);
        std::quick_exit(EXIT_SUCCESS);
    };
    // The start-up check and "Start Inserting"; they may end the program through quitProgram.
    installWindowRun(services);
    return services;
}

} // namespace tessolvane
