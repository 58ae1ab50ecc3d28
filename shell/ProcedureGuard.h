#pragma once
// The one mechanism behind every guarded procedure: numbered statements that trap a failure,
// show the error report and let the procedure go on with its next statement; numbered
// conditions where a failure counts as the condition holding.

#include "shell/Interaction.h"

#include <QString>
#include <functional>

namespace tessolvane {

// The support address that ends every error report.
inline constexpr const char* SupportEmailAddress = "support@marrowick.example";

// "in <project>2021/08/31.<module>.<procedure> " as the report shows it.
QString procedureLocation(const QString& project, const QString& module, const QString& procedure);

// The full text of the error report for one failure.
QString errorReportText(const QString& description, const QString& location, int line);

// Shows the error report ("Application Error", OK only, exclamation icon) and returns when closed.
void showErrorReport(Interaction& interaction, const QString& description, const QString& location, int line);

// The description a caught failure gives: what() of a standard exception, else a generic text.
QString describeCurrentException();

class ProcedureGuard {
public:
    ProcedureGuard(Interaction& interaction, QString location);

    // Runs one numbered statement. A failure is reported with `line`; returns false then.
    bool step(int line, const std::function<void()>& statement);

    // Evaluates a numbered condition. A failure is reported with `line` and counts as true.
    bool condition(int line, const std::function<bool()>& test);

    const QString& location() const { return location_; }

private:
    Interaction& interaction_;
    QString location_;
};

} // namespace tessolvane
