#pragma once
// The numbered statements of a procedure. The procedures of the run are written once, each
// statement beside its number; what a failing statement does is the caller's choice: the window
// reports it with the procedure's location and number and goes on (a guard), the command line,
// the benchmark and the tests let it through (PlainStatements).

#include <functional>
#include <memory>
#include <string_view>

namespace tessolvane::insertion {

class Statements {
public:
    virtual ~Statements() = default;

    // Runs one numbered statement. Returns whether it completed; a guard that traps a failure
    // returns false, a plain one lets it through.
    virtual bool step(int line, const std::function<void()>& statement) = 0;

    // Evaluates a numbered condition. A failure trapped by a guard counts as the condition
    // holding, so the procedure goes on with the statements the condition governs.
    virtual bool condition(int line, const std::function<bool()>& test) = 0;
};

// Makes the statements of one procedure, named by its module and procedure ("Word",
// "CopyDocumentByFile"), so that a guard can report where a failure happened.
class Procedures {
public:
    virtual ~Procedures() = default;
    virtual std::unique_ptr<Statements> open(std::string_view module, std::string_view procedure) = 0;
};

// Runs every statement as it is; a failure passes to the caller.
class PlainStatements : public Statements {
public:
    bool step(int line, const std::function<void()>& statement) override;
    bool condition(int line, const std::function<bool()>& test) override;
};

class PlainProcedures : public Procedures {
public:
    std::unique_ptr<Statements> open(std::string_view module, std::string_view procedure) override;
};

} // namespace tessolvane::insertion
