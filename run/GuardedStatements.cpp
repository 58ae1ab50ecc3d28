#include "run/GuardedStatements.h"

#include <utility>

namespace tessolvane::run {

GuardedStatements::GuardedStatements(Interaction& interaction, QString location)
    : guard_(interaction, std::move(location))
{
}

bool GuardedStatements::step(int line, const std::function<void()>& statement)
{
    return guard_.step(line, statement);
}

bool GuardedStatements::condition(int line, const std::function<bool()>& test)
{
    return guard_.condition(line, test);
}

GuardedProcedures::GuardedProcedures(Interaction& interaction)
    : interaction_(interaction)
{
}

std::unique_ptr<insertion::Statements> GuardedProcedures::open(std::string_view module, std::string_view procedure)
{
    const auto text = [](std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); };
    return std::make_unique<GuardedStatements>(interaction_,
                                               procedureLocation(QStringLiteral("Pelagrin"), text(module), text(procedure)));
}

} // namespace tessolvane::run
