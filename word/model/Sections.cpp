#include "word/model/Sections.h"

#include "word/model/ParagraphEditing.h"
#include "word/model/TextModel.h"

#include <cstring>
#include <string>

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
        // Schema order: header and footer references, note properties and the section type come first.
        pugi::xml_node before;
        for (pugi::xml_node c : sectPr.children()) {
            const std::string name = c.name();
            if (name == "w:headerReference" || name == "w:footerReference" || name == "w:footnotePr"
                || name == "w:endnotePr" || name == "w:type")
                before = c;
        }
        size = before ? sectPr.insert_child_after("w:pgSz", before) : sectPr.prepend_child("w:pgSz");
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
    return body.child("w:sectPr");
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
    if (pugi::xml_node final = body.child("w:sectPr"))
        result.push_back(final);
    return result;
}

} // namespace word::sections
