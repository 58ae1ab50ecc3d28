#include "OutputCheck.h"

#include "ZipParts.h"
#include "word/package/Package.h"
#include "word/package/WellFormedXml.h"
#include "word/WordError.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fuzzing {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "unsound output: %s\n", what.c_str());
    std::abort();
}

std::map<std::string, std::string> entriesOf(const std::string& package)
{
    std::map<std::string, std::string> byName;
    if (auto entries = readZip(reinterpret_cast<const std::uint8_t*>(package.data()), package.size())) {
        for (ZipEntry& entry : *entries)
            byName.emplace(entry.name, std::move(entry.bytes));
    }
    return byName;
}

bool isXmlPart(const std::string& name, const std::string& contentType)
{
    return name.size() > 4 && (name.compare(name.size() - 4, 4, ".xml") == 0 || name.compare(name.size() - 5, 5, ".rels") == 0
                               || contentType.find("xml") != std::string::npos);
}

} // namespace

void requireSoundOutput(const std::string& output, const std::string& input)
{
    std::unique_ptr<word::Package> package;
    try {
        package = word::Package::openBytes(output, "output");
    } catch (const word::WordError& error) {
        fail(std::string("it does not open again: ") + error.what());
    }
    // Parts the input already left without a content type are its own fault, changed or not.
    std::set<std::string> untypedBefore;
    try {
        const std::unique_ptr<word::Package> original = word::Package::openBytes(input, "input");
        for (const std::string& part : original->partNames()) {
            if (original->contentTypes().of(part).empty())
                untypedBefore.insert(part);
        }
    } catch (const word::WordError&) {
    }
    const std::map<std::string, std::string> before = entriesOf(input);
    const std::map<std::string, std::string> after = entriesOf(output);
    for (const std::string& part : package->partNames()) {
        const std::string entry = part.substr(1);
        auto old = before.find(entry);
        auto now = after.find(entry);
        const bool passedOn = old != before.end() && now != after.end() && old->second == now->second;
        const std::string type = package->contentTypes().of(part);
        if (type.empty() && !passedOn && !untypedBefore.count(part))
            fail("the part " + part + " has no content type");
        if (!isXmlPart(part, type) || passedOn || now == after.end())
            continue;
        pugi::xml_document document;
        const std::string problem = word::parseWellFormed(document, now->second.data(), now->second.size());
        if (!problem.empty())
            fail("the part " + part + " is not well-formed: " + problem);
    }
}

std::string scratchFolder()
{
    static const std::string folder = [] {
        const std::filesystem::path path
            = std::filesystem::temp_directory_path() / ("tessolvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path()
                                                     / ("tessolvane-fuzz-" + std::to_string(::getpid()))); });
        return path.string();
    }();
    return folder;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace fuzzing
