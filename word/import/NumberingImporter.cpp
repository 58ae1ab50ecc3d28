#include "word/import/NumberingImporter.h"

#include "word/import/ContentRemapper.h"
#include "word/import/PartCopier.h"
#include "word/import/StyleImporter.h"
#include "word/WordError.h"

#include <algorithm>

namespace word {

namespace {

constexpr const char* kNumberingType = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";

} // namespace

NumberingImporter::NumberingImporter(ImportSession& session, NumberingCatalog& catalog)
    : session_(session)
    , catalog_(catalog)
{
    sourcePart_ = session_.source.relatedPart(session_.sourceMain, reltype::Numbering);
    pugi::xml_node root;
    if (!sourcePart_.empty()) {
        // The source's own tree, read only: a large list part is not parsed a second time.
        try {
            root = session_.source.readXml(sourcePart_).document_element();
        } catch (const WordError&) {
            session_.warn("The list definitions of the document could not be read; its lists lose their numbers.");
        }
    }
    sourceRoot_ = root;
    sourceNames_ = std::make_unique<ns::NamespaceMap>(root);
    for (pugi::xml_node node : root.children()) {
        const std::string_view local = ns::localName(node.name());
        if (local == "num")
            sourceNums_.emplace(node.attribute(wName("numId").c_str()).value(), node);
        else if (local == "abstractNum")
            sourceAbstracts_.emplace(node.attribute(wName("abstractNumId").c_str()).value(), node);
        else if (local == "numPicBullet")
            sourcePictureBullets_.emplace(node.attribute(wName("numPicBulletId").c_str()).value(), node);
    }
}

NumberingImporter::~NumberingImporter() = default;

void NumberingImporter::loadCatalog()
{
    if (catalog_.loaded)
        return;
    catalog_.loaded = true;
    const std::string part = session_.destination.relatedPart(session_.destinationMain, reltype::Numbering);
    if (part.empty())
        return;
    pugi::xml_node root = session_.destination.xml(part).document_element();
    const ns::NamespaceMap names(root);
    for (pugi::xml_node node : root.children()) {
        const std::string_view local = ns::localName(node.name());
        if (local == "num" && !catalog_.firstNum)
            catalog_.firstNum = node;
        if (local == "numIdMacAtCleanup")
            catalog_.cleanup = node;
        if (local == "num")
            catalog_.numIds.noteUsed(node.attribute(names.qualify(ns::W, "numId").c_str()).value());
        else if (local == "abstractNum")
            catalog_.abstractIds.noteUsed(node.attribute(names.qualify(ns::W, "abstractNumId").c_str()).value());
        else if (local == "numPicBullet")
            catalog_.pictureBulletIds.noteUsed(node.attribute(names.qualify(ns::W, "numPicBulletId").c_str()).value());
    }
}

pugi::xml_node NumberingImporter::destinationRoot()
{
    // Found once per import: nothing replaces the destination's list part during one.
    if (destinationRoot_)
        return destinationRoot_;
    loadCatalog();
    pugi::xml_node root = ensureRelatedPart(session_.destination, session_.destinationMain, reltype::Numbering,
                                            "/word/numbering.xml", kNumberingType, "w:numbering");
    if (!bridge_) {
        reboundPrefixes_ = ns::mergeDeclarations(root, sourceRoot_);
        bridge_ = std::make_unique<RelationshipBridge>(
            session_, sourcePart_, session_.destination.relatedPart(session_.destinationMain, reltype::Numbering));
        remapper_ = std::make_unique<ContentRemapper>(session_, *sourceNames_, *bridge_);
    }
    destinationRoot_ = root;
    return root;
}

std::string NumberingImporter::map(const std::string& sourceNumId)
{
    long long value = 0;
    if (sourceNumId.empty() || (parseDecimal(sourceNumId.c_str(), value) && value == 0))
        return sourceNumId; // no list
    if (auto known = mappedNums_.find(sourceNumId); known != mappedNums_.end())
        return known->second;
    auto source = sourceNums_.find(sourceNumId);
    const std::string sourceAbstractId = source == sourceNums_.end()
        ? std::string()
        : source->second.child(wName("abstractNumId").c_str()).attribute(wName("val").c_str()).value();
    if (!sourceAbstracts_.count(sourceAbstractId)) {
        session_.warn("The list " + sourceNumId
                      + " has no definition; its paragraphs are carried without list numbers.");
        return mappedNums_.emplace(sourceNumId, "0").first->second;
    }

    pugi::xml_node root = destinationRoot();
    const std::string id = std::to_string(catalog_.numIds.next());
    mappedNums_.emplace(sourceNumId, id);
    const std::string abstractId = mapAbstract(sourceAbstractId);

    // The schema wants picture bullets first, then list definitions, then lists.
    pugi::xml_node copy = catalog_.cleanup ? root.insert_copy_before(source->second, catalog_.cleanup)
                                           : root.append_copy(source->second);
    ns::keepBindings(copy, sourceRoot_, reboundPrefixes_);
    if (!catalog_.firstNum)
        catalog_.firstNum = copy;
    copy.attribute(wName("numId").c_str()).set_value(id.c_str());
    copy.child(wName("abstractNumId").c_str()).attribute(wName("val").c_str()).set_value(abstractId.c_str());
    remapper_->remap(copy);
    releaseSource(source->second);
    return id;
}

std::string NumberingImporter::mapAbstract(const std::string& sourceAbstractId)
{
    if (auto known = mappedAbstracts_.find(sourceAbstractId); known != mappedAbstracts_.end())
        return known->second;
    const pugi::xml_node source = sourceAbstracts_.at(sourceAbstractId);
    const std::string id = std::to_string(catalog_.abstractIds.next());
    mappedAbstracts_.emplace(sourceAbstractId, id);

    pugi::xml_node root = destinationRoot();
    pugi::xml_node copy = catalog_.firstNum ? root.insert_copy_before(source, catalog_.firstNum) : root.append_copy(source);
    ns::keepBindings(copy, sourceRoot_, reboundPrefixes_);
    copy.attribute(wName("abstractNumId").c_str()).set_value(id.c_str());

    const std::string nsid = wName("nsid");
    pugi::xml_node signature = copy.child(nsid.c_str());
    if (!signature)
        signature = copy.prepend_child(nsid.c_str());
    pugi::xml_attribute value = signature.attribute(wName("val").c_str());
    if (!value)
        value = signature.append_attribute(wName("val").c_str());
    value.set_value(session_.index.freshListSignature().c_str());
    // A level that numbers a paragraph style claims that style for this list. Where the
    // destination's style of that name stands for the source's, it belongs to the destination's
    // own list already: the copy lets it go (the paragraphs name this list themselves).
    // The range keeps a pointer to the name it looks for: the name must outlive the loop.
    const std::string lvl = wName("lvl");
    const std::string pStyle = wName("pStyle");
    const std::string val = wName("val");
    for (pugi::xml_node level : copy.children(lvl.c_str())) {
        pugi::xml_node style = level.child(pStyle.c_str());
        if (style && !session_.styles->copiesStyle(style.attribute(val.c_str()).value()))
            level.remove_child(style);
    }
    remapper_->remap(copy);
    releaseSource(source);
    return id;
}

// Each definition is copied once (the maps above remember the copy), so a source that nobody
// holds any more can give up the node at once: a long list part is then never held twice.
void NumberingImporter::releaseSource(pugi::xml_node node)
{
    if (session_.emptySource)
        node.parent().remove_child(node);
}

std::string NumberingImporter::mapPictureBullet(const std::string& sourceId)
{
    if (auto known = mappedPictureBullets_.find(sourceId); known != mappedPictureBullets_.end())
        return known->second;
    auto source = sourcePictureBullets_.find(sourceId);
    if (source == sourcePictureBullets_.end())
        return mappedPictureBullets_.emplace(sourceId, sourceId).first->second;

    pugi::xml_node root = destinationRoot();
    const std::string id = std::to_string(catalog_.pictureBulletIds.next());
    mappedPictureBullets_.emplace(sourceId, id);
    pugi::xml_node first = root.first_child();
    for (pugi::xml_node node : root.children()) {
        if (ns::localName(node.name()) != "numPicBullet") {
            first = node;
            break;
        }
    }
    pugi::xml_node copy = first ? root.insert_copy_before(source->second, first) : root.append_copy(source->second);
    ns::keepBindings(copy, sourceRoot_, reboundPrefixes_);
    copy.attribute(wName("numPicBulletId").c_str()).set_value(id.c_str());
    remapper_->remap(copy);
    return id;
}

} // namespace word
