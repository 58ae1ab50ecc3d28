#include "app/form/PictureButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tessolvane {

PictureButton::PictureButton(const QIcon& picture, const QString& text, QWidget* parent)
    : QPushButton(picture, text, parent)
{
    setIconSize(QSize(16, 16));
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    constexpr int margin = 4;
    constexpr int gap = 4;
    const QRect inner = rect().adjusted(margin, margin, -margin, -margin);
    const QRect textBounds = fontMetrics().boundingRect(inner, Qt::AlignHCenter | Qt::TextWordWrap, label);
    const int contentHeight = iconSize().height() + gap + textBounds.height();
    const int top = inner.top() + (inner.height() - contentHeight) / 2;

    const QRect pictureRect(inner.left() + (inner.width() - iconSize().width()) / 2, top, iconSize().width(),
                            iconSize().height());
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&painter, pictureRect, Qt::AlignCenter, mode);

    const QRect textRect(inner.left(), pictureRect.bottom() + 1 + gap, inner.width(), textBounds.height());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignHCenter | Qt::TextWordWrap, label);
}

} // namespace tessolvane
