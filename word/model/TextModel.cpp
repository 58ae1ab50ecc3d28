#include "word/model/TextModel.h"

#include "word/model/Utf8.h"

#include <cstring>

namespace word::text {

namespace {

bool named(pugi::xml_node node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// Run content that is one character each; returns 0 for zero-width content.
char32_t characterOf(pugi::xml_node node)
{
    const char* name = node.name();
    if (std::strcmp(name, "w:tab") == 0 || std::strcmp(name, "w:ptab") == 0)
        return U'\t';
    if (std::strcmp(name, "w:br") == 0) {
        const char* type = node.attribute("w:type").value();
        if (std::strcmp(type, "page") == 0)
            return PageBreak;
        if (std::strcmp(type, "column") == 0)
            return ColumnBreak;
        return LineBreak;
    }
    if (std::strcmp(name, "w:cr") == 0)
        return LineBreak;
    if (std::strcmp(name, "w:noBreakHyphen") == 0)
        return 0x2011;
    if (std::strcmp(name, "w:softHyphen") == 0)
        return 0x00AD;
    static const char* const objects[] = {"w:drawing", "w:pict", "w:object", "w:sym", "mc:AlternateContent",
                                          "w:footnoteReference", "w:endnoteReference", "m:oMath", "m:oMathPara",
                                          "w:ruby", "w:separator", "w:continuationSeparator"};
    for (const char* o : objects) {
        if (std::strcmp(name, o) == 0)
            return ObjectCharacter;
    }
    return 0;
}

// Walks a paragraph's content in reading order: `onText` gets every w:t element, `onCharacter`
// every other element that counts as one character, with that character.
template <typename OnText, typename OnCharacter>
void walkCharacters(pugi::xml_node container, const OnText& onText, const OnCharacter& onCharacter)
{
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (named(child, "w:t"))
            onText(child);
        else if (named(child, "w:rPr") || named(child, "w:pPr"))
            continue; // formatting, in every run: nothing to read, and the lists below are long
        else if (isInlineContainer(child))
            walkCharacters(child, onText, onCharacter);
        else if (const char32_t c = characterOf(child))
            onCharacter(child, c);
    }
}

bool isBlockContainer(pugi::xml_node node)
{
    // Everything that may hold paragraphs in reading order, except the paragraph itself.
    static const char* const skipped[] = {"w:sectPr", "w:tblPr", "w:tblGrid", "w:trPr", "w:tcPr", "w:sdtPr",
                                          "w:sdtEndPr", "w:customXmlPr", "w:tblPrEx", "mc:Fallback"};
    for (const char* s : skipped) {
        if (named(node, s))
            return false;
    }
    return node.type() == pugi::node_element && !isParagraph(node);
}

// The paragraph's text appended as UTF-8 without decoding it: copying a large document spends
// its time here.
void appendText(std::string& out, pugi::xml_node paragraph)
{
    walkCharacters(
        paragraph, [&](pugi::xml_node t) { out += t.text().get(); },
        [&](pugi::xml_node, char32_t c) {
            if (c != ObjectCharacter)
                utf8::append(out, c);
        });
}

void appendBlocks(std::string& out, pugi::xml_node container);

void appendTable(std::string& out, pugi::xml_node table)
{
    for (pugi::xml_node row = table.first_child(); row; row = row.next_sibling()) {
        if (!named(row, "w:tr"))
            continue;
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
            if (!named(cell, "w:tc"))
                continue;
            std::string cellText;
            appendBlocks(cellText, cell);
            if (!cellText.empty() && cellText.back() == '\r')
                cellText.pop_back();
            out += cellText + "\r\a";
        }
        out += "\r\a";
    }
}

void appendBlocks(std::string& out, pugi::xml_node container)
{
    for (pugi::xml_node block = container.first_child(); block; block = block.next_sibling()) {
        if (isParagraph(block)) {
            appendText(out, block);
            out += '\r';
        } else if (isTable(block)) {
            appendTable(out, block);
        } else if (isBlockContainer(block)) {
            appendBlocks(out, block);
        }
    }
}

} // namespace

// Inline containers whose content is part of the paragraph's text.
bool isInlineContainer(pugi::xml_node node)
{
    static const char* const containers[] = {"w:r", "w:hyperlink", "w:smartTag", "w:ins", "w:moveTo", "w:fldSimple",
                                             "w:sdt", "w:sdtContent", "w:customXml", "w:dir", "w:bdo"};
    for (const char* c : containers) {
        if (named(node, c))
            return true;
    }
    return false;
}

bool isParagraph(pugi::xml_node node)
{
    return named(node, "w:p");
}

bool isTable(pugi::xml_node node)
{
    return named(node, "w:tbl");
}

std::vector<Atom> atoms(pugi::xml_node paragraph)
{
    std::vector<Atom> out;
    walkCharacters(
        paragraph,
        [&](pugi::xml_node t) {
            const std::u32string text = utf8::decode(t.text().get());
            for (std::size_t i = 0; i < text.size(); ++i)
                out.push_back(Atom{t, i, text[i]});
        },
        [&](pugi::xml_node node, char32_t c) { out.push_back(Atom{node, 0, c}); });
    return out;
}

std::u32string characters(pugi::xml_node paragraph)
{
    std::u32string out;
    walkCharacters(
        paragraph, [&](pugi::xml_node t) { out += utf8::decode(t.text().get()); },
        [&](pugi::xml_node, char32_t c) { out.push_back(c); });
    return out;
}

namespace {

// The character at `index` (the last one when `index` is beyond the end and `lastIfBeyond`).
std::optional<Atom> findAtom(pugi::xml_node paragraph, std::size_t index, bool lastIfBeyond)
{
    std::optional<Atom> found;
    std::optional<Atom> last;
    std::size_t at = 0;
    walkCharacters(
        paragraph,
        [&](pugi::xml_node t) {
            if (found)
                return;
            const std::size_t n = utf8::count(t.text().get());
            if (index >= at && index < at + n)
                found = Atom{t, index - at, 0};
            else if (n > 0)
                last = Atom{t, n - 1, 0};
            at += n;
        },
        [&](pugi::xml_node node, char32_t c) {
            if (found)
                return;
            if (index == at)
                found = Atom{node, 0, c};
            else
                last = Atom{node, 0, c};
            ++at;
        });
    std::optional<Atom> atom = found ? found : (lastIfBeyond ? last : std::nullopt);
    if (atom && named(atom->node, "w:t"))
        atom->character = utf8::decode(atom->node.text().get())[atom->offset];
    return atom;
}

} // namespace

std::optional<Atom> atomAt(pugi::xml_node paragraph, std::size_t index)
{
    return findAtom(paragraph, index, false);
}

std::optional<Atom> lastAtom(pugi::xml_node paragraph)
{
    return findAtom(paragraph, static_cast<std::size_t>(-1), true);
}

std::size_t length(pugi::xml_node paragraph)
{
    std::size_t n = 0;
    walkCharacters(
        paragraph, [&](pugi::xml_node t) { n += utf8::count(t.text().get()); }, [&](pugi::xml_node, char32_t) { ++n; });
    return n;
}

pugi::xml_node firstParagraph(pugi::xml_node container)
{
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        if (isParagraph(child))
            return child;
        if (isBlockContainer(child)) {
            if (pugi::xml_node found = firstParagraph(child))
                return found;
        }
    }
    return {};
}

pugi::xml_node nextParagraph(pugi::xml_node paragraph, pugi::xml_node body)
{
    for (pugi::xml_node node = paragraph; node && node != body; node = node.parent()) {
        for (pugi::xml_node sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling()) {
            if (isParagraph(sibling))
                return sibling;
            if (isBlockContainer(sibling)) {
                if (pugi::xml_node found = firstParagraph(sibling))
                    return found;
            }
        }
    }
    return {};
}

pugi::xml_node lastParagraph(pugi::xml_node body)
{
    for (pugi::xml_node child = body.last_child(); child; child = child.previous_sibling()) {
        if (isParagraph(child))
            return child;
        if (isBlockContainer(child)) {
            if (pugi::xml_node found = lastParagraph(child))
                return found;
        }
    }
    return {};
}

pugi::xml_node nextElement(pugi::xml_node node)
{
    node = node.next_sibling();
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

pugi::xml_node previousElement(pugi::xml_node node)
{
    node = node.previous_sibling();
    while (node && node.type() != pugi::node_element)
        node = node.previous_sibling();
    return node;
}

std::string plainText(pugi::xml_node paragraph)
{
    std::string out;
    appendText(out, paragraph);
    return out;
}

std::string bodyText(pugi::xml_node body)
{
    std::string out;
    appendBlocks(out, body);
    return out;
}

} // namespace word::text
