#include "app/WindowRun.h"

#include "run/InsertionRun.h"
#include "run/RunControls.h"
#include "run/SystemClipboard.h"
#include "run/WordAvailability.h"

#include "app/form/CaptionedProgressBar.h"
#include "app/form/Form1.h"
#include "convert/LibreOfficeConverter.h"
#include "shell/ApplicationTitle.h"
#include "word/Launchers.h"

#include <QPointer>

#include <memory>

namespace tessolvane {

namespace {

// What the services' hooks share: the launcher and clipboard they use, and the one run of the
// window, whose RunInProgress flag lives as long as the window.
struct RunState {
    word::Launcher* launcher = nullptr;
    word::Clipboard* clipboard = nullptr;
    std::unique_ptr<run::InsertionRun> run;
    std::unique_ptr<word::Clipboard> ownClipboard;
    std::unique_ptr<word::Launcher> ownLauncher;
};

// The run's view of the window's controls.
run::RunControls runControlsOf(Form1& form, word::Launcher& launcher, word::Clipboard& clipboard)
{
    run::RunControls controls;
    controls.listView1 = form.listView1();
    controls.listView2 = form.listView2();
    controls.text1 = form.text1();
    controls.check3 = form.check3();
    controls.option1 = form.option1();
    controls.progressBar1 = form.progressBar1();
    controls.pointer = &form.pointer();
    controls.interaction = &form.interaction();
    controls.launcher = &launcher;
    controls.clipboard = &clipboard;
    QPointer<CaptionedProgressBar> bar = form.progressBar1();
    controls.setProgressCaption = [bar](const QString& text) {
        if (bar)
            bar->setText(text);
    };
    return controls;
}

void installHooks(FormServices& services, const std::shared_ptr<RunState>& state)
{
    const std::function<void()> quitProgram = services.quitProgram;
    services.ensureWordInstalled = [state, quitProgram](Form1& form) {
        run::EnsureWordInstalled(*state->launcher, form.interaction(), applicationTitle(), quitProgram);
    };
    services.pushButton2Click = [state](Form1& form) {
        if (!state->run)
            state->run = std::make_unique<run::InsertionRun>(runControlsOf(form, *state->launcher, *state->clipboard));
        state->run->PushButton2_Click();
    };
}

} // namespace

void installWindowRun(FormServices& services)
{
    auto state = std::make_shared<RunState>();
    state->ownClipboard = std::make_unique<run::SystemClipboard>();
    auto launcher = std::make_unique<word::EngineLauncher>(*state->ownClipboard);
    // Documents in other formats than .docx and plain text go through LibreOffice; without it
    // installed the program still starts, and such a document fails with what to install.
    launcher->setConverter(std::make_shared<convert::LibreOfficeConverter>());
    state->ownLauncher = std::move(launcher);
    state->clipboard = state->ownClipboard.get();
    state->launcher = state->ownLauncher.get();
    installHooks(services, state);
}

void installWindowRun(FormServices& services, word::Launcher& launcher, word::Clipboard& clipboard)
{
    auto state = std::make_shared<RunState>();
    state->launcher = &launcher;
    state->clipboard = &clipboard;
    installHooks(services, state);
}

} // namespace tessolvane
