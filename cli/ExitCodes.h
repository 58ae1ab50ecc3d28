#pragma once
// The exit statuses of tessolvane-insert. Scripts rely on them: never renumber.

namespace cli {

enum ExitCode : int {
    ExitDone = 0,
    ExitFailure = 1,          // anything not covered below (a bug, memory exhausted, ...)
    ExitUsage = 2,            // bad arguments, nothing to insert, or the master among the documents
    ExitMarkerNotFound = 3,   // the marker text is empty or does not occur in the master
    ExitUnreadable = 4,       // the master or a document is missing, unreadable or not a document
    ExitNotWritable = 5,      // the result could not be written
    ExitMasterChanged = 6,    // another program saved the master during the run; its version was kept
    ExitMasterInUse = 7,      // another run (a window or a command line) is inserting into the master
    // A run ended by SIGINT, SIGTERM or SIGHUP dies of that signal: the shell's status is 128 plus
    // its number (130, 143, 129), the master is as it was or wholly written.
};

} // namespace cli
