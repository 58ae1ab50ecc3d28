#pragma once
// Plugs the insertion engine into the main window: the start-up check that a word processor can
// be started, and "Start Inserting". The window program calls installInsertionEngine once on
// its services, after quitProgram is set.

#include "form/FormServices.h"

namespace word {
class Clipboard;
class Launcher;
}

namespace tessolvane {
class Form1;
}

namespace tessolvane::engine {

// With the desktop clipboard and the document engine. A QGuiApplication must exist.
void installInsertionEngine(FormServices& services);

// With a launcher and clipboard of the caller's, which must outlive the services.
void installInsertionEngine(FormServices& services, word::Launcher& launcher, word::Clipboard& clipboard);

} // namespace tessolvane::engine
