// The window program: creates the main window, runs its start-up sequence and shows it.
#include "app/ProgramServices.h"
#include "app/form/Form1.h"
#include "shell/QtInteraction.h"
#include "shell/SettingsStore.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessolvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessolvane"));

    tessolvane::QtInteraction interaction;
    tessolvane::SettingsStore settings;
    tessolvane::Form1 form(tessolvane::makeProgramServices(interaction, settings));
    interaction.setOwner(&form);

    form.Form_Load();
    form.show();
    return application.exec();
}
