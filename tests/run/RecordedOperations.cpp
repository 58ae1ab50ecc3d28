#include "RecordedOperations.h"

#include <algorithm>
#include <cctype>

namespace tessolvane::run::test {

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool anyStartsWith(const std::vector<std::string>& calls, const std::string& prefix)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return startsWith(call, prefix); });
}

std::string nameOf(const std::vector<std::string>& calls)
{
    if (anyStartsWith(calls, "documents.add"))
        return "create";
    if (anyStartsWith(calls, "selection.find.execute"))
        return "master";
    if (anyStartsWith(calls, "selection.typebackspace"))
        return "last-one";
    if (anyStartsWith(calls, "range.copy") || anyStartsWith(calls, "document.range"))
        return "copy";
    if (anyStartsWith(calls, "documents.open") && anyStartsWith(calls, "activedocument.saveas"))
        return "append";
    return "other";
}

} // namespace

std::vector<std::string> recordedOperations(const std::vector<std::string>& calls)
{
    struct Open {
        std::size_t order;
        std::vector<std::string> calls;
    };
    std::vector<Open> stack;
    std::vector<std::pair<std::size_t, std::string>> finished;
    std::size_t started = 0;
    for (const std::string& raw : calls) {
        const std::string call = lower(raw);
        if (startsWith(call, "start")) {
            stack.push_back({started++, {}});
            continue;
        }
        if (stack.empty())
            continue;
        stack.back().calls.push_back(call);
        if (startsWith(call, "quit")) {
            finished.emplace_back(stack.back().order, nameOf(stack.back().calls));
            stack.pop_back();
        }
    }
    for (const Open& open : stack)
        finished.emplace_back(open.order, nameOf(open.calls));
    std::sort(finished.begin(), finished.end());
    std::vector<std::string> names;
    for (const auto& [order, name] : finished)
        names.push_back(name);
    return names;
}

int countCalls(const std::vector<std::string>& calls, const std::string& text)
{
    const std::string wanted = lower(text);
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& call) { return lower(call).find(wanted) != std::string::npos; }));
}

} // namespace tessolvane::run::test
