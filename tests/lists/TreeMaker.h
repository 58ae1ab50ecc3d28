#pragma once
// Builds small folder trees for the scan tests in a temporary folder. Paths are relative to the
// tree's root; names may be raw bytes (invalid in the locale's encoding) where a test needs it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tessolvane::lists::test {

class TreeMaker {
public:
    TreeMaker();

    // The tree's root, without a trailing "/".
    QString root() const;
    QString path(const QString& relative) const;

    void folder(const QByteArray& relative);
    void file(const QByteArray& relative);
    void link(const QByteArray& relative, const QByteArray& target);
    void fifo(const QByteArray& relative);

private:
    QByteArray bytes(const QByteArray& relative) const;
    QTemporaryDir dir_;
};

} // namespace tessolvane::lists::test
