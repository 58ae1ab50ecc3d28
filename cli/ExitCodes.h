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
};

} // namespace cli
