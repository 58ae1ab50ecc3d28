#include "insertion/Statements.h"

namespace tessolvane::insertion {

bool PlainStatements::step(int, const std::function<void()>& statement)
{
    statement();
    return true;
}

bool PlainStatements::condition(int, const std::function<bool()>& test)
{
    return test();
}

std::unique_ptr<Statements> PlainProcedures::open(std::string_view, std::string_view)
{
    return std::make_unique<PlainStatements>();
}

} // namespace tessolvane::insertion
