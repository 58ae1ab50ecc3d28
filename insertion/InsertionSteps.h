#pragma once
// The insertion run's own statements, between the checks before it and the clean-up after it:
// the gathering of every listed document into the temporary document (statements 112 to 140)
// and the insertion of the gathered content after the marker in the master (142 to 158). The
// window runs them inside its "Start Inserting" handler with its guard; the benchmark, the output
// checks and the tests run them with plain statements (runStepwise), so that they all run the
// window's very sequence.

#include "insertion/RunContext.h"
#include "insertion/TransferOperations.h"

#include <memory>
#include <string>

namespace word {
class Document;
class WordInstance;
}

namespace tessolvane::insertion {

// The master opened in an instance of its own with the insertion point right after the marker.
struct MarkerPosition {
    std::unique_ptr<word::WordInstance> instance;
    word::Document* document = nullptr; // null when the master could not be opened
    std::string marker;                 // as read from the options, empty when that failed
    bool found = false;
};

struct InsertionOutcome {
    bool masterOpened = false;
    bool markerFound = false;
    bool masterSaved = false;
    // Another program saved the master after the run read it: nothing was written (the save's
    // statement does not fail for it; the caller says so in its own words).
    bool masterChangedElsewhere = false;
    std::string marker;
};

class InsertionSteps {
public:
    explicit InsertionSteps(const RunContext& context);

    // Statements 112 to 140: every listed document, in list order, copied and gathered into
    // `temporaryPath`, with progress, a yield and the busy pointer for each. The list is read
    // anew at every position, as it may change while the run yields. The temporary document's
    // file holds everything gathered on return. Returns how many documents could be read.
    int gatherDocuments(Statements& run, const std::string& temporaryPath);

    // Statements 142 to 150: a new instance opens the master, finds the first occurrence of the
    // marker and puts the insertion point right after it. An empty marker is not searched for.
    MarkerPosition findMarker(Statements& run, const std::string& masterPath);

    // Statements 142 to 158: the gathered document pasted after the marker and the master saved
    // in place. Only a found marker tells where the user wants the documents: otherwise the
    // master is left as it is.
    InsertionOutcome insertGathered(Statements& run, const std::string& masterPath, const std::string& temporaryPath);

    TransferOperations& operations() { return operations_; }

private:
    RunContext context_;
    TransferOperations operations_;
};

} // namespace tessolvane::insertion
