#pragma once
// A main window on an isolated settings file and program folder, with scripted dialogs and a
// scripted sample-list maker; Form_Load is left to the test.

#include "ScriptedInteraction.h"
#include "app/form/Form1.h"
#include "shell/SettingsStore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace tessolvane::test {

class FormFixture : public ::testing::Test {
protected:
    FormFixture()
        : settings(folder.filePath("Marrowick.ini"))
    {
        programFolder = folder.filePath("program");
        QDir().mkpath(programFolder);
    }

    // Stores a value before the window is made, as an earlier run would have.
    void stored(const QString& key, const QString& value) { SettingsStore(settings.fileName()).write(key, value); }

    Form1& form()
    {
        if (!form_) {
            FormServices services;
            services.interaction = &interaction;
            services.settings = &settings;
            services.programFolder = programFolder;
            services.drawOneToHundred = [this] { return draw; };
            services.saveSampleList = [this](SettingsStore& store, const QString&, Interaction&) {
                ++sampleListsMade;
                if (makeSampleList)
                    makeSampleList(store);
            };
            services.ensureWordInstalled = [this](Form1&) {
                wordCheckedAfter = writes;
                if (failWordCheck)
                    throw std::runtime_error("no engine");
            };
            services.quitProgram = [this] { ++quits; };
            services.pushButton2Click = [this](Form1&) { ++startInsertingClicks; };
            form_ = std::make_unique<Form1>(std::move(services));
            settings.setWriteObserver([this](const QString& key, const QString& value) { writes.append(key + "=" + value); });
        }
        return *form_;
    }

    // The window loaded as after an earlier run (its sample list stored), with start-up's
    // writes forgotten.
    Form1& loadedAfterAnEarlierRun()
    {
        stored("Snapshot", "kept");
        form().Form_Load();
        writes.clear();
        return form();
    }

    // The "at line" numbers of the error reports shown so far.
    QList<int> reportedLines() const { return interaction.reportedLines(); }

    QTemporaryDir folder;
    QString programFolder;
    SettingsStore settings;
    ScriptedInteraction interaction;
    int draw = 50;
    std::function<void(SettingsStore&)> makeSampleList = [](SettingsStore& store) { store.write("Snapshot", "scrambled"); };
    int sampleListsMade = 0;
    QStringList writes;
    QStringList wordCheckedAfter{"not checked"};
    bool failWordCheck = false;
    int quits = 0;
    int startInsertingClicks = 0;

private:
    std::unique_ptr<Form1> form_;
};

} // namespace tessolvane::test
