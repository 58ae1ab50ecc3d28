#pragma once
// The window's purely visual features: the optional skin (colours only: there is no skin
// component here) and the custom hand pointer read from a cursor file.

#include <QColor>
#include <QCursor>
#include <QString>

class QWidget;

namespace tessolvane {

// The skin file, relative to the program's folder.
inline constexpr const char* SkinFileName = "x/o.cjs";
// The hand pointer's cursor file, in the program's folder.
inline constexpr const char* HandCursorFileName = "HAND-M.CUR";

// The design background of the window and its frames, check box and option buttons.
QColor designBackColour();
// The system's button-face colour, which a present skin gives them instead.
QColor skinBackColour();

// Paints the widget's whole background in the colour.
void setBackColour(QWidget& widget, const QColor& colour);

// When the skin file is present in the program's folder as a normal (not hidden) file: gives the
// window and every option button, check box, frame and label on it the button-face colour.
// Returns whether the skin was applied. A missing skin file is no failure.
bool LoadWindowSkin(QWidget& window, const QString& programFolder);

// Reads a Windows cursor (.cur) file with its hot spot. Throws std::runtime_error when the file
// cannot be read as a cursor.
QCursor loadCursorFile(const QString& path);

} // namespace tessolvane
