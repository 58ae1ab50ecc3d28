#include "run/MasterHold.h"

#include <QDir>

namespace tessolvane::run {

std::unique_ptr<MasterHold> holdMaster(insertion::Statements& run, int line, const QString& masterPath,
                                       const QString& temporaryPath, const std::function<void(const QString&)>& showMessage)
{
    auto hold = std::make_unique<MasterHold>();
    bool inUse = false;
    // A failure to lock that is no other run's (a file system without locks) is reported and the
    // run goes on unlocked, as every guarded step does.
    run.step(line, [&] {
        try {
            hold->lock = std::make_unique<insertion::MasterLock>(masterPath.toStdString(), "tessolvane");
        } catch (const insertion::MasterInUse& busy) {
            inUse = true;
            showMessage(masterInUseMessage(masterPath, QString::fromStdString(busy.holder())));
        }
    });
    if (inUse)
        return nullptr;
    hold->temporaryDocument = cleanup::RegisteredPath(temporaryPath.toStdString());
    return hold;
}

QString masterInUseMessage(const QString& masterPath, const QString& holder)
{
    return QStringLiteral("The master file is in use by another run:\r\n%1\r\n\r\nIt is held by %2. Try again when "
                          "that run has ended; nothing was changed.")
        .arg(QDir::toNativeSeparators(masterPath), holder);
}

QString masterChangedMessage(const QString& masterPath)
{
    return QStringLiteral("Another program saved the master file while the files were being inserted:\r\n%1\r\n\r\n"
                          "Its version was kept and nothing was written. Start Inserting again to insert the files "
                          "into that version.")
        .arg(QDir::toNativeSeparators(masterPath));
}

} // namespace tessolvane::run
