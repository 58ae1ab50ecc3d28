#pragma once
// A run set up as the window has it: the master with its marker in a private folder, copies of
// the listed documents beside it, the engine behind a recording launcher.

#include "run/InsertionRun.h"
#include "RecordedOperations.h"
#include "RunFixture.h"

#include "word/Clipboard.h"
#include "word/Launchers.h"
#include "word/testing/RecordingLauncher.h"

#include <gtest/gtest.h>

namespace tessolvane::run::test {

inline const QString Marker = QStringLiteral("[[INSERT]]");

class RunTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        master = workspace.copy(QStringLiteral("master.docx"));
        window.setMaster(master);
        window.text1.setText(Marker);
    }

    // Copies doc1.docx ... doc<n>.docx into the workspace and lists them.
    QStringList listDocuments(int n)
    {
        QStringList paths;
        for (int i = 1; i <= n; ++i)
            paths.append(workspace.copy(QStringLiteral("doc%1.docx").arg(i)));
        window.addDocuments(paths);
        return paths;
    }

    InsertionRun makeRun() { return InsertionRun(window.controls()); }

    Workspace workspace;
    word::InMemoryClipboard clipboard;
    word::EngineLauncher engine{clipboard};
    word::RecordingLauncher recording{engine};
    RunWindow window{recording, clipboard};
    QString master;
};

} // namespace tessolvane::run::test
