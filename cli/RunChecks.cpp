#include "cli/RunChecks.h"

#include "cli/RunError.h"
#include "insertion/RunChecks.h"

namespace cli {

namespace {

using Kind = tessolvane::insertion::RunProblem::Kind;

} // namespace

void checkMaster(const std::string& masterPath, const std::vector<std::string>& documents)
{
    const auto problem = tessolvane::insertion::masterProblem(masterPath, documents);
    if (!problem)
        return;
    if (problem->kind == Kind::MasterListed)
        throw RunError(ExitUsage, "the master " + masterPath + " is also among the documents to insert; leave it out of them");
    throw RunError(ExitUnreadable, "no such master document: " + masterPath);
}

void checkWritable(const std::string& path)
{
    const auto problem = tessolvane::insertion::writeProblem(path);
    if (!problem)
        return;
    switch (problem->kind) {
    case Kind::TargetIsFolder:
        throw RunError(ExitNotWritable, "cannot write " + path + ": it is a folder");
    case Kind::FolderMissing:
        throw RunError(ExitNotWritable, "cannot write " + path + ": the folder " + problem->path + " does not exist");
    case Kind::FolderNotWritable:
        throw RunError(ExitNotWritable, "cannot write " + path + ": the folder " + problem->path + " is not writable");
    case Kind::TargetReadOnly:
        throw RunError(ExitNotWritable, "cannot write " + path + ": the file is read-only");
    case Kind::MasterMissing:
    case Kind::MasterListed:
        break;
    }
    throw RunError(ExitNotWritable, "cannot write " + path);
}

} // namespace cli
