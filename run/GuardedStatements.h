#pragma once
// The window's numbered statements: every statement of a procedure runs under the procedure's
// guard, which reports a failure with the procedure's location and the statement's number and
// lets the procedure go on.

#include "insertion/Statements.h"
#include "shell/ProcedureGuard.h"

#include <QString>

namespace tessolvane {
class Interaction;
}

namespace tessolvane::run {

class GuardedStatements : public insertion::Statements {
public:
    GuardedStatements(Interaction& interaction, QString location);

    bool step(int line, const std::function<void()>& statement) override;
    bool condition(int line, const std::function<bool()>& test) override;

private:
    ProcedureGuard guard_;
};

// Guards for the run's procedures, located as "in Pelagrin2021/08/31.<module>.<procedure> ".
class GuardedProcedures : public insertion::Procedures {
public:
    explicit GuardedProcedures(Interaction& interaction);

    std::unique_ptr<insertion::Statements> open(std::string_view module, std::string_view procedure) override;

private:
    Interaction& interaction_;
};

} // namespace tessolvane::run
