#include "run/TemporaryDocument.h"

#include <QFileInfo>

#include <stdexcept>

namespace tessolvane::run {

namespace {

bool nameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink(); // a dangling link counts as taken too
}

} // namespace

QString freeTemporaryDocumentPath(const QString& folder)
{
    const QString first = folder + QStringLiteral("temp.doc");
    if (!nameTaken(first))
        return first;
    constexpr int lastCandidate = 9999;
    for (int n = 2; n <= lastCandidate; ++n) {
        const QString candidate = folder + QStringLiteral("temp-%1.doc").arg(n);
        if (!nameTaken(candidate))
            return candidate;
    }
    throw std::runtime_error("No free name for the temporary document in " + folder.toStdString());
}

} // namespace tessolvane::run
