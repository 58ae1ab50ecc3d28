#pragma once
// What the procedures of a run work with. Nothing here is owned; it all outlives the run.

#include "insertion/InsertOptions.h"
#include "insertion/RunHooks.h"
#include "insertion/Statements.h"

namespace word {
class Clipboard;
class Launcher;
}

namespace tessolvane::insertion {

struct RunContext {
    word::Launcher& launcher;
    // The clipboard the launcher's instances copy to and paste from.
    word::Clipboard& clipboard;
    Procedures& procedures;
    const InsertOptions& options;
    RunHooks& hooks;
};

} // namespace tessolvane::insertion
