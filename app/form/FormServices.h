#pragma once
// What the main window needs from the rest of the program. Tests hand in scripted services;
// the program's own are made in ProgramServices.cpp, the one place where the insertion run
// is plugged in.

#include "lists/SampleFiles.h"
#include "shell/Interaction.h"
#include "shell/SettingsStore.h"

#include <QString>
#include <functional>

namespace tessolvane {

class Form1;

// The maker's home page, opened now and then at start-up.
inline constexpr const char* HomePageAddress = "https://www.marrowick.example/";

// The number that makes start-up open the home page.
inline constexpr int HomePageDraw = 7;

// A random integer from 1 to 100, from a generator seeded from the clock at the call.
int drawOneToHundredFromClock();

struct FormServices {
    Interaction* interaction = nullptr; // required
    SettingsStore* settings = nullptr;  // required
    QString programFolder;              // holds Samples, HAND-M.CUR, drag.ico, x/o.cjs
    QString homePageAddress = QString::fromLatin1(HomePageAddress);
    std::function<int()> drawOneToHundred = drawOneToHundredFromClock;
    // Makes and stores the sample list; may throw (start-up reports it).
    std::function<void(SettingsStore&, const QString& programFolder, Interaction&)> saveSampleList =
        lists::SaveSampleList;
    // Start-up's last step; may end the program through quitProgram. Empty: nothing to check.
    std::function<void(Form1&)> ensureWordInstalled;
    // "Start Inserting". Empty: the button does nothing.
    std::function<void(Form1&)> pushButton2Click;
    // Ends the program at once. Empty: nothing happens (tests).
    std::function<void()> quitProgram;
};

} // namespace tessolvane
