#include "app/form/CaptionedProgressBar.h"

namespace tessolvane {

CaptionedProgressBar::CaptionedProgressBar(const QString& text, QWidget* parent)
    : QProgressBar(parent)
    , text_(text)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void CaptionedProgressBar::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    update();
}

} // namespace tessolvane
