#include "word/model/PasteSplice.h"

#include "word/model/ParagraphEditing.h"
#include "word/model/Sections.h"
#include "word/model/TextModel.h"

#include <cstring>

namespace word::paste {

namespace {

bool named(pugi::xml_node node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The next block, section properties not counted.
pugi::xml_node nextBlock(pugi::xml_node block)
{
    pugi::xml_node next = text::nextElement(block);
    return next && named(next, "w:sectPr") ? pugi::xml_node() : next;
}

// True when the section at `block` already holds content before it.
bool sectionHasContentBefore(pugi::xml_node block)
{
    pugi::xml_node previous = text::previousElement(block);
    return previous && !(text::isParagraph(previous) && edit::sectionPropertiesOf(previous));
}

void removeSections(pugi::xml_node block)
{
    if (text::isParagraph(block)) {
        edit::setSectionProperties(block, {});
        return;
    }
    for (pugi::xpath_node p : block.select_nodes(".//w:p"))
        edit::setSectionProperties(p.node(), {});
}

} // namespace

Point splice(pugi::xml_node body, Point at, pugi::xml_node blocks, pugi::xml_node fragmentSection, bool appending,
             pugi::xml_node& pointSection)
{
    bool anyBlock = false;
    for (pugi::xml_node b : blocks.children()) {
        if (b.type() == pugi::node_element && !named(b, "w:sectPr"))
            anyBlock = true;
    }
    if (!anyBlock)
        return at;

    pugi::xml_node before = at.paragraph;
    pugi::xml_node container = before.parent();
    const bool topLevel = container == body;
    pugi::xml_node after = edit::splitParagraph(before, at.offset);
    // The split moved the paragraph's own section properties, if any, to `after`.
    pugi::xml_node section;
    if (topLevel) {
        section = edit::sectionPropertiesOf(after);
        if (!section)
            section = pointSection ? pointSection : sections::governing(after, body);
    }

    pugi::xml_node firstInserted;
    pugi::xml_node lastInserted;
    bool innerBreaks = false;
    // Blocks already in the body's document are moved, others copied.
    const bool move = blocks.root() == body.root();
    for (pugi::xml_node b = blocks.first_child(), next; b; b = next) {
        next = b.next_sibling();
        if (b.type() != pugi::node_element || named(b, "w:sectPr"))
            continue;
        pugi::xml_node copy = move ? container.insert_move_before(b, after) : container.insert_copy_before(b, after);
        if (!topLevel)
            removeSections(copy);
        else if (text::isParagraph(copy) && edit::sectionPropertiesOf(copy))
            innerBreaks = true;
        if (!firstInserted)
            firstInserted = copy;
        lastInserted = copy;
    }

    const bool beforeBare = edit::isBare(before);
    const bool afterBare = edit::isBare(after) && !edit::sectionPropertiesOf(after);
    const bool atEndOfBody = topLevel && afterBare && !nextBlock(after);
    const bool appendsToLastSection = appending && atEndOfBody;

    bool keepBefore = !beforeBare;
    pugi::xml_node sectionAfterPaste = section; // the section that the content after the paste is in
    if (topLevel) {
        const bool differs = fragmentSection && section
                             && sections::isLandscape(fragmentSection) != sections::isLandscape(section);
        const bool ownSection = differs && !appendsToLastSection;
        if ((ownSection || innerBreaks) && section && (!beforeBare || sectionHasContentBefore(before))) {
            // The content in front keeps its page setup: its section ends before the paste.
            edit::setSectionProperties(before, section);
            keepBefore = true;
        }
        if (ownSection && atEndOfBody && section == body.child("w:sectPr")) {
            // The pasted content becomes the last section: no empty page of the old one after it.
            sectionAfterPaste = body.insert_copy_after(fragmentSection, section);
            body.remove_child(section);
        } else if (ownSection) {
            if (!text::isParagraph(lastInserted) || edit::sectionPropertiesOf(lastInserted))
                lastInserted = container.insert_child_before("w:p", after);
            edit::setSectionProperties(lastInserted, fragmentSection);
        }
    }

    if (!keepBefore)
        container.remove_child(before);

    // The container must still end with a paragraph that holds no section break.
    const bool lastIsPlainParagraph = text::isParagraph(lastInserted) && !edit::sectionPropertiesOf(lastInserted);
    const bool keepAfter = !afterBare || !lastIsPlainParagraph;
    pointSection = topLevel ? sectionAfterPaste : pugi::xml_node();
    if (keepAfter)
        return Point{after, 0};
    container.remove_child(after);
    return Point{lastInserted, text::length(lastInserted)};
}

} // namespace word::paste
