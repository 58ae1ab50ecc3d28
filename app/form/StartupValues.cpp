#include "app/form/StartupValues.h"

#include <QCheckBox>
#include <QLocale>
#include <QRadioButton>
#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace tessolvane {

namespace {

std::optional<double> numericValue(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

qint16 toInteger16(const QString& text)
{
    const std::optional<double> value = numericValue(text);
    if (!value)
        throw std::invalid_argument("Type mismatch");
    const int previousRounding = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(*value);
    std::fesetround(previousRounding);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw std::overflow_error("Overflow");
    return static_cast<qint16>(rounded);
}

bool toBoolean(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> value = numericValue(word);
    if (!value)
        throw std::invalid_argument("Type mismatch");
    return *value != 0.0;
}

void setCheckValue(QCheckBox& box, int value)
{
    switch (value) {
    case 0:
        box.setCheckState(Qt::Unchecked);
        return;
    case 1:
        box.setCheckState(Qt::Checked);
        return;
    case 2:
        box.setTristate(true);
        box.setCheckState(Qt::PartiallyChecked);
        return;
    default:
        throw std::invalid_argument("Invalid property value");
    }
}

int checkValue(const QCheckBox& box)
{
    switch (box.checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    return 0;
}

void setOptionValue(QRadioButton& button, bool value)
{
    if (value || !button.isChecked()) {
        button.setChecked(value);
        return;
    }
    // Qt refuses to clear the selected button of an exclusive set; clearing it is allowed here.
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(exclusive);
}

} // namespace tessolvane
