#include "app/form/Form1.h"

#include "app/form/PointerRule.h"
#include "app/form/StartupValues.h"
#include "app/form/WindowCosmetics.h"
#include "lists/DocumentListHandlers.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathHelpers.h"
#include "shell/ProcedureGuard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

namespace tessolvane {

namespace {

const QString DocumentListHeader = QStringLiteral(" Word File(s) To Be Inserted Into Master");
const QString MasterListHeader = QStringLiteral("Master Word File");

// The one column of a list fills its width and follows it, so that names use all the room there
// is; an entry's tool tip shows the whole of a name that is still too long.
void fillWidthWithTheColumn(QTreeWidget& list)
{
    list.header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Form1::Form1(FormServices services, QWidget* parent)
    : QWidget(parent)
    , services_(std::move(services))
    , pointer_([this](PointerMode mode) { applyPointerMode(mode); })
{
    Q_ASSERT(services_.interaction && services_.settings);
    setUpWindow();
    controls_ = buildMainWindowControls(*this);
    for (QWidget* control : std::initializer_list<QWidget*>{this, controls_.frame1, controls_.frame2, controls_.frame3,
                                                            controls_.check3, controls_.option1, controls_.option2})
        setBackColour(*control, designBackColour());

    lists::ListControls listControls;
    listControls.listView1 = controls_.listView1;
    listControls.listView2 = controls_.listView2;
    listControls.pointer = &pointer_;
    listControls.interaction = services_.interaction;
    listControls.settings = services_.settings;
    listControls.programFolder = services_.programFolder;
    listHandlers_ = std::make_unique<lists::DocumentListHandlers>(listControls, this);
    listHandlers_->install();

    // ListView1 is not watched: its own mouse-move handler (with the list handlers) applies the
    // hover rule as its first step.
    auto* pointerRule = new PointerRule(pointer_, this);
    for (QWidget* control : std::initializer_list<QWidget*>{this, controls_.frame1, controls_.frame2, controls_.frame3,
                                                            controls_.listView2})
        pointerRule->watch(control, PointerMode::Default);
    for (QWidget* control : std::initializer_list<QWidget*>{
             controls_.check3, controls_.pushButton1, controls_.pushButton2, controls_.pushButton3, controls_.pushButton4,
             controls_.pushButton5, controls_.pushButton6, controls_.pushButton7, controls_.pushButton8})
        pointerRule->watch(control, PointerMode::Custom);

    connectHandlers();
}

Form1::~Form1() = default;

void Form1::setUpWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(toPixels(Form1ClientTwips).size());
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void Form1::connectHandlers()
{
    connect(controls_.check3, &QCheckBox::stateChanged, this, [this](int state) {
        // A greyed box restored from the store turns into an ordinary two-state box once changed.
        if (state != Qt::PartiallyChecked)
            controls_.check3->setTristate(false);
        Check3_Click();
    });
    connect(controls_.option1, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option1_Click();
    });
    connect(controls_.option2, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option2_Click();
    });
    connect(controls_.text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });

    lists::DocumentListHandlers* handlers = listHandlers_.get();
    connect(controls_.pushButton1, &QPushButton::clicked, handlers, [handlers] { handlers->PushButton1_Click(); });
    connect(controls_.pushButton2, &QPushButton::clicked, this, [this] { PushButton2_Click(); });
    connect(controls_.pushButton3, &QPushButton::clicked, handlers, [handlers] { handlers->PushButton3_Click(); });
    connect(controls_.pushButton4, &QPushButton::clicked, handlers, [handlers] { handlers->PushButton4_Click(); });
    connect(controls_.pushButton5, &QPushButton::clicked, handlers, [handlers] { handlers->PushButton5_Click(); });
    connect(controls_.pushButton6, &QPushButton::clicked, handlers, [handlers] { handlers->PushButton6_Click(); });
    connect(controls_.pushButton7, &QPushButton::clicked, handlers, [handlers] { handlers->PushButton7_Click(); });
    connect(controls_.pushButton8, &QPushButton::clicked, handlers, [handlers] { handlers->PushButton8_Click(); });
}

void Form1::Form_Load()
{
    ProcedureGuard guard(interaction(),
                         procedureLocation(QStringLiteral("Pelagrin"), QStringLiteral("Form1"), QStringLiteral("Form_Load")));
    const QDir folder(programFolder());

    guard.step(100, [&] { LoadWindowSkin(*this, programFolder()); });

    const QString cursorFile = folder.filePath(QString::fromLatin1(HandCursorFileName));
    if (guard.condition(104, [&] { return FileExists(cursorFile); })) {
        guard.step(106, [&] {
            customPointerImage_ = loadCursorFile(cursorFile);
            applyPointerMode(pointer_.mode());
        });
    }

    const auto snapshotIsEmpty = [&] { return settings().read(QStringLiteral("Snapshot"), QString()).isEmpty(); };
    const auto saveSampleList = [&] {
        if (services_.saveSampleList)
            services_.saveSampleList(settings(), programFolder(), interaction());
    };
    guard.step(108, [&] { openHomePageAtRandom(); });
    if (guard.condition(108, snapshotIsEmpty))
        guard.step(108, saveSampleList);
    if (guard.condition(124, snapshotIsEmpty))
        guard.step(124, saveSampleList);

    guard.step(126, [&] { setWindowTitle(QString::fromLatin1(ProductName)); });
    guard.step(126, [&] { setWindowIcon(QIcon(QStringLiteral(":/tessolvane/tessolvane.png"))); });
    guard.step(126, [&] { setApplicationTitle(applicationTitleFor(QString::fromLatin1(ProductName))); });

    guard.step(128, [&] { controls_.listView1->setHeaderLabels({DocumentListHeader}); });
    guard.step(130, [&] { fillWidthWithTheColumn(*controls_.listView1); });
    guard.step(132, [&] { controls_.listView2->setHeaderLabels({MasterListHeader}); });
    guard.step(134, [&] { fillWidthWithTheColumn(*controls_.listView2); });

    guard.step(136, [&] {
        setCheckValue(*controls_.check3, toInteger16(settings().read(QStringLiteral("Check3"), QStringLiteral("0"))));
    });
    guard.step(138, [&] {
        setOptionValue(*controls_.option1, toBoolean(settings().read(QStringLiteral("Option1"), QStringLiteral("1"))));
    });
    guard.step(140, [&] {
        setOptionValue(*controls_.option2, toBoolean(settings().read(QStringLiteral("Option2"), QStringLiteral("0"))));
    });
    guard.step(142, [&] { controls_.text1->setText(settings().read(QStringLiteral("Text1"), QString())); });

    guard.step(144, [&] {
        if (services_.ensureWordInstalled)
            services_.ensureWordInstalled(*this);
    });
}

void Form1::openHomePageAtRandom()
{
    if (services_.drawOneToHundred && services_.drawOneToHundred() == HomePageDraw)
        interaction().openInShell(services_.homePageAddress); // whether it opened is not examined
}

void Form1::Check3_Click()
{
    storeSetting(QStringLiteral("Check3"), QString::number(checkValue(*controls_.check3)));
}

void Form1::Option1_Click()
{
    storeOrientation();
}

void Form1::Option2_Click()
{
    storeOrientation();
}

void Form1::storeOrientation()
{
    // Both keys on every click, Option1 first, so the store always shows one selected button.
    storeSetting(QStringLiteral("Option1"), truthText(controls_.option1->isChecked()));
    storeSetting(QStringLiteral("Option2"), truthText(controls_.option2->isChecked()));
}

void Form1::Text1_Change()
{
    storeSetting(QStringLiteral("Text1"), controls_.text1->text());
}

void Form1::PushButton2_Click()
{
    if (services_.pushButton2Click)
        services_.pushButton2Click(*this);
}

void Form1::storeSetting(const QString& key, const QString& value)
{
    // These handlers run straight from Qt's signals, where a failure must not escape; the
    // change stays in the window and the user learns that it was not stored.
    try {
        settings().write(key, value);
    } catch (...) {
        MessageRequest request;
        request.text = describeCurrentException();
        request.icon = MessageIcon::Exclamation;
        interaction().showMessage(request);
    }
}

void Form1::applyPointerMode(PointerMode mode)
{
    switch (mode) {
    case PointerMode::Busy:
        setCursor(Qt::WaitCursor);
        return;
    case PointerMode::Custom:
        if (customPointerImage_) {
            setCursor(*customPointerImage_);
            return;
        }
        break;
    case PointerMode::Default:
        break;
    }
    unsetCursor();
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (services_.quitProgram)
        services_.quitProgram();
}

} // namespace tessolvane
