#pragma once
// The hover rule of the main window: moving the pointer over a watched control sets the
// window's pointer mode to that control's mode, unless the window is busy. A move over a child
// control that is not watched itself (Text1 inside Frame1, the option buttons inside Frame3, the
// progress bar on the window) leaves the mode as it was.

#include "shell/WindowPointer.h"

#include <QHash>
#include <QObject>

class QWidget;

namespace tessolvane {

class PointerRule : public QObject {
    Q_OBJECT
public:
    explicit PointerRule(WindowPointer& pointer, QObject* parent = nullptr);

    // Watches `control` (and, for a list view, its viewport and header) for pointer moves.
    void watch(QWidget* control, PointerMode mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Part {
        const QWidget* control;
        PointerMode mode;
    };
    void watchPart(QWidget* part, const QWidget* control, PointerMode mode);

    WindowPointer& pointer_;
    QHash<const QWidget*, Part> parts_;
};

} // namespace tessolvane
