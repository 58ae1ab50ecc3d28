#include "word/model/PasteSplice.h"

#include "word/model/ParagraphEditing.h"
#include "word/model/Sections.h"
#include "word/model/TextModel.h"

#include <cstring>

namespace word::paste {

namespace {

using sections::Kinds;
using sections::References;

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

void removeSections(pugi::xml_node block)
{
    if (text::isParagraph(block)) {
        edit::setSectionProperties(block, {});
        return;
    }
    for (pugi::xpath_node p : block.select_nodes(".//w:p"))
        edit::setSectionProperties(p.node(), {});
}

bool endsWithPageBreak(pugi::xml_node paragraph)
{
    const std::optional<text::Atom> last = text::lastAtom(paragraph);
    return last && last->character == text::PageBreak;
}

// How `section` starts now that it follows `previous`, whose last paragraph is `closing`: on the
// same page when the page setup is the same and no page break comes between, else on a new page,
// made by the section break alone.
void joinStart(pugi::xml_node section, pugi::xml_node previous, pugi::xml_node closing)
{
    const bool pageBreak = closing && endsWithPageBreak(closing);
    if (!pageBreak && sections::samePageSetup(section, previous)) {
        sections::setStartType(section, "continuous");
        return;
    }
    const std::string type = sections::startType(section);
    if (type != "oddPage" && type != "evenPage")
        sections::setStartType(section, "nextPage");
    if (pageBreak)
        edit::deleteCharacter(closing, text::length(closing) - 1);
}

// The pasted first section shows no header or footer of the content before it: each kind it
// would inherit (`inherited`) points at an empty part instead.
void hideInherited(pugi::xml_node section, const Kinds& inherited, const SectionParts& parts)
{
    const References own = sections::ownReferences(section);
    for (std::size_t kind = 0; kind < sections::kReferenceKinds; ++kind) {
        if (!own[kind] && inherited[kind])
            sections::addReference(section, kind, {}, parts.emptyPart, parts.idAttribute.c_str());
    }
}

// `section`, which starts at `firstBlock` after pasted content, shows what it showed before the
// paste (`shown`): those references are written out, and those it would now inherit from the
// pasted content point at an empty part.
void keepShown(pugi::xml_node section, const References& shown, pugi::xml_node firstBlock, const SectionParts& parts)
{
    const References own = sections::ownReferences(section);
    const References inherited = sections::inheritedAt(firstBlock);
    for (std::size_t kind = 0; kind < sections::kReferenceKinds; ++kind) {
        if (own[kind])
            continue;
        if (shown[kind])
            sections::addReference(section, kind, shown[kind], parts.emptyPart, parts.idAttribute.c_str());
        else if (inherited[kind])
            sections::addReference(section, kind, {}, parts.emptyPart, parts.idAttribute.c_str());
    }
}

// The references in effect in `section`, whose content starts at or before `block`.
References inEffect(pugi::xml_node section, pugi::xml_node block)
{
    References shown = sections::ownReferences(section);
    const References inherited = sections::inheritedAt(block);
    for (std::size_t kind = 0; kind < sections::kReferenceKinds; ++kind) {
        if (!shown[kind])
            shown[kind] = inherited[kind];
    }
    return shown;
}

// The pasted last section: the fragment's own, or, when it has none, the page of the section
// the content lands in (without its headers, footers and numbering).
pugi::xml_node placeLastSection(pugi::xml_node holder, pugi::xml_node fragmentSection, pugi::xml_node landing)
{
    if (fragmentSection)
        return holder.append_copy(fragmentSection);
    pugi::xml_node made = holder.append_child("w:sectPr");
    for (const char* setup : {"w:pgSz", "w:pgMar"}) {
        if (pugi::xml_node node = landing.child(setup))
            made.append_copy(node);
    }
    return made;
}

// In a table cell, text box or other container: no section can start there.
Point spliceInContainer(pugi::xml_node container, Point at, pugi::xml_node blocks, bool move)
{
    pugi::xml_node before = at.paragraph;
    pugi::xml_node after = edit::splitParagraph(before, at.offset);
    pugi::xml_node lastInserted;
    for (pugi::xml_node b = blocks.first_child(), next; b; b = next) {
        next = b.next_sibling();
        if (b.type() != pugi::node_element || named(b, "w:sectPr"))
            continue;
        pugi::xml_node copy = move ? container.insert_move_before(b, after) : container.insert_copy_before(b, after);
        removeSections(copy);
        lastInserted = copy;
    }
    if (edit::isBare(before))
        container.remove_child(before);
    // The container must still end with a paragraph.
    const bool afterBare = edit::isBare(after);
    if (!afterBare || !text::isParagraph(lastInserted))
        return Point{after, 0};
    container.remove_child(after);
    return Point{lastInserted, text::length(lastInserted)};
}

} // namespace

Point splice(pugi::xml_node body, Point at, pugi::xml_node blocks, pugi::xml_node fragmentSection, bool appending,
             pugi::xml_node& pointSection, const SectionParts& parts)
{
    bool anyBlock = false;
    for (pugi::xml_node b : blocks.children()) {
        if (b.type() == pugi::node_element && !named(b, "w:sectPr"))
            anyBlock = true;
    }
    if (!anyBlock)
        return at;

    // Blocks already in the body's document are moved, others copied.
    const bool move = blocks.root() == body.root();
    pugi::xml_node container = at.paragraph.parent();
    if (container != body) {
        pointSection = {};
        return spliceInContainer(container, at, blocks, move);
    }
    if (!sections::finalOf(body))
        body.append_child("w:sectPr");

    pugi::xml_node before = at.paragraph;
    // Appending at the end of the document: the last paragraph stays whole, with whatever follows its last run.
    const bool wholeParagraph = appending && at.offset >= text::length(before) && !nextBlock(before);
    pugi::xml_node after = wholeParagraph ? pugi::xml_node() : edit::splitParagraph(before, at.offset);

    // The section the point is in; the split moved the paragraph's own section properties to `after`.
    pugi::xml_node section;
    if (after) {
        section = edit::sectionPropertiesOf(after);
        if (!section)
            section = pointSection ? pointSection : sections::governing(after, body);
    } else {
        section = sections::finalOf(body);
    }
    const bool sectionEndsAfter = after && section == edit::sectionPropertiesOf(after);
    References shownBefore; // what the section at the point shows: only a paste inside the body needs it
    if (after)
        shownBefore = inEffect(section, before);
    // What a gathering knows of the end of its body holds as long as the paste is at the end.
    const std::optional<Kinds> knownAtEnd = parts.kindsAtEnd && wholeParagraph ? *parts.kindsAtEnd : std::nullopt;
    if (parts.kindsAtEnd)
        parts.kindsAtEnd->reset();

    pugi::xml_node firstInserted;
    pugi::xml_node lastInserted;
    pugi::xml_node anchor = before;
    for (pugi::xml_node b = blocks.first_child(), next; b; b = next) {
        next = b.next_sibling();
        if (b.type() != pugi::node_element || named(b, "w:sectPr"))
            continue;
        anchor = move ? body.insert_move_after(b, anchor) : body.insert_copy_after(b, anchor);
        if (!firstInserted)
            firstInserted = anchor;
        lastInserted = anchor;
    }

    // The paragraph that ends the content in front of the paste, and its section.
    pugi::xml_node closing;
    pugi::xml_node previousSection;
    if (!edit::isBare(before)) {
        closing = before;
    } else {
        pugi::xml_node previous = text::previousElement(before);
        if (previous && !text::isParagraph(previous)) {
            closing = before; // a table needs a paragraph after it to end a section
        } else {
            body.remove_child(before);
            if (previous && edit::sectionPropertiesOf(previous))
                previousSection = edit::sectionPropertiesOf(previous); // the section at the point held nothing before it
            closing = previous;
        }
    }
    const bool sectionSplit = closing && !previousSection;
    if (sectionSplit) {
        edit::setSectionProperties(closing, section);
        previousSection = edit::sectionPropertiesOf(closing);
    }

    // The pasted last section ends with a paragraph of its own.
    pugi::xml_node last = lastInserted;
    if (!text::isParagraph(last) || edit::sectionPropertiesOf(last))
        last = body.insert_child_after("w:p", lastInserted);
    pugi::xml_node firstSection;
    for (pugi::xml_node b = firstInserted; b && b != last && !firstSection; b = text::nextElement(b)) {
        if (text::isParagraph(b))
            firstSection = edit::sectionPropertiesOf(b);
    }
    // The kinds of header and footer in effect where the pasted content starts.
    Kinds inheritedKinds{};
    if (previousSection)
        inheritedKinds = sectionSplit && knownAtEnd ? *knownAtEnd : sections::kindsOf(sections::inheritedAt(firstInserted));
    auto joinFirst = [&](pugi::xml_node lastSection) {
        if (!firstSection)
            firstSection = lastSection;
        if (previousSection) {
            joinStart(firstSection, previousSection, closing);
            hideInherited(firstSection, inheritedKinds, parts);
        }
    };

    if (wholeParagraph) {
        // The pasted last section becomes the body's, in the orientation of the one it follows.
        const bool landscape = sections::isLandscape(section);
        pugi::xml_document holder;
        pugi::xml_node lastSection = placeLastSection(holder, fragmentSection, section);
        sections::setOrientation(lastSection, landscape);
        lastSection = body.insert_copy_after(lastSection, section);
        body.remove_child(section);
        joinFirst(lastSection);
        pointSection = lastSection;
        if (parts.kindsAtEnd) {
            // In effect at the end now: what was before, and what the pasted sections bring.
            Kinds atEnd = inheritedKinds;
            for (pugi::xml_node b = firstInserted; b; b = text::nextElement(b)) {
                pugi::xml_node sectPr = text::isParagraph(b) ? edit::sectionPropertiesOf(b) : pugi::xml_node();
                if (b == lastSection)
                    sectPr = lastSection;
                const Kinds own = sections::kindsOf(sections::ownReferences(sectPr));
                for (std::size_t kind = 0; kind < sections::kReferenceKinds; ++kind)
                    atEnd[kind] = atEnd[kind] || own[kind];
            }
            *parts.kindsAtEnd = atEnd;
        }
        return Point{last, text::length(last)};
    }

    {
        pugi::xml_document holder;
        edit::setSectionProperties(last, placeLastSection(holder, fragmentSection, section));
    }
    pugi::xml_node lastSection = edit::sectionPropertiesOf(last);
    joinFirst(lastSection);

    const bool afterBare = edit::isBare(after);
    const pugi::xml_node afterNext = nextBlock(after);
    if (!afterBare || (!sectionEndsAfter && afterNext)) {
        // The master's section goes on after the pasted content, showing what it showed before.
        if (afterBare) {
            body.remove_child(after);
            after = {};
        }
        joinStart(section, lastSection, last);
        if (sectionSplit) {
            section.remove_child("w:titlePg");
            section.child("w:pgNumType").remove_attribute("w:start");
        }
        keepShown(section, shownBefore, after ? after : afterNext, parts);
        pointSection = section;
        return after ? Point{after, 0} : Point{last, text::length(last)};
    }

    // Nothing of the section at the point is left after it: no empty section stays.
    if (sectionEndsAfter && afterNext) {
        keepShown(sections::governing(afterNext, body), shownBefore, afterNext, parts);
        body.remove_child(after);
        pointSection = lastSection;
    } else {
        body.remove_child(after);
        pugi::xml_node final = sections::finalOf(body);
        pointSection = body.insert_copy_after(lastSection, final);
        body.remove_child(final);
        edit::setSectionProperties(last, {});
    }
    return Point{last, text::length(last)};
}

} // namespace word::paste
