#pragma once
// The real main window with the run plugged in, as a user meets it: an isolated settings file and
// program folder, the desktop clipboard, dialogs and messages answered by a script.

#include "RunFixture.h"
#include "ScriptedInteraction.h"
#include "app/WindowRun.h"
#include "run/SystemClipboard.h"

#include "app/form/Form1.h"
#include "shell/SettingsStore.h"
#include "word/WordInstance.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace tessolvane::run::test {

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture()
        : settings(workspace.path(QStringLiteral("Marrowick.ini")))
    {
    }

    Form1& makeForm(word::Launcher& launcher)
    {
        FormServices services;
        services.interaction = &interaction;
        services.settings = &settings;
        services.programFolder = workspace.path(QStringLiteral("program"));
        services.drawOneToHundred = [] { return 50; };
        services.saveSampleList = [](SettingsStore& store, const QString&, Interaction&) { store.write(QStringLiteral("Snapshot"), QStringLiteral("x")); };
        services.quitProgram = [this] { ++quits; };
        installWindowRun(services, launcher, clipboard);
        form = std::make_unique<Form1>(std::move(services));
        return *form;
    }

    void clickStartInserting() { QTest::mouseClick(form->pushButton2(), Qt::LeftButton); }

    Workspace workspace;
    SettingsStore settings;
    tessolvane::test::ScriptedInteraction interaction;
    SystemClipboard clipboard;
    std::unique_ptr<Form1> form;
    int quits = 0;
};

} // namespace tessolvane::run::test
