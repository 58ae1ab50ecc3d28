#include "PackageDiff.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace cli_test {

namespace {

std::map<std::string, std::string> readParts(const std::string& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        throw std::runtime_error("cannot open " + path + " as a ZIP package");
    std::map<std::string, std::string> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        if (!file || zip_fread(file, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            throw std::runtime_error(std::string("cannot read ") + stat.name + " in " + path);
        zip_fclose(file);
        parts[stat.name] = std::move(bytes);
    }
    zip_discard(archive);
    return parts;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string attributesOf(pugi::xml_node node)
{
    std::vector<std::string> all;
    for (pugi::xml_attribute a : node.attributes())
        all.push_back(std::string(a.name()) + "=\"" + a.value() + "\"");
    std::sort(all.begin(), all.end());
    std::string joined;
    for (const std::string& a : all)
        joined += " " + a;
    return joined;
}

// The children of a relationships part or of the manifest, as an order-free set of lines.
std::multiset<std::string> entrySet(const pugi::xml_document& document)
{
    std::multiset<std::string> entries;
    for (pugi::xml_node child : document.document_element().children())
        entries.insert(std::string(child.name()) + attributesOf(child));
    return entries;
}

class TreeDiff {
public:
    TreeDiff(const std::string& part, const DiffOptions& options, std::vector<std::string>& differences)
        : part_(part)
        , options_(options)
        , differences_(differences)
    {
    }

    // Reports the first difference below `expected` and `actual`; returns whether they are equal.
    bool compare(pugi::xml_node expected, pugi::xml_node actual, const std::string& path)
    {
        if (expected.type() != actual.type() || std::strcmp(expected.name(), actual.name()) != 0)
            return report(path, std::string("<") + expected.name() + "> expected, <" + actual.name() + "> found");
        if (expected.type() == pugi::node_pcdata || expected.type() == pugi::node_cdata) {
            if (std::strcmp(expected.value(), actual.value()) != 0)
                return report(path, std::string("text \"") + expected.value() + "\" expected, \"" + actual.value()
                                        + "\" found");
            return true;
        }
        const bool textMayDiffer = options_.volatileElements.count(expected.name()) > 0;
        if (attributesOf(expected) != attributesOf(actual))
            return report(path, "attributes" + attributesOf(expected) + " expected," + attributesOf(actual) + " found");
        if (textMayDiffer)
            return true;
        pugi::xml_node e = expected.first_child();
        pugi::xml_node a = actual.first_child();
        for (int index = 1; e || a; e = e.next_sibling(), a = a.next_sibling(), ++index) {
            const std::string childPath = path + "/" + (e ? e.name() : a.name()) + "[" + std::to_string(index) + "]";
            if (!e || !a)
                return report(childPath, e ? "missing" : "unexpected");
            if (!compare(e, a, childPath))
                return false;
        }
        return true;
    }

private:
    bool report(const std::string& path, const std::string& what)
    {
        differences_.push_back(part_ + " " + path + ": " + what);
        return false;
    }

    const std::string& part_;
    const DiffOptions& options_;
    std::vector<std::string>& differences_;
};

bool parse(pugi::xml_document& document, const std::string& bytes)
{
    return document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration);
}

} // namespace

std::vector<std::string> diffPackages(const std::string& expectedPath, const std::string& actualPath,
                                      const DiffOptions& options)
{
    const auto expected = readParts(expectedPath);
    const auto actual = readParts(actualPath);
    std::vector<std::string> differences;
    for (const auto& [name, bytes] : actual)
        if (!expected.count(name))
            differences.push_back(name + ": unexpected part");
    for (const auto& [name, expectedBytes] : expected) {
        auto found = actual.find(name);
        if (found == actual.end()) {
            differences.push_back(name + ": missing part");
            continue;
        }
        const std::string& actualBytes = found->second;
        const bool isXml = endsWith(name, ".xml") || endsWith(name, ".rels");
        if (!isXml) {
            if (expectedBytes != actualBytes)
                differences.push_back(name + ": bytes differ");
            continue;
        }
        pugi::xml_document e;
        pugi::xml_document a;
        if (!parse(e, expectedBytes) || !parse(a, actualBytes)) {
            differences.push_back(name + ": not well-formed XML");
            continue;
        }
        if (endsWith(name, ".rels") || name == "[Content_Types].xml") {
            if (entrySet(e) != entrySet(a))
                differences.push_back(name + ": the sets of entries differ");
            continue;
        }
        TreeDiff(name, options, differences).compare(e.document_element(), a.document_element(), "");
    }
    return differences;
}

} // namespace cli_test
