#include "FormFixture.h"

#include <ostream>
#include "app/form/CaptionedProgressBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace tessolvane::test {
namespace {

struct ControlCase {
    const char* name;
    const char* parent;
    const char* kind;
    const char* text;
    int left, top, width, height; // pixels, from the design's twips at 15 twips a pixel
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const ControlCase& row, std::ostream* out)
{
    *out << row.name;
}


class Form1Controls : public FormFixture, public ::testing::WithParamInterface<ControlCase> {};

QString shownText(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(control))
        return frame->title();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* bar = qobject_cast<QProgressBar*>(control))
        return bar->text();
    if (auto* list = qobject_cast<QTreeWidget*>(control))
        return list->headerItem()->text(0);
    return {};
}

TEST_P(Form1Controls, HasItsDesignKindTextAndPlace)
{
    const ControlCase& c = GetParam();
    Form1& window = form();
    window.Form_Load();
    auto* control = window.findChild<QWidget*>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->inherits(c.kind)) << control->metaObject()->className();
    EXPECT_EQ(control->parentWidget()->objectName(), QString(c.parent));
    EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, c.height));
    EXPECT_EQ(shownText(control), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Form1, Form1Controls,
    ::testing::Values(
        ControlCase{"ListView2", "Form1", "QTreeWidget", "Master Word File", 8, 8, 520, 41},
        ControlCase{"PushButton7", "Form1", "QPushButton", "Select Master File", 8, 55, 520, 27},
        ControlCase{"ListView1", "Form1", "QTreeWidget", " Word File(s) To Be Inserted Into Master", 8, 89, 456, 169},
        ControlCase{"PushButton5", "Form1", "QPushButton", "Move Up", 472, 89, 56, 80},
        ControlCase{"PushButton6", "Form1", "QPushButton", "Move Down", 472, 177, 56, 80},
        ControlCase{"PushButton1", "Form1", "QPushButton", "Add Word File(s)", 8, 264, 256, 27},
        ControlCase{"PushButton4", "Form1", "QPushButton", "Add All Word Files In Folder", 272, 264, 256, 27},
        ControlCase{"PushButton3", "Form1", "QPushButton", "Clear List", 8, 298, 256, 27},
        ControlCase{"PushButton8", "Form1", "QPushButton", "Load Sample/Example Files", 272, 298, 256, 27},
        ControlCase{"Frame1", "Form1", "QGroupBox", "Insert Files After This or These Characters In Master File", 8, 330, 520, 55},
        ControlCase{"Text1", "Frame1", "QLineEdit", "", 16, 20, 489, 25},
        ControlCase{"Frame2", "Form1", "QGroupBox", "Page Break Option", 8, 389, 520, 49},
        ControlCase{"Check3", "Frame2", "QCheckBox", "Insert page breaks between documents", 16, 20, 249, 17},
        ControlCase{"Frame3", "Form1", "QGroupBox", "Page Setup Option", 8, 442, 520, 69},
        ControlCase{"Option1", "Frame3", "QRadioButton", "Portrait", 16, 20, 65, 17},
        ControlCase{"Option2", "Frame3", "QRadioButton", "Landscape", 16, 43, 89, 17},
        ControlCase{"PushButton2", "Form1", "QPushButton", "Start Inserting", 8, 519, 520, 27},
        ControlCase{"ProgressBar1", "Form1", "QProgressBar", "Progress Bar", 8, 554, 520, 27}),
    [](const auto& info) { return std::string(info.param.name); });

using Form1Window = FormFixture;

TEST_F(Form1Window, IsAFixedWhiteClientAreaOf536By589WithoutMaximise)
{
    Form1& window = form();
    window.Form_Load();
    EXPECT_EQ(window.size(), QSize(536, 589));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), QString("Tessolvane"));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(window.autoFillBackground());
}

TEST_F(Form1Window, FontsAreArialNinePointBoldAndButtonsElevenAndAQuarter)
{
    Form1& window = form();
    EXPECT_EQ(window.font().family(), QString("Arial"));
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 9.0);
    EXPECT_TRUE(window.font().bold());
    EXPECT_EQ(window.text1()->font(), window.font());
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_EQ(button->font().family(), QString("Arial")) << button->objectName().toStdString();
        EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 11.25) << button->objectName().toStdString();
        EXPECT_TRUE(button->font().bold());
    }
}

// The tool tip shown when the pointer rests on `point` of a list's viewport; "" for none.
QString toolTipAt(QTreeWidget* list, QPoint point)
{
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, point, list->viewport()->mapToGlobal(point));
    QApplication::sendEvent(list->viewport(), &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(Form1Window, ListsAreOneColumnReportsWithHeaderAndToolTips)
{
    Form1& window = form();
    window.Form_Load();
    for (QTreeWidget* list : {window.listView1(), window.listView2()}) {
        EXPECT_EQ(list->columnCount(), 1);
        EXPECT_FALSE(list->isHeaderHidden());
        EXPECT_FALSE(list->rootIsDecorated());
    }
    EXPECT_EQ(window.listView2()->toolTip(), QString("Double-click item to remove it. Point to it to see its full name."));
    EXPECT_EQ(window.listView1()->toolTip(),
              QString("Drag and drop files here. Double-click item to remove it. Point to an item to see its full name."));
}

// Names are not cut off while the list has room: the column fills the list's width and follows it.
TEST_F(Form1Window, ListColumnsFillTheListsWidthAndFollowIt)
{
    Form1& window = form();
    window.Form_Load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QTreeWidget* list : {window.listView1(), window.listView2()}) {
        EXPECT_EQ(list->header()->sectionSize(0), list->viewport()->width()) << list->objectName().toStdString();
        list->resize(list->width() - 60, list->height());
        QApplication::processEvents();
        EXPECT_EQ(list->header()->sectionSize(0), list->viewport()->width()) << list->objectName().toStdString();
    }
}

// Hovering an entry shows its full path, however much of it the column shows; the list's own tip
// shows where there is no entry.
TEST_F(Form1Window, HoveringAnEntryShowsItsFullPath)
{
    Form1& window = form();
    window.Form_Load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString longPath = QStringLiteral("/home/someone/Documents/Quarterly reports of the garden committee/2024/"
                                            "Sample 2 - Price Table for the spring seed order.docx");
    interaction.dialogAnswers.push_back(longPath);
    QTest::mouseClick(window.pushButton1(), Qt::LeftButton);
    interaction.dialogAnswers.push_back(longPath);
    QTest::mouseClick(window.pushButton7(), Qt::LeftButton);

    for (QTreeWidget* list : {window.listView1(), window.listView2()}) {
        ASSERT_EQ(list->topLevelItemCount(), 1);
        const QRect entry = list->visualItemRect(list->topLevelItem(0));
        EXPECT_LT(entry.width(), list->fontMetrics().horizontalAdvance(longPath)) << "the column cannot show it whole";
        EXPECT_EQ(toolTipAt(list, entry.center()), longPath) << list->objectName().toStdString();
    }
    const QTreeWidget* list1 = window.listView1();
    const QPoint belowTheEntries(10, list1->viewport()->height() - 5);
    EXPECT_EQ(toolTipAt(window.listView1(), belowTheEntries), list1->toolTip());
    QToolTip::hideText();
}

TEST_F(Form1Window, MoveButtonsCarryArrowPicturesAndProgressTextIsSettable)
{
    Form1& window = form();
    EXPECT_FALSE(window.pushButton5()->icon().isNull());
    EXPECT_FALSE(window.pushButton6()->icon().isNull());
    window.progressBar1()->setText("Processing: a.docx");
    EXPECT_EQ(window.progressBar1()->text(), QString("Processing: a.docx"));
    EXPECT_TRUE(window.progressBar1()->isTextVisible());
}

} // namespace
} // namespace tessolvane::test
