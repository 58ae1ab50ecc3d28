#pragma once
// The product name and the application title: the caption of every message box that has no
// caption of its own (an empty MessageRequest::caption) and the program's name in task lists.

#include <QString>

namespace tessolvane {

inline constexpr const char* ProductName = "Tessolvane";
inline constexpr int ApplicationTitleMaxLength = 40;

// The title rule: while the text is longer than ApplicationTitleMaxLength characters, drop its
// last space and everything after it; a text without a space left is used whole.
QString applicationTitleFor(const QString& productName);

// The current application title; the product name until start-up sets it.
QString applicationTitle();
void setApplicationTitle(const QString& title);

} // namespace tessolvane
