#pragma once
// The instance that RecordingLauncher hands out: forwards every call to the real instance after
// writing it into the shared call log.

#include "word/WordInstance.h"
#include "word/testing/RecordingLauncher.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace word {

struct RecordingLauncher::Log {
    std::vector<std::string> calls;
    std::vector<std::string> failing;
    std::function<void(const std::string& call)> before;
    int started = 0;
    // Writes the call down; throws WordError when the test asked for this call to fail.
    void record(const std::string& call);
};

class RecordingInstance : public WordInstance {
public:
    RecordingInstance(std::unique_ptr<WordInstance> inner, std::shared_ptr<RecordingLauncher::Log> log);
    ~RecordingInstance() override;

    std::string defaultValue() const override;
    Documents& documents() override;
    Document& activeDocument() override;
    Selection& selection() override;
    void Quit() override;

    // The recording wrapper of one of the inner instance's documents, under a name for the log.
    Document& wrap(Document& inner, const std::string& prefix);

private:
    class RecordingDocuments;
    class RecordingDocument;
    class RecordingSelection;

    std::unique_ptr<WordInstance> inner_;
    std::shared_ptr<RecordingLauncher::Log> log_;
    std::unique_ptr<RecordingDocuments> documents_;
    std::unique_ptr<RecordingSelection> selection_;
    std::map<std::pair<Document*, std::string>, std::unique_ptr<RecordingDocument>> wrappers_;
};

} // namespace word
