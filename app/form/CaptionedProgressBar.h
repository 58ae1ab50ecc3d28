#pragma once
// A progress bar whose shown text is set freely ("Progress Bar", "Processing: a.docx") instead
// of being a percentage.

#include <QProgressBar>

namespace tessolvane {

class CaptionedProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit CaptionedProgressBar(const QString& text, QWidget* parent = nullptr);

    QString text() const override { return text_; }
    void setText(const QString& text);

private:
    QString text_;
};

} // namespace tessolvane
