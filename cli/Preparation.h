#pragma once
// Before a run reads anything: every document, and the master, recognised by content, and the
// ones that need LibreOffice converted together in one batch (one LibreOffice process for the
// run). A file that will not open stops the run here, before anything is gathered.

#include "word/PreparedRun.h"
#include "word/WordInstance.h"

#include <functional>
#include <string>
#include <vector>

namespace cli {

// Prepares the run with `launcher`'s converter. `masterWrittenBack` says whether the master is
// saved in place (and so must be a format that can be written back) or only read. Each file that
// will not open has one line ("cannot read FILE: reason"): each but the last is told to `report`,
// the last is the message of the RunError (ExitUnreadable) then thrown. The conversions last as long as the returned run.
word::PreparedRun prepareRun(word::Launcher& launcher, const std::string& masterPath,
                             const std::vector<std::string>& documents, bool masterWrittenBack,
                             const std::function<void(const std::string& line)>& report);

} // namespace cli
