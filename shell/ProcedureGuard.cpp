#include "shell/ProcedureGuard.h"

#include <exception>
#include <utility>

namespace tessolvane {

QString procedureLocation(const QString& project, const QString& module, const QString& procedure)
{
    // Built by concatenation: the project word runs straight into the date, and "%12021" would
    // read as place marker 12 to QString::arg.
    return QStringLiteral("in ") + project + QStringLiteral("2021/08/31.") + module + QLatin1Char('.') + procedure
        + QLatin1Char(' ');
}

QString errorReportText(const QString& description, const QString& location, int line)
{
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") + QString::number(line)
        + QStringLiteral("\r\r") + QStringLiteral("Please email screenshot of this message to ")
        + QString::fromLatin1(SupportEmailAddress);
}

void showErrorReport(Interaction& interaction, const QString& description, const QString& location, int line)
{
    MessageRequest request;
    request.text = errorReportText(description, location, line);
    request.caption = QStringLiteral("Application Error");
    request.buttons = MessageButtons::Ok;
    request.icon = MessageIcon::Exclamation;
    interaction.showMessage(request);
}

QString describeCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

ProcedureGuard::ProcedureGuard(Interaction& interaction, QString location)
    : interaction_(interaction)
    , location_(std::move(location))
{
}

bool ProcedureGuard::step(int line, const std::function<void()>& statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        showErrorReport(interaction_, describeCurrentException(), location_, line);
        return false;
    }
}

bool ProcedureGuard::condition(int line, const std::function<bool()>& test)
{
    try {
        return test();
    } catch (...) {
        showErrorReport(interaction_, describeCurrentException(), location_, line);
        return true;
    }
}

} // namespace tessolvane
