#pragma once
// Plugs the insertion run into the main window: the start-up check that a word processor can
// be started, and "Start Inserting". The window program calls installWindowRun once on its
// services, after quitProgram is set.

#include "app/form/FormServices.h"

namespace word {
class Clipboard;
class Launcher;
}

namespace tessolvane {

// With the desktop clipboard and the document engine, which converts documents in other formats
// through LibreOffice. A QGuiApplication must exist.
void installWindowRun(FormServices& services);

// With a launcher and clipboard of the caller's, which must outlive the services.
void installWindowRun(FormServices& services, word::Launcher& launcher, word::Clipboard& clipboard);

} // namespace tessolvane
