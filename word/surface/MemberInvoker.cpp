#include "MemberInvoker.h"

#include "package/WordError.h"

#include <functional>
#include <map>

namespace word {

namespace {

using Arguments = std::vector<MemberArgument>;
using Member = std::function<std::string(WordInstance&, const Arguments&, const std::string&)>;

std::string lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

const MemberArgument& argument(const Arguments& arguments, std::size_t index, const std::string& name)
{
    if (index >= arguments.size())
        throw WordError("call", name, "argument " + std::to_string(index + 1) + " is missing");
    return arguments[index];
}

int number(const Arguments& arguments, std::size_t index, const std::string& name)
{
    const MemberArgument& a = argument(arguments, index, name);
    if (const int* value = std::get_if<int>(&a))
        return *value;
    throw WordError("call", name, "argument " + std::to_string(index + 1) + " must be a number");
}

std::string text(const Arguments& arguments, std::size_t index, const std::string& name)
{
    const MemberArgument& a = argument(arguments, index, name);
    if (const std::string* value = std::get_if<std::string>(&a))
        return *value;
    throw WordError("call", name, "argument " + std::to_string(index + 1) + " must be text");
}

const std::map<std::string, Member>& members()
{
    static const std::map<std::string, Member> table = {
        {"", [](WordInstance& i, const Arguments&, const std::string&) { return i.defaultValue(); }},
        {"quit", [](WordInstance& i, const Arguments&, const std::string&) { i.Quit(); return std::string(); }},
        {"documents.open", [](WordInstance& i, const Arguments& a, const std::string& n) { i.documents().Open(text(a, 0, n)); return std::string(); }},
        {"documents.add", [](WordInstance& i, const Arguments&, const std::string&) { i.documents().add(); return std::string(); }},
        {"documents.count", [](WordInstance& i, const Arguments&, const std::string&) { return std::to_string(i.documents().count()); }},
        {"activedocument.saveas", [](WordInstance& i, const Arguments& a, const std::string& n) { i.ActiveDocument().SaveAs(text(a, 0, n)); return std::string(); }},
        {"activedocument.save", [](WordInstance& i, const Arguments&, const std::string&) { i.ActiveDocument().Save(); return std::string(); }},
        {"activedocument.close", [](WordInstance& i, const Arguments&, const std::string&) { i.ActiveDocument().Close(); return std::string(); }},
        {"activedocument.fullname", [](WordInstance& i, const Arguments&, const std::string&) { return i.ActiveDocument().fullName(); }},
        {"activedocument.range.copy", [](WordInstance& i, const Arguments&, const std::string&) { i.ActiveDocument().range()->Copy(); return std::string(); }},
        {"activedocument.range.text", [](WordInstance& i, const Arguments&, const std::string&) { return i.ActiveDocument().range()->Text(); }},
        {"activedocument.pagesetup.orientation", [](WordInstance& i, const Arguments& a, const std::string& n) {
             if (a.empty())
                 return std::to_string(i.ActiveDocument().pageSetup().orientation());
             i.ActiveDocument().pageSetup().setOrientation(number(a, 0, n));
             return std::string();
         }},
        {"selection.find.text", [](WordInstance& i, const Arguments& a, const std::string& n) {
             if (a.empty())
                 return i.selection().find().text();
             i.selection().find().setText(text(a, 0, n));
             return std::string();
         }},
        {"selection.find.execute", [](WordInstance& i, const Arguments&, const std::string&) { return std::string(i.selection().find().Execute() ? "True" : "False"); }},
        {"selection.moveright", [](WordInstance& i, const Arguments& a, const std::string& n) {
             i.selection().MoveRight(a.size() > 0 ? number(a, 0, n) : UnitCharacter, a.size() > 1 ? number(a, 1, n) : 1);
             return std::string();
         }},
        {"selection.endkey", [](WordInstance& i, const Arguments& a, const std::string& n) {
             std::optional<int> extend;
             if (a.size() > 1)
                 extend = number(a, 1, n);
             i.selection().EndKey(number(a, 0, n), extend);
             return std::string();
         }},
        {"selection.insertbreak", [](WordInstance& i, const Arguments& a, const std::string& n) { i.selection().InsertBreak(number(a, 0, n)); return std::string(); }},
        {"selection.typebackspace", [](WordInstance& i, const Arguments&, const std::string&) { i.selection().TypeBackspace(); return std::string(); }},
        {"selection.pasteandformat", [](WordInstance& i, const Arguments& a, const std::string& n) { i.selection().PasteAndFormat(a.empty() ? 0 : number(a, 0, n)); return std::string(); }},
        {"selection.paste", [](WordInstance& i, const Arguments&, const std::string&) { i.selection().Paste(); return std::string(); }},
        {"selection.text", [](WordInstance& i, const Arguments&, const std::string&) { return i.selection().text(); }},
    };
    return table;
}

} // namespace

std::string invokeMember(WordInstance& instance, const std::string& name, const std::vector<MemberArgument>& arguments)
{
    const auto found = members().find(lower(name));
    if (found == members().end())
        throw WordError("call", name, "the word processor has no member of this name");
    return found->second(instance, arguments, name);
}

} // namespace word
