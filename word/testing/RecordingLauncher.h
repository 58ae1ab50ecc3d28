#pragma once
// Wraps another launcher: every call on the instances it hands out is recorded, in order, as text
// such as "start", "Documents.Open(/x/a.docx)", "Selection.EndKey(6,0)", "Selection.EndKey(6)",
// "Quit". A call can be told to fail by the start of its text ("Selection.PasteAndFormat").

#include "word/WordInstance.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace word {

class RecordingLauncher : public Launcher {
public:
    explicit RecordingLauncher(Launcher& inner);
    ~RecordingLauncher() override;

    std::unique_ptr<WordInstance> start() override;
    // Recorded as "prepare(MASTER,N)" for N documents.
    PreparedRun prepare(const std::string& masterPath, const std::vector<std::string>& documents) override;
    // Passed on, not recorded: no word-processor call.
    void writePendingSaves() override { inner_.writePendingSaves(); }
    void readAhead(const std::vector<std::string>& documents, unsigned workers) override
    {
        inner_.readAhead(documents, workers);
    }

    const std::vector<std::string>& calls() const;
    void clearCalls();
    int instancesStarted() const;
    // Calls whose text starts with `prefix` throw WordError instead of reaching the instance.
    void failCallsStartingWith(const std::string& prefix);
    // `action` runs before every call reaches the instance, with the call's text: what another
    // program does at that moment.
    void beforeEachCall(std::function<void(const std::string& call)> action);

    struct Log;

private:
    Launcher& inner_;
    std::shared_ptr<Log> log_;
};

} // namespace word
