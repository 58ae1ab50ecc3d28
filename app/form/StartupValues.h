#pragma once
// The conversions that start-up applies to the stored option values. Each throws with the
// platform's standard description ("Type mismatch", "Overflow", "Invalid property value") so
// that the guarded step reports it.

#include <QString>

class QCheckBox;
class QRadioButton;

namespace tessolvane {

// Numeric text (blanks around it allowed) rounded half to even to a signed 16-bit integer.
qint16 toInteger16(const QString& text);

// "True" or "False" in any letter case, or numeric text (0 is false, any other number true).
bool toBoolean(const QString& text);

// The check box value: 0 clear, 1 ticked, 2 greyed; any other value throws.
void setCheckValue(QCheckBox& box, int value);
// The check box value as the store keeps it: 0, 1 or 2.
int checkValue(const QCheckBox& box);

// Selects or clears an option button. Selecting clears its siblings; clearing the selected
// button leaves no button selected.
void setOptionValue(QRadioButton& button, bool value);

} // namespace tessolvane
