#include "word/package/PartNames.h"

#include "word/WordError.h"

#include <vector>

namespace word::partname {

namespace {

std::vector<std::string> segments(const std::string& path)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

// Joins and normalises; returns false when ".." climbs above the root.
bool normalise(const std::string& path, std::string& result)
{
    std::vector<std::string> kept;
    for (const std::string& s : segments(path)) {
        if (s.empty() || s == ".")
            continue;
        if (s == "..") {
            if (kept.empty())
                return false;
            kept.pop_back();
            continue;
        }
        kept.push_back(s);
    }
    result.clear();
    for (const std::string& s : kept)
        result += "/" + s;
    if (result.empty())
        result = "/";
    return true;
}

} // namespace

std::string key(const std::string& partName)
{
    std::string k = partName;
    for (char& c : k) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return k;
}

std::string fromZipEntry(const std::string& entryName, const std::string& displayName)
{
    if (entryName.find('\\') != std::string::npos || entryName.find('\0') != std::string::npos)
        throw WordError(WordError::Stage::Open, displayName, "the package holds a malformed part name \"" + entryName + "\"");
    for (const std::string& s : segments(entryName)) {
        if (s == "..")
            throw WordError(WordError::Stage::Open, displayName, "the part name \"" + entryName + "\" leaves the package");
        if (s.empty() || s == ".")
            throw WordError(WordError::Stage::Open, displayName, "the package holds a malformed part name \"" + entryName + "\"");
    }
    if (!entryName.empty() && entryName.front() == '/')
        throw WordError(WordError::Stage::Open, displayName, "the package holds a malformed part name \"" + entryName + "\"");
    return "/" + entryName;
}

std::string folderOf(const std::string& sourcePartName)
{
    const auto slash = sourcePartName.rfind('/');
    if (slash == std::string::npos)
        return "/";
    return sourcePartName.substr(0, slash + 1);
}

std::string resolve(const std::string& sourcePartName, const std::string& target)
{
    std::string path = target;
    const auto hash = path.find('#');
    if (hash != std::string::npos)
        path.erase(hash);
    if (path.empty() || path.front() != '/')
        path = folderOf(sourcePartName) + path;
    std::string result;
    if (!normalise(path, result))
        throw WordError(WordError::Stage::Open, target, "part name leaves the package");
    return result;
}

std::string relative(const std::string& sourcePartName, const std::string& partName)
{
    std::vector<std::string> from = segments(folderOf(sourcePartName));
    std::vector<std::string> to = segments(partName);
    // Both start with the empty segment before the leading slash; `from` ends with an empty one.
    from.pop_back();
    std::size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && key(from[common]) == key(to[common]))
        ++common;
    std::string result;
    for (std::size_t i = common; i < from.size(); ++i)
        result += "../";
    for (std::size_t i = common; i < to.size(); ++i) {
        result += to[i];
        if (i + 1 < to.size())
            result += "/";
    }
    return result;
}

std::string relationshipsPart(const std::string& sourcePartName)
{
    if (sourcePartName.empty() || sourcePartName == "/")
        return "/_rels/.rels";
    const std::string folder = folderOf(sourcePartName);
    return folder + "_rels/" + sourcePartName.substr(folder.size()) + ".rels";
}

std::string extensionOf(const std::string& partName)
{
    const auto slash = partName.rfind('/');
    const auto dot = partName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return key(partName.substr(dot + 1));
}

} // namespace word::partname
