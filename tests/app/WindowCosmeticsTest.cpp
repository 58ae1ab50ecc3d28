#include "FormFixture.h"
#include "app/form/CaptionedProgressBar.h"
#include "app/form/WindowCosmetics.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>
#include <ostream>

namespace tessolvane::test {
namespace {

QString handCursorSource()
{
    return QStringLiteral(TESSOLVANE_APP_RESOURCES) + QStringLiteral("/HAND-M.CUR");
}

class Cosmetics : public FormFixture {
protected:
    void putSkinFile()
    {
        QDir(programFolder).mkpath("x");
        QFile skin(QDir(programFolder).filePath("x/o.cjs"));
        ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
        skin.write("skin");
    }

    QList<QWidget*> skinnedControls()
    {
        Form1& w = form();
        return {&w, w.frame1(), w.frame2(), w.frame3(), w.check3(), w.option1(), w.option2()};
    }
};

TEST_F(Cosmetics, WithoutSkinFileTheWindowAndItsFramesAndOptionsStayWhite)
{
    form().Form_Load();
    for (QWidget* control : skinnedControls()) {
        EXPECT_EQ(control->palette().color(control->backgroundRole()), QColor(Qt::white))
            << control->objectName().toStdString();
        EXPECT_TRUE(control->autoFillBackground());
    }
    for (QWidget* control : QList<QWidget*>{form().check3(), form().option1(), form().option2()}) {
        const QImage shown = control->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, 0), QColor(Qt::white)) << control->objectName().toStdString();
    }
    EXPECT_TRUE(interaction.messages.empty());
}

TEST_F(Cosmetics, PresentSkinFileGivesThemTheButtonFaceColourOnly)
{
    putSkinFile();
    ASSERT_NE(skinBackColour(), QColor(Qt::white)) << "the test needs a style whose button face is not white";
    form().Form_Load();
    for (QWidget* control : skinnedControls())
        EXPECT_EQ(control->palette().color(control->backgroundRole()), skinBackColour())
            << control->objectName().toStdString();
    EXPECT_FALSE(form().pushButton2()->autoFillBackground());
    EXPECT_FALSE(form().progressBar1()->autoFillBackground());
    EXPECT_TRUE(interaction.messages.empty());
}

TEST_F(Cosmetics, SkinPathThatIsAFolderIsNoSkin)
{
    QDir(programFolder).mkpath("x/o.cjs");
    form().Form_Load();
    EXPECT_EQ(form().palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(Cosmetics, HandCursorBesideTheProgramBecomesTheCustomPointerWithItsHotSpot)
{
    ASSERT_TRUE(QFile::copy(handCursorSource(), QDir(programFolder).filePath("HAND-M.CUR")));
    form().Form_Load();
    ASSERT_TRUE(form().customPointerImage().has_value());
    EXPECT_EQ(form().customPointerImage()->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(form().customPointerImage()->hotSpot(), QPoint(5, 0));
    EXPECT_TRUE(interaction.messages.empty());
}

TEST_F(Cosmetics, WithoutHandCursorThereIsNoCustomImageAndNoReport)
{
    form().Form_Load();
    EXPECT_FALSE(form().customPointerImage().has_value());
    EXPECT_TRUE(interaction.messages.empty());
    form().pointer().hover(PointerMode::Custom);
    EXPECT_EQ(form().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Cosmetics, UnreadableHandCursorIsReportedAt106AndStartUpGoesOn)
{
    QFile broken(QDir(programFolder).filePath("HAND-M.CUR"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a cursor at all, just text");
    broken.close();
    stored("Text1", "marker");

    form().Form_Load();

    EXPECT_EQ(reportedLines(), QList<int>{106});
    EXPECT_FALSE(form().customPointerImage().has_value());
    EXPECT_EQ(form().text1()->text(), QString("marker"));
}

TEST(CursorFile, IconFileIsNotACursor)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("icon.ico");
    QFile source(handCursorSource());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    bytes[2] = 1; // resource type 1: an icon
    QFile icon(path);
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.write(bytes);
    icon.close();
    EXPECT_THROW(loadCursorFile(path), std::runtime_error);
}

// Where a pointer move lands: the widget Qt delivers it to and the point in that widget.
struct HoverCase {
    const char* name;
    std::function<QWidget*(Form1&)> target;
    QPoint point;
    PointerMode before;
    PointerMode after;
};

void PrintTo(const HoverCase& row, std::ostream* out)
{
    *out << row.name;
}

// A pointer move without buttons, delivered to `target` at `point`.
void moveOver(QWidget* target, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(target->mapToGlobal(point)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

class PointerRuleCases : public FormFixture, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(PointerRuleCases, MoveSetsTheControlsModeOrLeavesItAlone)
{
    const HoverCase& c = GetParam();
    Form1& window = form();
    window.Form_Load();
    window.pointer().setMode(c.before);
    moveOver(c.target(window), c.point);
    EXPECT_EQ(window.pointer().mode(), c.after);
}

TEST_P(PointerRuleCases, MoveNeverReplacesTheBusyPointer)
{
    const HoverCase& c = GetParam();
    Form1& window = form();
    window.Form_Load();
    window.pointer().setMode(PointerMode::Busy);
    moveOver(c.target(window), c.point);
    EXPECT_EQ(window.pointer().mode(), PointerMode::Busy);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
}

constexpr auto Default = PointerMode::Default;
constexpr auto Custom = PointerMode::Custom;

INSTANTIATE_TEST_SUITE_P(
    Cosmetics, PointerRuleCases,
    ::testing::Values(
        HoverCase{"PushButton1", [](Form1& w) -> QWidget* { return w.pushButton1(); }, {5, 5}, Default, Custom},
        HoverCase{"PushButton2", [](Form1& w) -> QWidget* { return w.pushButton2(); }, {5, 5}, Default, Custom},
        HoverCase{"PushButton3", [](Form1& w) -> QWidget* { return w.pushButton3(); }, {5, 5}, Default, Custom},
        HoverCase{"PushButton4", [](Form1& w) -> QWidget* { return w.pushButton4(); }, {5, 5}, Default, Custom},
        HoverCase{"PushButton5", [](Form1& w) -> QWidget* { return w.pushButton5(); }, {5, 5}, Default, Custom},
        HoverCase{"PushButton6", [](Form1& w) -> QWidget* { return w.pushButton6(); }, {5, 5}, Default, Custom},
        HoverCase{"PushButton7", [](Form1& w) -> QWidget* { return w.pushButton7(); }, {5, 5}, Default, Custom},
        HoverCase{"PushButton8", [](Form1& w) -> QWidget* { return w.pushButton8(); }, {5, 5}, Default, Custom},
        HoverCase{"Check3", [](Form1& w) -> QWidget* { return w.check3(); }, {5, 5}, Default, Custom},
        HoverCase{"WindowBackground", [](Form1& w) -> QWidget* { return &w; }, {2, 2}, Custom, Default},
        HoverCase{"Frame1", [](Form1& w) -> QWidget* { return w.frame1(); }, {2, 2}, Custom, Default},
        HoverCase{"Frame2", [](Form1& w) -> QWidget* { return w.frame2(); }, {300, 30}, Custom, Default},
        HoverCase{"Frame3", [](Form1& w) -> QWidget* { return w.frame3(); }, {300, 30}, Custom, Default},
        HoverCase{"ListView2", [](Form1& w) -> QWidget* { return w.listView2()->viewport(); }, {5, 5}, Custom, Default},
        HoverCase{"ListView1", [](Form1& w) -> QWidget* { return w.listView1()->viewport(); }, {5, 5}, Custom, Default},
        HoverCase{"Text1LeavesIt", [](Form1& w) -> QWidget* { return w.text1(); }, {5, 5}, Custom, Custom},
        HoverCase{"Option1LeavesIt", [](Form1& w) -> QWidget* { return w.option1(); }, {5, 5}, Custom, Custom},
        HoverCase{"Option2LeavesIt", [](Form1& w) -> QWidget* { return w.option2(); }, {5, 5}, Custom, Custom},
        HoverCase{"ProgressBar1LeavesIt", [](Form1& w) -> QWidget* { return w.progressBar1(); }, {5, 5}, Custom, Custom}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cosmetics, MovingFromAButtonToAFrameGivesTheArrowBack)
{
    ASSERT_TRUE(QFile::copy(handCursorSource(), QDir(programFolder).filePath("HAND-M.CUR")));
    Form1& window = form();
    window.Form_Load();
    moveOver(window.pushButton2(), {5, 5});
    EXPECT_EQ(window.cursor().hotSpot(), QPoint(5, 0)) << "the hand shows over the button";

    moveOver(window.frame1(), {2, 2});
    EXPECT_EQ(window.pointer().mode(), PointerMode::Default);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace tessolvane::test
