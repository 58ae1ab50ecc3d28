#include "insertion/StepwiseRun.h"

#include "insertion/InsertionSteps.h"

#include "word/WordError.h"

#include <cstdio>
#include <stdexcept>

namespace tessolvane::insertion {

void runStepwise(word::Launcher& launcher, word::Clipboard& clipboard, const InsertOptions& options,
                 RunHooks& documents, const std::string& masterPath, const std::string& temporaryPath)
{
    PlainProcedures procedures;
    InsertionSteps steps(RunContext{launcher, clipboard, procedures, options, documents});
    PlainStatements run;
    steps.gatherDocuments(run, temporaryPath);
    const InsertionOutcome outcome = steps.insertGathered(run, masterPath, temporaryPath);
    std::remove(temporaryPath.c_str());
    if (outcome.masterChangedElsewhere)
        throw word::WordError(word::WordError::Stage::Changed, "save", masterPath,
                              "another program changed the file after it was read; nothing was written");
    if (!outcome.markerFound)
        throw std::runtime_error("the marker does not occur in " + masterPath);
}

} // namespace tessolvane::insertion
