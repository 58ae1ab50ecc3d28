#include "insertion/RunChecks.h"

#include "word/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace tessolvane::insertion {

namespace {

namespace fs = std::filesystem;

// The path made absolute and normalised as written ("." and ".." parts resolved, links not).
fs::path absoluteAsWritten(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? fs::path(path) : absolute).lexically_normal();
}

} // namespace

std::optional<RunProblem> masterProblem(const std::string& masterPath, const std::vector<std::string>& documents)
{
    // One file whatever the path that names it: links, "." and ".." parts, hard links.
    struct stat master {};
    if (::stat(masterPath.c_str(), &master) != 0)
        return RunProblem{RunProblem::Kind::MasterMissing, masterPath};
    const fs::path masterAbsolute = absoluteAsWritten(masterPath);
    for (const std::string& document : documents) {
        struct stat listed {};
        const bool isMaster = ::stat(document.c_str(), &listed) == 0
                                  ? listed.st_dev == master.st_dev && listed.st_ino == master.st_ino
                                  : absoluteAsWritten(document) == masterAbsolute;
        if (isMaster)
            return RunProblem{RunProblem::Kind::MasterListed, masterPath};
    }
    return std::nullopt;
}

std::optional<RunProblem> writeProblem(const std::string& path)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        return RunProblem{RunProblem::Kind::TargetIsFolder, path};
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    if (!fs::is_directory(folder, error))
        return RunProblem{RunProblem::Kind::FolderMissing, folder.string()};
    // The process's effective rights: those a save will have.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return RunProblem{RunProblem::Kind::FolderNotWritable, folder.string()};
    if (word::isReadOnlyFile(path))
        return RunProblem{RunProblem::Kind::TargetReadOnly, path};
    return std::nullopt;
}

} // namespace tessolvane::insertion
