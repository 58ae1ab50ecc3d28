#include "word/import/CustomXmlImporter.h"

#include "word/import/Namespaces.h"
#include "word/import/PartCopier.h"
#include "word/WordError.h"

namespace word {

namespace {

constexpr const char* kCustomXmlType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml";
constexpr const char* kCustomXmlPropertiesType
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps";

} // namespace

CustomXmlImporter::CustomXmlImporter(ImportSession& session)
    : session_(session)
{
}

void CustomXmlImporter::require(const std::string& storeItemId)
{
    if (!storeItemId.empty())
        required_.insert(upper(storeItemId));
}

std::vector<std::pair<std::string, std::string>> CustomXmlImporter::items(const Package& package, const std::string& main)
{
    std::vector<std::pair<std::string, std::string>> found;
    for (const Relationship* item : package.readRelationships(main).ofType(kCustomXmlType)) {
        if (item->external)
            continue;
        const std::string itemPart = Package::resolveTarget(main, item->target);
        const std::string properties = package.relatedPart(itemPart, kCustomXmlPropertiesType);
        if (properties.empty())
            continue;
        pugi::xml_node root;
        try {
            root = package.readXml(properties).document_element();
        } catch (const WordError&) {
            continue;
        }
        for (pugi::xml_attribute attribute : root.attributes()) {
            if (ns::localName(attribute.name()) == "itemID")
                found.emplace_back(item->id, upper(attribute.value()));
        }
    }
    return found;
}

void CustomXmlImporter::finish(RelationshipBridge& mainBridge)
{
    if (required_.empty())
        return;
    for (const auto& [id, item] : items(session_.destination, session_.destinationMain))
        required_.erase(item);
    for (const auto& [id, item] : items(session_.source, session_.sourceMain)) {
        if (required_.erase(item))
            mainBridge.map(id);
    }
    for (const std::string& item : required_)
        session_.warn("Content controls are bound to the data store item "
                      + item + ", which the document lacks; they keep the text they show.");
}

} // namespace word
