#include "cli/DocumentScan.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace cli {

namespace fs = std::filesystem;

namespace {

bool leftOut(const std::string& name)
{
    return name.empty() || name.front() == '~' || name.front() == '.';
}

class FolderScan {
public:
    FolderScan(const std::string& extension, ScanResult& result)
        : pattern_(extension == "*" ? "*" : "*." + extension)
        , result_(result)
    {
    }

    void scan(const fs::path& root)
    {
        std::vector<fs::path> level;
        if (firstVisit(root))
            level.push_back(root);
        bool isRoot = true;
        while (!level.empty()) {
            std::vector<fs::path> next;
            for (const fs::path& folder : level) {
                scanOne(folder, next, isRoot);
                isRoot = false;
            }
            level = std::move(next);
        }
    }

private:
    bool firstVisit(const fs::path& folder)
    {
        std::error_code error;
        fs::path key = fs::canonical(folder, error);
        return visited_.insert(error ? folder.lexically_normal().string() : key.string()).second;
    }

    void scanOne(const fs::path& folder, std::vector<fs::path>& subfolders, bool isRoot)
    {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        std::error_code error;
        fs::directory_iterator it(folder, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::string name = it->path().filename().string();
            if (leftOut(name))
                continue;
            std::error_code typeError;
            if (it->is_directory(typeError))
                folders.push_back(std::move(name));
            else if (it->is_regular_file(typeError) && matches(name))
                files.push_back(std::move(name));
        }
        if (error) {
            if (isRoot)
                throw ScanError("cannot read the folder " + folder.string() + ": " + error.message());
            result_.warnings.push_back("left out the folder " + folder.string() + ", which cannot be read: "
                                       + error.message());
            return;
        }
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        for (const std::string& name : files)
            result_.files.push_back((folder / name).string());
        for (const std::string& name : folders)
            if (firstVisit(folder / name))
                subfolders.push_back(folder / name);
    }

    bool matches(const std::string& name) const
    {
        return fnmatch(pattern_.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    }

    std::string pattern_;
    ScanResult& result_;
    std::set<std::string> visited_;
};

} // namespace

ScanResult scanDocuments(const std::vector<std::string>& items, const std::string& extension)
{
    ScanResult result;
    for (const std::string& item : items) {
        std::error_code error;
        const fs::file_status status = fs::status(item, error);
        if (fs::is_directory(status)) {
            FolderScan(extension, result).scan(item);
        } else if (fs::exists(status)) {
            result.files.push_back(item);
        } else {
            throw ScanError("no such document or folder: " + item);
        }
    }
    return result;
}

} // namespace cli
