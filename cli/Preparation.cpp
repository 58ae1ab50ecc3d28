#include "cli/Preparation.h"

#include "cli/RunError.h"

namespace cli {

word::PreparedRun prepareRun(word::Launcher& launcher, const std::string& masterPath,
                             const std::vector<std::string>& documents, bool masterWrittenBack,
                             const std::function<void(const std::string& line)>& report)
{
    // A master that is only read is prepared like a document: it need not be writable back.
    std::vector<std::string> read = documents;
    if (!masterWrittenBack)
        read.insert(read.begin(), masterPath);
    word::PreparedRun prepared = launcher.prepare(masterWrittenBack ? masterPath : std::string(), read);
    const std::vector<word::DocumentFailure>& failures = prepared.failures();
    if (failures.empty())
        return prepared;
    // One line for each file; the last one is the run's own failure line.
    std::vector<std::string> lines;
    for (const word::DocumentFailure& failure : failures) {
        const bool master = failure.master || failure.path == masterPath;
        lines.push_back((master ? "cannot use the master " : "cannot read ") + failure.path + ": " + failure.reason);
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        report(lines[i]);
    throw RunError(ExitUnreadable, lines.back());
}

} // namespace cli
