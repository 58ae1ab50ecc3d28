#include "word/package/ContentTypes.h"

#include "word/package/PartNames.h"
#include "word/package/PackageXml.h"
#include "word/package/WellFormedXml.h"
#include "word/WordError.h"

#include <pugixml.hpp>


namespace word {

namespace {
constexpr const char* kNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
}

ContentTypes ContentTypes::parse(const std::string& xml)
{
    pugi::xml_document doc;
    if (const std::string problem = parseWellFormed(doc, xml.data(), xml.size()); !problem.empty())
        throw WordError(WordError::Stage::Open, "[Content_Types].xml", "malformed XML: " + problem);
    pugi::xml_node types = doc.document_element();
    if (std::string(types.name()) != "Types")
        throw WordError(WordError::Stage::Open, "[Content_Types].xml", "the content types list is missing");
    ContentTypes result;
    for (pugi::xml_node item : types.children()) {
        // An entry without a type (or without what it applies to) gives no part a type: it is
        // dropped, so that a type the package needs can still be added.
        const std::string name = item.name();
        const std::string type = item.attribute("ContentType").value();
        if (type.empty())
            continue;
        if (name == "Default" && *item.attribute("Extension").value())
            result.defaults_[partname::key(item.attribute("Extension").value())] = type;
        else if (name == "Override" && *item.attribute("PartName").value())
            result.setOverride(item.attribute("PartName").value(), type);
    }
    return result;
}

std::string ContentTypes::serialise() const
{
    pugi::xml_document doc;
    pugi::xml_node types = startPackageXml(doc, "Types", kNamespace);
    for (const auto& [extension, type] : defaults_) {
        pugi::xml_node d = types.append_child("Default");
        d.append_attribute("Extension") = extension.c_str();
        d.append_attribute("ContentType") = type.c_str();
    }
    for (const auto& [part, type] : overrides_) {
        pugi::xml_node o = types.append_child("Override");
        o.append_attribute("PartName") = part.c_str();
        o.append_attribute("ContentType") = type.c_str();
    }
    return word::serialise(doc); // the XML writer, not this member
}

std::string ContentTypes::of(const std::string& partName) const
{
    auto exact = overrides_.find(partName);
    if (exact != overrides_.end())
        return exact->second;
    auto named = overrideNames_.find(partname::key(partName));
    if (named != overrideNames_.end())
        return overrides_.at(named->second);
    auto byExtension = defaults_.find(partname::extensionOf(partName));
    return byExtension == defaults_.end() ? std::string() : byExtension->second;
}

std::string ContentTypes::wellKnown(const std::string& partName)
{
    static const std::map<std::string, std::string> byExtension = {
        {"png", "image/png"},
        {"jpeg", "image/jpeg"},
        {"jpg", "image/jpeg"},
        {"jpe", "image/jpeg"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"tiff", "image/tiff"},
        {"tif", "image/tiff"},
        {"ico", "image/x-icon"},
        {"emf", "image/x-emf"},
        {"wmf", "image/x-wmf"},
        {"svg", "image/svg+xml"},
        {"wdp", "image/vnd.ms-photo"},
        {"xml", "application/xml"},
        {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
        {"bin", "application/vnd.openxmlformats-officedocument.oleObject"},
        {"vml", "application/vnd.openxmlformats-officedocument.vmlDrawing"},
        {"odttf", "application/vnd.openxmlformats-officedocument.obfuscatedFont"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"pdf", "application/pdf"},
        {"txt", "text/plain"},
    };
    auto found = byExtension.find(partname::key(partname::extensionOf(partName)));
    return found == byExtension.end() ? std::string() : found->second;
}

void ContentTypes::setOverride(const std::string& partName, const std::string& contentType)
{
    removeOverride(partName);
    overrides_[partName] = contentType;
    overrideNames_[partname::key(partName)] = partName;
}

void ContentTypes::removeOverride(const std::string& partName)
{
    auto named = overrideNames_.find(partname::key(partName));
    if (named == overrideNames_.end())
        return;
    overrides_.erase(named->second);
    overrideNames_.erase(named);
}

void ContentTypes::ensureDefault(const std::string& extension, const std::string& contentType)
{
    defaults_.emplace(partname::key(extension), contentType);
}

} // namespace word
