#include "lists/DocumentListHandlers.h"

#include "files/FileAttributes.h"
#include "lists/FolderScan.h"
#include "lists/HandlersState.h"
#include "shell/ApplicationTitle.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QUrl>

namespace tessolvane::lists {

namespace {

// Rows of the screen (pixels from its top edge) beyond which a drag scrolls the list.
constexpr int ScrollUpBelowRow = 305;
constexpr int ScrollDownFromRow = 365;

// A file list: every item a local file or folder.
bool offersFileList(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty()
        && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void showFailure(Interaction& interaction, const QString& text)
{
    MessageRequest message;
    message.text = text;
    message.caption = applicationTitle();
    message.icon = MessageIcon::Exclamation;
    interaction.showMessage(message);
}

} // namespace

namespace {

bool isViewportOf(const QObject* watched, const QTreeWidget* view)
{
    return view && watched == view->viewport();
}

} // namespace

ListItems& DocumentListHandlers::listFor(QObject* watched) const
{
    const QTreeWidget* first = state_->listView1.view();
    return watched == first || isViewportOf(watched, first) ? state_->listView1 : state_->listView2;
}

bool DocumentListHandlers::eventFilter(QObject* watched, QEvent* event)
{
    // A view whose destruction has begun (its viewport goes first and tells it) is a list no
    // more: the filter leaves it at once and does not outlive it. Its viewport's own events
    // then find no view to belong to.
    for (const ListItems* list : {&state_->listView1, &state_->listView2}) {
        if (list->watches(watched) && !list->view()) {
            watched->removeEventFilter(this);
            return false;
        }
    }
    // The views are looked up through their guarded pointers: one may already be gone.
    const QTreeWidget* view1 = state_->listView1.view();
    const QTreeWidget* view2 = state_->listView2.view();
    const bool onList1 = isViewportOf(watched, view1);
    const bool onViewport = onList1 || isViewportOf(watched, view2);
    const bool onView = watched && (watched == view1 || watched == view2);
    if (!onViewport && !onView)
        return QObject::eventFilter(watched, event);

    // Nothing may leave an event handler as an exception: report it and go on.
    try {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (onView && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                removeSelectedEntry(listFor(watched));
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (onViewport) {
                removeSelectedEntry(listFor(watched));
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
            if (onList1)
                state_->mouseIsDown = true;
            break;
        case QEvent::MouseButtonRelease:
            if (onList1) {
                state_->mouseIsDown = false;
                // Back to the window's pointer, whatever it is now (busy during a scan).
                controls_.listView1->viewport()->unsetCursor();
            }
            break;
        case QEvent::MouseMove:
            if (onList1) {
                ListView1_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
                // While the button is down the move reorders; the view must not drag-select too.
                return state_->mouseIsDown;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (onViewport) {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (onList1 && offersFileList(drag->mimeData()))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                return true;
            }
            break;
        case QEvent::Drop:
            if (onViewport) {
                auto* drop = static_cast<QDropEvent*>(event);
                if (onList1 && offersFileList(drop->mimeData())) {
                    drop->acceptProposedAction();
                    ListView1_OLEDragDrop(*drop->mimeData());
                } else {
                    drop->ignore();
                }
                return true;
            }
            break;
        default:
            break;
        }
    } catch (...) {
        showFailure(*controls_.interaction, describeCurrentException());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DocumentListHandlers::removeSelectedEntry(ListItems& list)
{
    if (controls_.pointer->isBusy())
        return;
    if (list.count() == 0)
        return;
    const int selected = list.selectedIndex();
    if (selected == 0)
        return;
    list.remove(selected);
}

void DocumentListHandlers::ListView1_ItemClick()
{
    if (state_->dragPointer)
        controls_.listView1->viewport()->setCursor(*state_->dragPointer);
    else
        QApplication::beep(); // no drag pointer to show: the list keeps its pointer
    ListItems& list = state_->listView1;
    const int selected = list.selectedIndex();
    state_->draggedItem = selected ? list.reference(selected) : QPersistentModelIndex();
}

void DocumentListHandlers::ListView1_MouseMove(QPoint viewportPoint)
{
    controls_.pointer->hover(PointerMode::Default);
    if (!state_->mouseIsDown)
        return;
    ListItems& list = state_->listView1;
    const int hovered = list.hitTest(viewportPoint);
    state_->hoverItem = hovered ? list.reference(hovered) : QPersistentModelIndex();
    const int h = list.positionOf(state_->hoverItem);
    const int d = list.positionOf(state_->draggedItem);
    if (h != 0 && d != 0 && list.text(h) != list.text(d)) {
        const QString dragged = list.text(d);
        list.setText(d, list.text(h));
        list.setText(h, dragged);
        list.select(h);
        state_->draggedItem = list.reference(h);
        const int row = controls_.interaction->cursorScreenPosition().y();
        if (row < ScrollUpBelowRow) {
            if (h >= 2)
                list.ensureVisible(h - 1);
        } else if (row >= ScrollDownFromRow) {
            if (h + 1 <= list.count())
                list.ensureVisible(h + 1);
        }
    }
    state_->hoverItem = QPersistentModelIndex();
}

void DocumentListHandlers::ListView1_OLEDragDrop(const QMimeData& data)
{
    // Everything is read from the drop before the scan yields to the event loop.
    QStringList dropped;
    for (const QUrl& url : data.urls())
        dropped.append(url.toLocalFile());

    Interaction& interaction = *controls_.interaction;
    ListItems& list = state_->listView1;
    const auto unguarded = [](int, const std::function<void()>& statement) { statement(); };
    QStringList emptyFolders;
    for (const QString& path : std::as_const(dropped)) {
        try {
            if (files::FileAttributes(path.toStdString()) & files::FileAttribute::Directory) {
                QStringList folders{path + u'/'};
                GetSubDirectories2016(folders, true, interaction);
                if (AppendFilesOfFolders(folders, QStringLiteral("*.*"), list, unguarded) == 0)
                    emptyFolders.append(path);
            } else {
                list.add(path);
            }
        } catch (...) {
            showFailure(interaction,
                        QStringLiteral("The dropped item \"%1\" could not be added:\r%2\r\rThe items dropped before "
                                       "it are in the list; drop the others again.")
                            .arg(path, describeCurrentException()));
            return;
        }
    }
    // A dropped folder that holds no file says so, as the folder button does.
    if (!emptyFolders.isEmpty()) {
        MessageRequest message;
        message.text = nothingFoundMessage(emptyFolders, QStringLiteral("*"));
        message.caption = applicationTitle();
        interaction.showMessage(message);
    }
}

} // namespace tessolvane::lists
