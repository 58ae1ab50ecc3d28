#pragma once
// What the run tests share: the documents made by python-docx, a private working folder,
// reading a document back through python-docx, and a set of real window controls for the run.

#include "run/RunControls.h"
#include "ScriptedInteraction.h"

#include "shell/WindowPointer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include <vector>

namespace tessolvane::run::test {

// The folder that run_make_documents.py filled.
QString fixtureFolder();

// A temporary folder holding copies of fixture documents; removed with the object.
class Workspace {
public:
    Workspace();
    // Copies fixture `name` (a path below the fixture folder) to `as` (default: its file name).
    QString copy(const QString& name, const QString& as = {});
    QString path(const QString& name) const;
    // Names of the files in the folder, hidden ones included.
    QStringList entries() const;

private:
    QTemporaryDir dir_;
};

struct DocumentReadBack {
    struct Paragraph {
        QString text;
        int pageBreaks = 0;
    };
    std::vector<Paragraph> paragraphs;
    QStringList sections; // "portrait" or "landscape", in body order
    QStringList sectionStarts; // "continuous" or "new" (a new page, column, odd or even page)

    QStringList texts() const;
    // The page breaks and the section breaks that start a new page: how many times the content
    // goes on to a new page (a page break followed by a new-page section break counts once).
    int newPages() const;
};

// Reads a document back with python-docx. Fails the current test when it cannot be read.
DocumentReadBack readDocument(const QString& path);

QByteArray fileBytes(const QString& path);

// The document's text as LibreOffice reads it (headless, a private profile), one line per
// paragraph; nothing when LibreOffice is not installed (`available` tells which). `inputFilter`
// is the filter LibreOffice reads it with; "" lets LibreOffice tell the format.
struct OfficeText {
    bool available = false;
    QStringList lines;
};
OfficeText readWithOffice(const QString& path, const QString& inputFilter = QStringLiteral("MS Word 2007 XML"));

// Converts `path` with LibreOffice as readWithOffice reads it, to `convertTo` (as LibreOffice's
// --convert-to takes it: "docx:MS Word 2007 XML") in `outputFolder`. Returns the converted file,
// or "" (and the test fails) when LibreOffice could not convert it; "" too when it is not installed.
QString convertWithOffice(const QString& path, const QString& convertTo, const QString& outputFolder,
                          const QString& inputFilter = QString());

// The line numbers of the error reports shown for `location`, in order.
std::vector<int> reportedLines(const tessolvane::test::ScriptedInteraction& interaction, const QString& location);

// The paragraphs listed document doc<n>.docx brings along.
QStringList documentTexts(int n);
// The master's paragraphs with `inserted` placed after its marker.
QStringList masterWith(const QStringList& inserted);
// The texts without the empty ones.
QStringList withoutEmpty(QStringList texts);

// The window's controls as the run sees them, on the offscreen platform.
class RunWindow {
public:
    RunWindow(word::Launcher& launcher, word::Clipboard& clipboard);

    void addDocuments(const QStringList& paths);
    void setMaster(const QString& path);
    RunControls controls();

    QWidget window;
    QTreeWidget listView1{&window};
    QTreeWidget listView2{&window};
    QLineEdit text1{&window};
    QCheckBox check3{&window};
    QRadioButton option1{&window};
    QRadioButton option2{&window};
    QProgressBar progressBar1{&window};
    // The caption the run draws on the bar; the window's bar starts with "Progress Bar".
    QString progressCaption = QStringLiteral("Progress Bar");
    WindowPointer pointer;
    tessolvane::test::ScriptedInteraction interaction;
    word::Launcher& launcher;
    word::Clipboard& clipboard;
};

inline const QString ApplicationTitle = QStringLiteral("Tessolvane");

} // namespace tessolvane::run::test
