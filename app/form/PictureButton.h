#pragma once
// A push button that shows its picture above its text and wraps the text over several lines,
// as the narrow, tall "Move Up" and "Move Down" buttons need.

#include <QPushButton>

namespace tessolvane {

class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QIcon& picture, const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessolvane
