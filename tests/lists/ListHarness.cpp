#include "ListHarness.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace tessolvane::lists::test {

ListHarness::ListHarness(const QString& programFolder)
{
    settings = std::make_unique<SettingsStore>(configFolder.filePath(QStringLiteral("settings.ini")));
    auto* layout = new QVBoxLayout(&window);
    listView2 = new QTreeWidget(&window);
    listView1 = new QTreeWidget(&window);
    listView1->setHeaderLabels({QStringLiteral(" Word File(s) To Be Inserted Into Master")});
    listView2->setHeaderLabels({QStringLiteral("Master Word File")});
    layout->addWidget(listView2);
    layout->addWidget(listView1);
    const auto button = [&](const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), &window);
        layout->addWidget(b);
        return b;
    };
    pushButton7 = button("Select Master File");
    pushButton5 = button("Move Up");
    pushButton6 = button("Move Down");
    pushButton1 = button("Add Word File(s)");
    pushButton4 = button("Add All Word Files In Folder");
    pushButton3 = button("Clear List");
    pushButton8 = button("Load Sample/Example Files");

    ListControls controls;
    controls.listView1 = listView1;
    controls.listView2 = listView2;
    controls.pointer = &pointer;
    controls.interaction = &interaction;
    controls.settings = settings.get();
    controls.programFolder = programFolder;
    handlers = std::make_unique<DocumentListHandlers>(controls);
    handlers->install();
    QObject::connect(pushButton1, &QPushButton::clicked, handlers.get(), &DocumentListHandlers::PushButton1_Click);
    QObject::connect(pushButton3, &QPushButton::clicked, handlers.get(), &DocumentListHandlers::PushButton3_Click);
    QObject::connect(pushButton4, &QPushButton::clicked, handlers.get(), &DocumentListHandlers::PushButton4_Click);
    QObject::connect(pushButton5, &QPushButton::clicked, handlers.get(), &DocumentListHandlers::PushButton5_Click);
    QObject::connect(pushButton6, &QPushButton::clicked, handlers.get(), &DocumentListHandlers::PushButton6_Click);
    QObject::connect(pushButton7, &QPushButton::clicked, handlers.get(), &DocumentListHandlers::PushButton7_Click);
    QObject::connect(pushButton8, &QPushButton::clicked, handlers.get(), &DocumentListHandlers::PushButton8_Click);

    window.resize(500, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowExposed(&window);
}

ListHarness::~ListHarness()
{
    handlers.reset();
}

void ListHarness::click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void ListHarness::select(QTreeWidget* list, int i)
{
    list->setCurrentItem(list->topLevelItem(i - 1));
}

int ListHarness::selectedPosition(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : list->indexOfTopLevelItem(selected.first()) + 1;
}

QPoint ListHarness::entryCentre(const QTreeWidget* list, int i)
{
    return list->visualItemRect(list->topLevelItem(i - 1)).center();
}

void ListHarness::drag(QTreeWidget* list, int from, std::initializer_list<int> via, int to)
{
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, entryCentre(list, from));
    for (int i : via)
        QTest::mouseMove(viewport, entryCentre(list, i));
    QTest::mouseMove(viewport, entryCentre(list, to));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, entryCentre(list, to));
}

} // namespace tessolvane::lists::test
