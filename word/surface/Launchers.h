#pragma once
// The launchers that hand out word-processor instances: the real one (engine instances, and a
// running word processor found in the process table), one that always fails, and one that
// records every call made on the instances it hands out.

#include "WordInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace word {

class DocumentConverter;
class DocumentOpener;
class SavedDocumentShelf;

// The names of the running processes (as /proc/<pid>/comm and the first word of the command
// line give them). Injectable for tests.
class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    virtual std::vector<std::string> processNames() const = 0;
};

class LinuxProcessTable : public ProcessTable {
public:
    std::vector<std::string> processNames() const override;
};

class FixedProcessTable : public ProcessTable {
public:
    explicit FixedProcessTable(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> processNames() const override { return names_; }

private:
    std::vector<std::string> names_;
};

// True when a process of this name is a word processor that may hold documents open.
bool isWordProcessorProcess(const std::string& processName);

class EngineLauncher : public Launcher {
public:
    // `processes` is shared so that the launcher can outlive the caller's table.
    EngineLauncher(Clipboard& clipboard, std::shared_ptr<const ProcessTable> processes);
    explicit EngineLauncher(Clipboard& clipboard);

    std::unique_ptr<WordInstance> start() override;
    // An engine instance standing for the running word processor; throws WordError("attach",
    // ...) when the process table shows none.
    std::unique_ptr<WordInstance> attachRunning() override;
    // Converts, in one batch, the documents (and the master) that need the converter; see
    // DocumentOpener::prepare.
    PreparedRun prepare(const std::string& masterPath, const std::vector<std::string>& documents) override;

    // The converter for the formats other than packages and plain text. Without one, documents
    // in those formats fail with a message that says what to install.
    void setConverter(std::shared_ptr<DocumentConverter> converter);

private:
    Clipboard& clipboard_;
    std::shared_ptr<const ProcessTable> processes_;
    std::shared_ptr<SavedDocumentShelf> shelf_;
    std::shared_ptr<DocumentOpener> opener_;
};

class FailingLauncher : public Launcher {
public:
    std::unique_ptr<WordInstance> start() override;
    std::unique_ptr<WordInstance> attachRunning() override;
};

// Wraps `inner`: every call on the instances it hands out is recorded, in order, as text such as
// "start", "Documents.Open(/x/a.docx)", "Selection.EndKey(6,0)", "Selection.EndKey(6)", "Quit".
// A call can be told to fail by the start of its text ("Selection.PasteAndFormat").
class RecordingLauncher : public Launcher {
public:
    explicit RecordingLauncher(Launcher& inner);
    ~RecordingLauncher() override;

    std::unique_ptr<WordInstance> start() override;
    std::unique_ptr<WordInstance> attachRunning() override;
    // Recorded as "prepare(MASTER,N)" for N documents.
    PreparedRun prepare(const std::string& masterPath, const std::vector<std::string>& documents) override;

    const std::vector<std::string>& calls() const;
    void clearCalls();
    int instancesStarted() const;
    // Calls whose text starts with `prefix` throw WordError instead of reaching the instance.
    void failCallsStartingWith(const std::string& prefix);

    struct Log;

private:
    Launcher& inner_;
    std::shared_ptr<Log> log_;
};

} // namespace word
