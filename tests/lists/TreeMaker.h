#pragma once
// Builds small folder trees for the scan tests in a temporary folder. Paths are relative to the
// tree's root; names may be raw bytes (invalid in the locale's encoding) where a test needs it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tessolvane::lists::testing {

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

// Runs the rest of a scope with the effective user "nobody" when the process runs as root, so
// that permission bits stop reading as they do for a user. Does nothing for other users.
class UnprivilegedScope {
public:
    UnprivilegedScope();
    ~UnprivilegedScope();
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;
    // False when running as root and the user could not be changed.
    bool active() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = true;
};

} // namespace tessolvane::lists::testing
