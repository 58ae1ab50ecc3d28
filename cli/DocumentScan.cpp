#include "cli/DocumentScan.h"

#include "files/FolderScan.h"

#include <filesystem>
#include <system_error>

namespace cli {

namespace fs = std::filesystem;

namespace {

// A folder that cannot be read is left out with a warning; the folder given itself is an error.
class CommandLineScanHooks : public tessolvane::files::ScanHooks {
public:
    CommandLineScanHooks(const std::string& given, ScanResult& result)
        : given_(given)
        , result_(result)
    {
    }

    void leftOut(const std::string& folder, const tessolvane::files::FileAccessError& failure) override
    {
        if (folder == given_)
            throw ScanError("cannot read the folder " + shown(folder) + ": " + failure.reason());
        result_.warnings.push_back("left out the folder " + shown(folder) + ", which cannot be read: " + failure.reason());
    }

    void failed(const std::string& description, int) override { result_.warnings.push_back(description); }

private:
    // A folder of the scan's lists without its closing "/".
    static std::string shown(const std::string& folder)
    {
        return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    }

    std::string given_;
    ScanResult& result_;
};

// The folder as the scan's lists hold it: its path ending with one "/".
std::string asListed(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + '/';
}

void scanFolder(const std::string& item, const std::string& pattern, ScanResult& result)
{
    std::vector<std::string> folders{asListed(item)};
    CommandLineScanHooks hooks(folders.front(), result);
    tessolvane::files::GetSubDirectories2016(folders, true, hooks);
    tessolvane::files::AppendFilesOfFolders(
        folders, pattern, [&](const std::string& path) { result.files.push_back(path); },
        [](int, const std::function<void()>& statement) { statement(); });
}

} // namespace

ScanResult scanDocuments(const std::vector<std::string>& items, const std::string& extension)
{
    const std::string pattern = "*." + extension; // "*" gives "*.*", every file
    ScanResult result;
    for (const std::string& item : items) {
        std::error_code error;
        const fs::file_status status = fs::status(item, error);
        if (fs::is_directory(status)) {
            scanFolder(item, pattern, result);
        } else if (fs::exists(status)) {
            result.files.push_back(item);
        } else {
            throw ScanError("no such document or folder: " + item);
        }
    }
    return result;
}

} // namespace cli
