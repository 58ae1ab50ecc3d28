#include "word/import/BookmarkRenamer.h"

#include <cctype>
#include <cstring>

namespace word {

namespace {

struct Token {
    std::size_t begin; // of the text, inside quotes if quoted
    std::size_t length;
    std::string text;
};

std::vector<Token> tokenize(const std::string& instruction)
{
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < instruction.size()) {
        while (at < instruction.size() && std::isspace(static_cast<unsigned char>(instruction[at])))
            ++at;
        if (at >= instruction.size())
            break;
        if (instruction[at] == '"') {
            const std::size_t close = instruction.find('"', at + 1);
            const std::size_t end = close == std::string::npos ? instruction.size() : close;
            tokens.push_back({at + 1, end - at - 1, instruction.substr(at + 1, end - at - 1)});
            at = end + 1;
        } else {
            std::size_t end = at;
            while (end < instruction.size() && !std::isspace(static_cast<unsigned char>(instruction[end])))
                ++end;
            tokens.push_back({at, end - at, instruction.substr(at, end - at)});
            at = end;
        }
    }
    return tokens;
}

} // namespace

std::string renameBookmarksInInstruction(const std::string& instruction,
                                         const std::function<const std::string*(const std::string&)>& renamed)
{
    const std::vector<Token> tokens = tokenize(instruction);
    if (tokens.empty())
        return instruction;
    std::vector<std::size_t> names;
    const std::string keyword = upper(tokens[0].text);
    if (keyword == "REF" || keyword == "PAGEREF" || keyword == "NOTEREF" || keyword == "GOTOBUTTON") {
        if (tokens.size() > 1)
            names.push_back(1);
    } else if (keyword == "HYPERLINK") {
        for (std::size_t index = 1; index + 1 < tokens.size(); ++index) {
            if (upper(tokens[index].text) == "\\L")
                names.push_back(index + 1);
        }
    } else {
        names.push_back(0);
    }
    std::string result = instruction;
    for (auto index = names.rbegin(); index != names.rend(); ++index) {
        const Token& token = tokens[*index];
        if (const std::string* replacement = renamed(token.text))
            result.replace(token.begin, token.length, *replacement);
    }
    return result;
}

BookmarkRenamer::AttributeNames::AttributeNames(const ns::NamespaceMap& names)
    : id(names.qualify(ns::W, "id"))
    , name(names.qualify(ns::W, "name"))
    , fldCharType(names.qualify(ns::W, "fldCharType"))
    , instr(names.qualify(ns::W, "instr"))
    , anchor(names.qualify(ns::W, "anchor"))
{
}

BookmarkRenamer::BookmarkRenamer(ImportSession& session)
    : session_(session)
{
}

void BookmarkRenamer::remap(pugi::xml_node node, const AttributeNames& names)
{
    pugi::xml_attribute id = node.attribute(names.id.c_str());
    if (id) {
        auto [known, added] = ids_.emplace(id.value(), std::string());
        if (added)
            known->second = std::to_string(session_.index.nextBookmarkId());
        id.set_value(known->second.c_str());
    }
    pugi::xml_attribute name = node.attribute(names.name.c_str());
    if (name) {
        auto [known, added] = names_.emplace(name.value(), std::string());
        if (added)
            known->second = session_.index.claimBookmarkName(name.value());
        name.set_value(known->second.c_str());
    }
}

void BookmarkRenamer::collectReference(pugi::xml_node node, const AttributeNames& names)
{
    const std::string_view local = ns::localName(node.name());
    if (local == "fldChar") {
        const char* type = node.attribute(names.fldCharType.c_str()).value();
        if (std::strcmp(type, "begin") == 0) {
            fields_.emplace_back();
            openFields_.push_back(fields_.size() - 1);
        } else if (std::strcmp(type, "separate") == 0 && !openFields_.empty()) {
            fields_[openFields_.back()].closed = true;
        } else if (std::strcmp(type, "end") == 0 && !openFields_.empty()) {
            openFields_.pop_back();
        }
    } else if (local == "instrText") {
        if (openFields_.empty() || fields_[openFields_.back()].closed) {
            fields_.emplace_back();
            fields_.back().instructions.push_back(node);
            fields_.back().closed = true;
        } else {
            fields_[openFields_.back()].instructions.push_back(node);
        }
    } else if (local == "fldSimple") {
        if (pugi::xml_attribute instruction = node.attribute(names.instr.c_str()))
            attributes_.push_back({instruction, true});
    } else if (local == "hyperlink") {
        if (pugi::xml_attribute anchor = node.attribute(names.anchor.c_str()))
            attributes_.push_back({anchor, false});
    }
}

const std::string* BookmarkRenamer::renamed(const std::string& name) const
{
    auto found = names_.find(name);
    return found != names_.end() && found->second != name ? &found->second : nullptr;
}

void BookmarkRenamer::finish()
{
    const auto lookup = [this](const std::string& name) { return renamed(name); };
    for (Field& field : fields_) {
        if (field.instructions.empty())
            continue;
        std::string instruction;
        for (pugi::xml_node node : field.instructions)
            instruction += node.text().get();
        const std::string rewritten = renameBookmarksInInstruction(instruction, lookup);
        if (rewritten == instruction)
            continue;
        pugi::xml_node first = field.instructions.front();
        first.text().set(rewritten.c_str());
        if (!first.attribute("xml:space"))
            first.append_attribute("xml:space") = "preserve";
        for (std::size_t index = 1; index < field.instructions.size(); ++index)
            field.instructions[index].text().set("");
    }
    for (const Attribute& reference : attributes_) {
        pugi::xml_attribute attribute = reference.attribute;
        if (reference.instruction) {
            attribute.set_value(renameBookmarksInInstruction(attribute.value(), lookup).c_str());
        } else if (const std::string* replacement = renamed(attribute.value())) {
            attribute.set_value(replacement->c_str());
        }
    }
}

} // namespace word
