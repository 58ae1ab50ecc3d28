#include "word/package/Relationships.h"

#include "word/package/PackageXml.h"
#include "word/package/WellFormedXml.h"
#include "word/WordError.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace word {

namespace {
constexpr const char* kNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
}

Relationships Relationships::parse(const std::string& xml, const std::string& partName)
{
    pugi::xml_document doc;
    if (const std::string problem = parseWellFormed(doc, xml.data(), xml.size()); !problem.empty())
        throw WordError(WordError::Stage::Open, partName, "malformed XML: " + problem);
    Relationships result;
    for (pugi::xml_node item : doc.document_element().children("Relationship")) {
        Relationship r;
        r.id = item.attribute("Id").value();
        r.type = item.attribute("Type").value();
        r.target = item.attribute("Target").value();
        r.external = std::string(item.attribute("TargetMode").value()) == "External";
        if (r.id.empty())
            throw WordError(WordError::Stage::Open, partName, "a relationship has no id");
        if (result.byId_.count(r.id))
            throw WordError(WordError::Stage::Open, partName, "the relationship id " + r.id + " is used twice");
        result.items_.push_back(std::move(r));
        result.index(result.items_.size() - 1);
    }
    return result;
}

std::string Relationships::serialise() const
{
    pugi::xml_document doc;
    pugi::xml_node root = startPackageXml(doc, "Relationships", kNamespace);
    for (const Relationship& r : items_) {
        pugi::xml_node item = root.append_child("Relationship");
        item.append_attribute("Id") = r.id.c_str();
        item.append_attribute("Type") = r.type.c_str();
        item.append_attribute("Target") = r.target.c_str();
        if (r.external)
            item.append_attribute("TargetMode") = "External";
    }
    return word::serialise(doc); // the XML writer, not this member
}

const Relationship* Relationships::byId(const std::string& id) const
{
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &items_[found->second];
}

std::vector<const Relationship*> Relationships::ofType(const std::string& type) const
{
    std::vector<const Relationship*> result;
    if (auto found = byType_.find(type); found != byType_.end()) {
        for (const std::size_t position : found->second)
            result.push_back(&items_[position]);
    }
    return result;
}

std::string Relationships::add(const std::string& type, const std::string& target, bool external)
{
    std::string id = "rId" + std::to_string(nextNumber_);
    while (byId_.count(id))
        id = "rId" + std::to_string(++nextNumber_);
    items_.push_back(Relationship{id, type, target, external});
    index(items_.size() - 1);
    return id;
}

void Relationships::remove(const std::string& id)
{
    auto found = byId_.find(id);
    if (found == byId_.end())
        return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(found->second));
    reindex();
}

void Relationships::index(std::size_t position)
{
    const std::string& id = items_[position].id;
    byId_[id] = position;
    byType_[items_[position].type].push_back(position);
    if (id.size() > 3 && id.compare(0, 3, "rId") == 0) {
        char* end = nullptr;
        const unsigned long number = std::strtoul(id.c_str() + 3, &end, 10);
        if (end && *end == '\0' && number >= nextNumber_)
            nextNumber_ = number + 1;
    }
}

void Relationships::reindex()
{
    byId_.clear();
    byType_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        byId_[items_[i].id] = i;
        byType_[items_[i].type].push_back(i);
    }
}

} // namespace word
