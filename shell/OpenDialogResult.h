#pragma once
// The pure parts of the file-open dialog adapter: translating the handlers' filter text for Qt,
// and giving the chosen files back in the one-text form the handlers take apart.

#include <QString>
#include <QStringList>

namespace tessolvane {

// "Label|pattern|Label|pattern" (patterns separated by ';') to Qt name filters
// "Label (pattern pattern)". "*.*" means every file, as "*" does here.
QStringList qtNameFilters(const QString& filter);

// The dialog's FileName for the chosen files (absolute paths, all in one folder): "" for none;
// the path itself for one; otherwise the folder (its trailing separator only when it is a root
// folder), then each file name, joined by single NUL characters. Throws DialogBufferTooSmall when
// the text is longer than bufferSize characters.
QString openDialogFileName(const QStringList& chosenFiles, int bufferSize);

// The message text as a Qt label shows it: CR LF and a lone CR each become one line break.
QString displayedMessageText(const QString& text);

} // namespace tessolvane
