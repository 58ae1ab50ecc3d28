#include "app/form/PointerRule.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeView>

namespace tessolvane {

PointerRule::PointerRule(WindowPointer& pointer, QObject* parent)
    : QObject(parent)
    , pointer_(pointer)
{
}

void PointerRule::watch(QWidget* control, PointerMode mode)
{
    watchPart(control, control, mode);
    if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(control))
        watchPart(scrollArea->viewport(), control, mode);
    if (auto* tree = qobject_cast<QTreeView*>(control)) {
        watchPart(tree->header(), control, mode);
        watchPart(tree->header()->viewport(), control, mode);
    }
}

void PointerRule::watchPart(QWidget* part, const QWidget* control, PointerMode mode)
{
    parts_.insert(part, Part{control, mode});
    connect(part, &QObject::destroyed, this, [this, part] { parts_.remove(part); });
    part->setMouseTracking(true);
    part->installEventFilter(this);
}

bool PointerRule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto part = parts_.constFind(widget);
    if (part == parts_.constEnd())
        return false;
    // A move that Qt passed up from a child control belongs to that child, not to this control.
    const QWidget* child = widget->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (child) {
        const auto childPart = parts_.constFind(child);
        if (childPart == parts_.constEnd() || childPart->control != part->control)
            return false;
    }
    pointer_.hover(part->mode);
    return false;
}

} // namespace tessolvane
