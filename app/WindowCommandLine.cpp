#include "app/WindowCommandLine.h"

#include "TessolvaneVersion.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace tessolvane {

WindowArguments readWindowArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-stylesheet" is one unknown option, not -s -t -y ... with an -h among them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);

    // parse() reads every argument even after an unknown one, so --help is seen behind Qt's options.
    const bool clean = parser.parse(arguments);
    if (parser.isSet(help))
        return {WindowStart::ShowHelp, {}};
    if (parser.isSet(version))
        return {WindowStart::ShowVersion, {}};
    if (!clean)
        return {WindowStart::UsageError, parser.errorText()};
    if (!parser.positionalArguments().isEmpty())
        return {WindowStart::UsageError,
                QStringLiteral("unexpected argument '%1': the window program takes no files")
                    .arg(parser.positionalArguments().constFirst())};
    return {};
}

QString windowHelpText()
{
    return QStringLiteral(R"(Usage: tessolvane [OPTIONS]

Opens the window that inserts many documents into one master document directly after
a marker text: pick the master, fill and order the list of documents, type the marker
and start inserting. Load Sample/Example Files fills the list with the sample documents
installed with the program. The options and the marker text are kept for the next
start in ~/.config/Marrowick/Marrowick.ini ($XDG_CONFIG_HOME replaces ~/.config when
it is set). tessolvane-insert does the same from the command line, without a window.

Options:
  -h, --help     show this help
      --version  show the version
Qt's own options, such as -platform NAME, -style NAME or -reverse, are taken too.

Exit status:
  0  the window was closed, or help or version shown
  2  unknown option or unexpected argument
)");
}

QString windowVersionText()
{
    return QStringLiteral("tessolvane %1\n").arg(QLatin1String(Version));
}

} // namespace tessolvane
