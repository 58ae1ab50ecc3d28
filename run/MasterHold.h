#pragma once
// The window's run holds its master as the command line does (insertion/MasterLock.h): a second
// run on it, from another window or a command line, is refused with one message that names the
// master and who holds it. The temporary document is registered for removal, so that closing
// the window or a signal during the run leaves it nowhere. A master that another program saved
// during the run is kept as that program saved it, and one message says so.

#include "insertion/MasterLock.h"
#include "insertion/Statements.h"

#include "cleanup/CleanupRegistry.h"

#include <QString>

#include <functional>
#include <memory>

namespace tessolvane::run {

// What the run holds from before it reads the master until it has removed its temporary document.
struct MasterHold {
    std::unique_ptr<insertion::MasterLock> lock;
    cleanup::RegisteredPath temporaryDocument;
};

// Statement `line`: takes the lock on `masterPath` and registers `temporaryPath`. When another run
// holds the master, `showMessage` tells the user so and the result is empty: the run stops.
std::unique_ptr<MasterHold> holdMaster(insertion::Statements& run, int line, const QString& masterPath,
                                       const QString& temporaryPath, const std::function<void(const QString&)>& showMessage);

QString masterInUseMessage(const QString& masterPath, const QString& holder);
QString masterChangedMessage(const QString& masterPath);

} // namespace tessolvane::run
