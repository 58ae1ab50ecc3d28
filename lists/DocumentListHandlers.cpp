#include "lists/DocumentListHandlers.h"

#include "lists/HandlersState.h"
#include "lists/SampleFiles.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathHelpers.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>

namespace tessolvane::lists {

namespace {

void configureListView(QTreeWidget& view)
{
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setRootIsDecorated(false);
    view.setSortingEnabled(false);
    view.header()->setSectionsClickable(false);
    // Entries are never dragged out of the list; dragging inside it reorders them instead.
    view.setDragEnabled(false);
}

} // namespace

DocumentListHandlers::DocumentListHandlers(ListControls controls, QObject* parent)
    : QObject(parent)
    , controls_(std::move(controls))
    , state_(std::make_unique<State>(controls_))
{
}

DocumentListHandlers::~DocumentListHandlers() = default;

void DocumentListHandlers::install()
{
    for (QTreeWidget* view : {controls_.listView1, controls_.listView2}) {
        configureListView(*view);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    // Every pointer move over the list counts (the hover rule), not only moves with a button held.
    controls_.listView1->viewport()->setMouseTracking(true);
    controls_.listView1->setAcceptDrops(true);
    controls_.listView1->viewport()->setAcceptDrops(true);
    controls_.listView2->setAcceptDrops(false);
    controls_.listView2->viewport()->setAcceptDrops(false);
    const QPixmap dragImage(controls_.programFolder + QStringLiteral("/drag.ico"));
    if (!dragImage.isNull())
        state_->dragPointer = QCursor(dragImage);
    connect(controls_.listView1, &QTreeWidget::itemPressed, this, [this] { ListView1_ItemClick(); });
}

void DocumentListHandlers::PushButton1_Click()
{
    Interaction& interaction = *controls_.interaction;
    ProcedureGuard guard = guardFor(interaction, "PushButton1_Click");
    ListItems& list = state_->listView1;

    FileDialogRequest commonDialog1;
    guard.step(104, [&] { commonDialog1.fileName.clear(); });
    guard.step(106, [&] { commonDialog1.flags = 2621953; });
    guard.step(108, [&] { commonDialog1.title = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"); });
    guard.step(110, [&] {
        commonDialog1.filter = QStringLiteral("Word Documents (*.do*)|*.do*|All Files (*.*)|*.*");
    });
    bool tooManyFiles = false;
    guard.step(112, [&] {
        try {
            commonDialog1.fileName = interaction.showOpenDialog(commonDialog1);
        } catch (const DialogBufferTooSmall&) {
            tooManyFiles = true;
        }
    });
    if (tooManyFiles) {
        MessageRequest message;
        message.text = QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the "
                                      "\"Add All\" button.");
        message.caption = applicationTitle();
        interaction.showMessage(message);
        return;
    }
    if (guard.condition(114, [&] { return commonDialog1.fileName.isEmpty(); }))
        return;

    QStringList parts;
    guard.step(116, [&] { parts = commonDialog1.fileName.split(QChar(u'\0')); });
    if (guard.condition(118, [&] { return parts.size() - 1 == 0; })) {
        QString path;
        guard.step(120, [&] { path = parts.value(0); });
        guard.step(122, [&] { list.add(path); });
        return;
    }
    qsizetype first = 0;
    qsizetype last = -1;
    guard.step(126, [&] { first = 1; });
    guard.step(128, [&] { last = parts.size() - 1; });
    for (qsizetype i = first; i <= last; ++i) {
        QString path;
        guard.step(136, [&] { path = parts.at(0) + u'/' + parts.at(i); });
        guard.step(138, [&] { path = NormalizePath(path); });
        guard.step(140, [&] { list.add(path); });
    }
}

void DocumentListHandlers::PushButton3_Click()
{
    ProcedureGuard guard = guardFor(*controls_.interaction, "PushButton3_Click");
    guard.step(100, [&] {
        if (!controls_.pointer->isBusy())
            state_->listView1.clear();
    });
}

void DocumentListHandlers::PushButton5_Click()
{
    ProcedureGuard guard = guardFor(*controls_.interaction, "PushButton5_Click");
    ListItems& list = state_->listView1;
    if (guard.condition(100, [&] { return controls_.pointer->isBusy(); }))
        return;
    if (guard.condition(102, [&] { return list.count() == 0; }))
        return;
    int i = 0;
    guard.step(104, [&] { i = list.selectedIndex(); });
    if (i == 0)
        return;
    if (guard.condition(106, [&] { return i <= 1; })) {
        guard.step(118, [&] { list.setFocus(); });
        return;
    }
    guard.step(108, [&] { list.insert(i - 1, list.text(i)); });
    guard.step(110, [&] { list.remove(i + 1); });
    guard.step(112, [&] { list.select(i - 1); });
    guard.step(114, [&] { list.ensureVisible(i - 1); });
    guard.step(116, [&] { list.setFocus(); });
}

void DocumentListHandlers::PushButton6_Click()
{
    ProcedureGuard guard = guardFor(*controls_.interaction, "PushButton6_Click");
    ListItems& list = state_->listView1;
    if (guard.condition(100, [&] { return controls_.pointer->isBusy(); }))
        return;
    if (guard.condition(102, [&] { return list.count() == 0; }))
        return;
    int i = 0;
    guard.step(104, [&] { i = list.selectedIndex(); });
    if (i == 0)
        return;
    if (guard.condition(106, [&] { return i >= list.count(); })) {
        guard.step(118, [&] { list.setFocus(); });
        return;
    }
    guard.step(108, [&] { list.insert(i + 2, list.text(i)); });
    guard.step(110, [&] { list.remove(i); });
    guard.step(112, [&] { list.select(i + 1); });
    guard.step(114, [&] { list.ensureVisible(i + 1); });
    guard.step(116, [&] { list.setFocus(); });
}

void DocumentListHandlers::PushButton7_Click()
{
    Interaction& interaction = *controls_.interaction;
    ProcedureGuard guard = guardFor(interaction, "PushButton7_Click");
    ListItems& master = state_->listView2;

    if (!guard.condition(100, [&] { return master.count() >= 1; })) {
        FileDialogRequest commonDialog1;
        guard.step(102, [&] { commonDialog1.fileName.clear(); });
        guard.step(104, [&] { commonDialog1.flags = 2621441; });
        guard.step(106, [&] { commonDialog1.title = QStringLiteral("Select Master Word File"); });
        guard.step(108, [&] {
            commonDialog1.filter = QStringLiteral("Microsoft Word Files (*.do*)|*.do*|All Files (*.*)|*.*");
        });
        guard.step(110, [&] { commonDialog1.fileName = interaction.showOpenDialog(commonDialog1); });
        if (guard.condition(112, [&] { return commonDialog1.fileName.isEmpty(); }))
            return;
        guard.step(114, [&] { master.add(commonDialog1.fileName); });
        return;
    }
    guard.step(116, [&] {
        MessageRequest message;
        message.text = QStringLiteral("You already have one file selected. Double click to remove.");
        message.caption = applicationTitle();
        interaction.showMessage(message);
    });
}

void DocumentListHandlers::PushButton8_Click()
{
    ProcedureGuard guard = guardFor(*controls_.interaction, "PushButton8_Click");
    guard.step(100, [&] {
        LoadSampleFiles(state_->listView1, *controls_.settings, controls_.programFolder, *controls_.interaction);
    });
}

} // namespace tessolvane::lists
