// Makes the pictures of the run's messages that the README shows (docs/run-*.png): the real main
// window with the run plugged in, its lists filled as a user fills them, "Start Inserting"
// clicked, and each message of interest drawn over the window the moment it shows.
//
// Usage: tessolvane_message_screenshots FOLDER OUTPUT_FOLDER
// FOLDER (made when missing) receives the documents and the master; their paths show in the
// messages, so choose one that reads well. Runs on the offscreen platform.

#include "app/WindowRun.h"
#include "app/form/Form1.h"
#include "shell/ApplicationTitle.h"
#include "shell/QtInteraction.h"
#include "shell/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace tessolvane;

// A message to draw, known by the start of its text, and the button that then closes it.
struct Shot {
    QString textStart;
    QString picture; // file name in the output folder; "" to close the message without a picture
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

struct Scenario {
    QString name;
    QStringList documents; // fixture names, copied into the folder; "missing.docx" is not copied
    bool master = true;
    std::vector<Shot> shots;
};

QString fixture(const QString& name)
{
    return QDir(QStringLiteral(RUN_FIXTURE_DOCUMENTS)).filePath(name);
}

// The window with the message box over its middle, under a title strip with the box's caption.
QImage composite(QWidget& window, QMessageBox& box)
{
    const QPixmap back = window.grab();
    const QPixmap front = box.grab();
    constexpr int titleHeight = 24;
    QImage image(back.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, back);
    painter.fillRect(image.rect(), QColor(0, 0, 0, 60));
    const QRect frame((back.width() - front.width()) / 2, (back.height() - front.height() - titleHeight) / 2,
                      front.width(), front.height() + titleHeight);
    painter.fillRect(frame.adjusted(3, 3, 3, 3), QColor(0, 0, 0, 70));
    painter.fillRect(QRect(frame.topLeft(), QSize(frame.width(), titleHeight)), QColor(0x3c, 0x3c, 0x3c));
    painter.setPen(Qt::white);
    painter.drawText(QRect(frame.topLeft(), QSize(frame.width(), titleHeight)), Qt::AlignCenter, box.windowTitle());
    painter.drawPixmap(frame.left(), frame.top() + titleHeight, front);
    painter.setPen(QColor(0x3c, 0x3c, 0x3c));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    return image;
}

// Runs one scenario; returns the pictures it could not make.
QStringList run(const Scenario& scenario, const QString& folder, const QString& output)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QStringList documents;
    for (const QString& name : scenario.documents) {
        const QString path = QDir(folder).filePath(name);
        if (name != QStringLiteral("missing.docx"))
            QFile::copy(fixture(name), path);
        documents.append(path);
    }

    QTemporaryDir config;
    SettingsStore settings(QDir(config.path()).filePath(QStringLiteral("settings.ini")));
    QtInteraction interaction;
    FormServices services;
    services.interaction = &interaction;
    services.settings = &settings;
    services.drawOneToHundred = [] { return 50; };
    services.saveSampleList = [](SettingsStore&, const QString&, Interaction&) {};
    installWindowRun(services);
    Form1 form(std::move(services));
    interaction.setOwner(&form);
    form.Form_Load();
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);

    for (const QString& document : documents)
        form.listView1()->addTopLevelItem(new QTreeWidgetItem(QStringList{document}));
    if (scenario.master) {
        const QString master = QDir(folder).filePath(QStringLiteral("Newsletter.docx"));
        QFile::copy(fixture(QStringLiteral("master.docx")), master);
        form.listView2()->addTopLevelItem(new QTreeWidgetItem(QStringList{master}));
    }
    form.text1()->setText(QStringLiteral("[[INSERT]]"));

    QStringList missing;
    for (const Shot& shot : scenario.shots)
        missing.append(shot.picture);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QMessageBox::StandardButton answer = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok;
        for (const Shot& shot : scenario.shots) {
            if (!box->text().startsWith(shot.textStart))
                continue;
            answer = shot.answer;
            if (!shot.picture.isEmpty() && composite(form, *box).save(QDir(output).filePath(shot.picture)))
                missing.removeAll(shot.picture);
        }
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    });
    watch.start(50);
    QTest::mouseClick(form.pushButton2(), Qt::LeftButton);
    watch.stop();
    QDir(folder).removeRecursively();
    missing.removeAll(QString());
    return missing;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: tessolvane_message_screenshots FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(output);

    const std::vector<Scenario> scenarios{
        {QStringLiteral("no master"),
         {QStringLiteral("doc1.docx"), QStringLiteral("doc2.docx")},
         false,
         {{QStringLiteral("No master file is selected."), QStringLiteral("run-no-master.png")}}},
        {QStringLiteral("unreadable documents, answered No"),
         {QStringLiteral("doc1.docx"), QStringLiteral("not_a_document.docx"), QStringLiteral("doc2.docx"), QStringLiteral("missing.docx")},
         true,
         {{QStringLiteral("These files cannot be read"), QStringLiteral("run-unreadable-question.png"), QMessageBox::No}}},
        {QStringLiteral("unreadable documents, answered Yes"),
         {QStringLiteral("doc1.docx"), QStringLiteral("not_a_document.docx"), QStringLiteral("doc2.docx"), QStringLiteral("missing.docx")},
         true,
         {{QStringLiteral("These files cannot be read"), QString(), QMessageBox::Yes},
          {QStringLiteral("These files could not be inserted"), QStringLiteral("run-not-inserted.png")}}},
        {QStringLiteral("warnings"),
         {QStringLiteral("doc1.docx"), QStringLiteral("larger_font_a.docx"), QStringLiteral("dangling_comment.docx"),
          QStringLiteral("larger_font_b.docx")},
         true,
         {{QStringLiteral("Some content could not be inserted"), QStringLiteral("run-warnings.png")}}},
    };
    int failures = 0;
    for (const Scenario& scenario : scenarios) {
        const QStringList missing = run(scenario, folder, output);
        for (const QString& picture : missing) {
            std::fprintf(stderr, "%s: no picture %s\n", qPrintable(scenario.name), qPrintable(picture));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
