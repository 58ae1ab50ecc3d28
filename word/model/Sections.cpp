#include "word/model/Sections.h"

#include "word/model/ParagraphEditing.h"
#include "word/model/TextModel.h"

#include <cstring>
#include <string>
#include <string_view>

namespace word::sections {

namespace {

void swapAttributes(pugi::xml_node node, const char* a, const char* b)
{
    pugi::xml_attribute first = node.attribute(a);
    pugi::xml_attribute second = node.attribute(b);
    const std::string firstValue = first.value();
    const std::string secondValue = second.value();
    if (first && second) {
        first.set_value(secondValue.c_str());
        second.set_value(firstValue.c_str());
    } else if (first) {
        node.append_attribute(b) = firstValue.c_str();
        node.remove_attribute(first);
    } else if (second) {
        node.append_attribute(a) = secondValue.c_str();
        node.remove_attribute(second);
    }
}

// The children of w:sectPr in the order the schema wants them.
constexpr std::string_view kChildOrder[] = {
    "w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type", "w:pgSz", "w:pgMar",
    "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType", "w:cols", "w:formProt", "w:vAlign",
    "w:noEndnote", "w:titlePg", "w:textDirection", "w:bidi", "w:rtlGutter", "w:docGrid", "w:printerSettings",
    "w:sectPrChange"};

std::size_t orderOf(std::string_view name)
{
    std::size_t index = 0;
    for (std::string_view known : kChildOrder) {
        if (known == name)
            return index;
        ++index;
    }
    return index;
}

// The child `name` of the section properties, made in its place when missing.
pugi::xml_node ensureChild(pugi::xml_node sectPr, const char* name)
{
    if (pugi::xml_node existing = sectPr.child(name))
        return existing;
    const std::size_t order = orderOf(name);
    pugi::xml_node before;
    for (pugi::xml_node c : sectPr.children()) {
        if (c.type() == pugi::node_element && orderOf(c.name()) <= order)
            before = c;
    }
    return before ? sectPr.insert_child_after(name, before) : sectPr.prepend_child(name);
}

long long numberOf(pugi::xml_node node, const char* attribute)
{
    return node.attribute(attribute).as_llong();
}

// Which kind of reference `node` is (see References), or kReferenceKinds when it is none.
std::size_t kindOf(pugi::xml_node node)
{
    std::size_t base;
    if (std::strcmp(node.name(), "w:headerReference") == 0)
        base = 0;
    else if (std::strcmp(node.name(), "w:footerReference") == 0)
        base = 3;
    else
        return kReferenceKinds;
    const std::string_view type = node.attribute("w:type").value();
    if (type == "first")
        return base + 1;
    if (type == "even")
        return base + 2;
    return base;
}

constexpr const char* kKindTypes[] = {"default", "first", "even"};

} // namespace

bool isLandscape(pugi::xml_node sectPr)
{
    pugi::xml_node size = sectPr.child("w:pgSz");
    const std::string orient = size.attribute("w:orient").value();
    if (orient == "landscape")
        return true;
    if (orient == "portrait")
        return false;
    return size.attribute("w:w").as_llong() > size.attribute("w:h").as_llong();
}

void setOrientation(pugi::xml_node sectPr, bool landscape)
{
    pugi::xml_node size = sectPr.child("w:pgSz");
    if (!size) {
        size = ensureChild(sectPr, "w:pgSz");
        // A4 portrait, the page of a new document.
        size.append_attribute("w:w") = 11906;
        size.append_attribute("w:h") = 16838;
    }
    const long long width = size.attribute("w:w").as_llong();
    const long long height = size.attribute("w:h").as_llong();
    const bool swap = landscape ? width < height : width > height;
    if (swap) {
        swapAttributes(size, "w:w", "w:h");
        if (pugi::xml_node margins = sectPr.child("w:pgMar")) {
            swapAttributes(margins, "w:top", "w:left");
            swapAttributes(margins, "w:bottom", "w:right");
        }
    }
    if (!size.attribute("w:orient"))
        size.append_attribute("w:orient");
    size.attribute("w:orient").set_value(landscape ? "landscape" : "portrait");
}

pugi::xml_node finalOf(pugi::xml_node body)
{
    pugi::xml_node last = body.last_child();
    while (last && last.type() != pugi::node_element)
        last = last.previous_sibling();
    return last && std::strcmp(last.name(), "w:sectPr") == 0 ? last : pugi::xml_node();
}

pugi::xml_node governing(pugi::xml_node block, pugi::xml_node body)
{
    for (pugi::xml_node b = block; b; b = text::nextElement(b)) {
        if (text::isParagraph(b)) {
            if (pugi::xml_node sectPr = edit::sectionPropertiesOf(b))
                return sectPr;
        }
        if (std::strcmp(b.name(), "w:sectPr") == 0)
            return b;
    }
    return finalOf(body);
}

std::vector<pugi::xml_node> all(pugi::xml_node body)
{
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node b = body.first_child(); b; b = b.next_sibling()) {
        if (text::isParagraph(b)) {
            if (pugi::xml_node sectPr = edit::sectionPropertiesOf(b))
                result.push_back(sectPr);
        }
    }
    if (pugi::xml_node final = finalOf(body))
        result.push_back(final);
    return result;
}

bool samePageSetup(pugi::xml_node a, pugi::xml_node b)
{
    if (isLandscape(a) != isLandscape(b))
        return false;
    const pugi::xml_node sizeA = a.child("w:pgSz");
    const pugi::xml_node sizeB = b.child("w:pgSz");
    for (const char* attribute : {"w:w", "w:h"}) {
        if (numberOf(sizeA, attribute) != numberOf(sizeB, attribute))
            return false;
    }
    const pugi::xml_node marginsA = a.child("w:pgMar");
    const pugi::xml_node marginsB = b.child("w:pgMar");
    for (const char* attribute : {"w:top", "w:right", "w:bottom", "w:left", "w:gutter"}) {
        if (numberOf(marginsA, attribute) != numberOf(marginsB, attribute))
            return false;
    }
    return true;
}

std::string startType(pugi::xml_node sectPr)
{
    const char* type = sectPr.child("w:type").attribute("w:val").value();
    return *type ? type : "nextPage";
}

void setStartType(pugi::xml_node sectPr, const char* type)
{
    pugi::xml_node node = ensureChild(sectPr, "w:type");
    if (!node.attribute("w:val"))
        node.append_attribute("w:val");
    node.attribute("w:val").set_value(type);
}

Kinds kindsOf(const References& references)
{
    Kinds kinds{};
    for (std::size_t kind = 0; kind < kReferenceKinds; ++kind)
        kinds[kind] = static_cast<bool>(references[kind]);
    return kinds;
}

References ownReferences(pugi::xml_node sectPr)
{
    References found;
    for (pugi::xml_node c : sectPr.children()) {
        const std::size_t kind = kindOf(c);
        if (kind < kReferenceKinds && !found[kind])
            found[kind] = c;
    }
    return found;
}

References inheritedAt(pugi::xml_node block)
{
    References found;
    std::size_t missing = kReferenceKinds;
    for (pugi::xml_node b = text::previousElement(block); b && missing > 0; b = text::previousElement(b)) {
        if (!text::isParagraph(b))
            continue;
        pugi::xml_node sectPr = edit::sectionPropertiesOf(b);
        if (!sectPr)
            continue;
        const References own = ownReferences(sectPr);
        for (std::size_t kind = 0; kind < kReferenceKinds; ++kind) {
            if (own[kind] && !found[kind]) {
                found[kind] = own[kind];
                --missing;
            }
        }
    }
    return found;
}

void addReference(pugi::xml_node sectPr, std::size_t kind, pugi::xml_node reference,
                  const std::function<std::string(bool footer)>& emptyPart, const char* idAttribute)
{
    pugi::xml_node last;
    for (pugi::xml_node c : sectPr.children()) {
        if (kindOf(c) < kReferenceKinds)
            last = c;
    }
    if (reference) {
        if (last)
            sectPr.insert_copy_after(reference, last);
        else
            sectPr.prepend_copy(reference);
        return;
    }
    const bool footer = kind >= 3;
    const char* name = footer ? "w:footerReference" : "w:headerReference";
    pugi::xml_node added = last ? sectPr.insert_child_after(name, last) : sectPr.prepend_child(name);
    added.append_attribute("w:type") = kKindTypes[kind % 3];
    added.append_attribute(idAttribute) = emptyPart(footer).c_str();
}

} // namespace word::sections
