#include "app/form/MainWindowControls.h"

#include "app/form/CaptionedProgressBar.h"
#include "app/form/PictureButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

namespace tessolvane {

namespace {

const QString MasterListToolTip = QStringLiteral("Double-click item to remove it. Point to it to see its full name.");
const QString DocumentListToolTip =
    QStringLiteral("Drag and drop files here. Double-click item to remove it. Point to an item to see its full name.");

QFont windowFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    font.setBold(true);
    return font;
}

QFont buttonFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}

template <typename Control>
Control* place(Control* control, const QString& name, const TwipsRect& twips)
{
    control->setObjectName(name);
    control->setGeometry(toPixels(twips));
    return control;
}

QTreeWidget* listView(QWidget& parent, const QString& name, const TwipsRect& twips, const QString& toolTip)
{
    auto* list = place(new QTreeWidget(&parent), name, twips);
    // Report view: one column (added at start-up), its header shown; the list handlers turn off
    // the tree decoration with the rest of the list's behaviour.
    list->setColumnCount(1);
    list->setHeaderLabels({QString()});
    list->header()->setStretchLastSection(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    // A name too long for the column keeps its beginning and its end, the file's own name.
    list->setTextElideMode(Qt::ElideMiddle);
    list->setToolTip(toolTip);
    return list;
}

QPushButton* pushButton(QWidget& parent, const QString& name, const QString& text, const TwipsRect& twips)
{
    auto* button = place(new QPushButton(text, &parent), name, twips);
    button->setFont(buttonFont());
    return button;
}

QPushButton* arrowButton(QWidget& parent, const QString& name, QStyle::StandardPixmap arrow, const QString& text,
                         const TwipsRect& twips)
{
    auto* button = place(new PictureButton(parent.style()->standardIcon(arrow), text, &parent), name, twips);
    button->setFont(buttonFont());
    return button;
}

QGroupBox* frame(QWidget& parent, const QString& name, const QString& text, const TwipsRect& twips)
{
    return place(new QGroupBox(text, &parent), name, twips);
}

} // namespace

int toPixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

QRect toPixels(const TwipsRect& twips)
{
    return QRect(toPixels(twips.left), toPixels(twips.top), toPixels(twips.width), toPixels(twips.height));
}

MainWindowControls buildMainWindowControls(QWidget& form)
{
    form.setFont(windowFont());

    MainWindowControls c;
    c.listView2 = listView(form, QStringLiteral("ListView2"), {120, 120, 7800, 615}, MasterListToolTip);
    c.pushButton7 = pushButton(form, QStringLiteral("PushButton7"), QStringLiteral("Select Master File"), {120, 825, 7800, 405});
    c.listView1 = listView(form, QStringLiteral("ListView1"), {120, 1335, 6840, 2535}, DocumentListToolTip);
    c.pushButton5 = arrowButton(form, QStringLiteral("PushButton5"), QStyle::SP_ArrowUp, QStringLiteral("Move Up"),
                                {7080, 1335, 840, 1200});
    c.pushButton6 = arrowButton(form, QStringLiteral("PushButton6"), QStyle::SP_ArrowDown, QStringLiteral("Move Down"),
                                {7080, 2655, 840, 1200});
    c.pushButton1 = pushButton(form, QStringLiteral("PushButton1"), QStringLiteral("Add Word File(s)"), {120, 3960, 3840, 405});
    c.pushButton4 = pushButton(form, QStringLiteral("PushButton4"), QStringLiteral("Add All Word Files In Folder"),
                               {4080, 3960, 3840, 405});
    c.pushButton3 = pushButton(form, QStringLiteral("PushButton3"), QStringLiteral("Clear List"), {120, 4470, 3840, 405});
    c.pushButton8 = pushButton(form, QStringLiteral("PushButton8"), QStringLiteral("Load Sample/Example Files"),
                               {4080, 4470, 3840, 405});

    c.frame1 = frame(form, QStringLiteral("Frame1"), QStringLiteral("Insert Files After This or These Characters In Master File"),
                     {120, 4950, 7800, 820});
    c.text1 = place(new QLineEdit(QStringLiteral("Text1"), c.frame1), QStringLiteral("Text1"), {240, 300, 7335, 375});

    c.frame2 = frame(form, QStringLiteral("Frame2"), QStringLiteral("Page Break Option"), {120, 5835, 7800, 740});
    c.check3 = place(new QCheckBox(QStringLiteral("Insert page breaks between documents"), c.frame2), QStringLiteral("Check3"),
                     {240, 300, 3735, 255});

    c.frame3 = frame(form, QStringLiteral("Frame3"), QStringLiteral("Page Setup Option"), {120, 6630, 7800, 1040});
    c.option1 = place(new QRadioButton(QStringLiteral("Portrait"), c.frame3), QStringLiteral("Option1"), {240, 300, 975, 255});
    c.option2 = place(new QRadioButton(QStringLiteral("Landscape"), c.frame3), QStringLiteral("Option2"), {240, 650, 1335, 255});
    c.option1->setChecked(true);

    c.pushButton2 = pushButton(form, QStringLiteral("PushButton2"), QStringLiteral("Start Inserting"), {120, 7780, 7800, 405});
    c.progressBar1 = place(new CaptionedProgressBar(QStringLiteral("Progress Bar"), &form), QStringLiteral("ProgressBar1"),
                           {120, 8310, 7800, 405});
    return c;
}

} // namespace tessolvane
