#pragma once
// The window program's command line. Started without arguments it shows the window; its own
// options are --help and --version. Qt's options (-platform, -style, -reverse, ...) are taken
// out by QApplication, so the arguments are read twice: once before QApplication exists, for
// --help and --version, which must answer without a display, and once after, when whatever is
// left is an error.

#include <QString>
#include <QStringList>

namespace tessolvane {

enum class WindowStart { ShowWindow, ShowHelp, ShowVersion, UsageError };

struct WindowArguments {
    WindowStart start = WindowStart::ShowWindow;
    QString error; // for UsageError: one line that says what is wrong
};

// `arguments` begins with the program's name, as QCoreApplication::arguments() does. --help and
// --version win over anything else given, so that they answer before Qt's options are known.
WindowArguments readWindowArguments(const QStringList& arguments);

// The text that --help prints.
QString windowHelpText();

// The line that --version prints: the program's name and version.
QString windowVersionText();

} // namespace tessolvane
