#include "TreeMaker.h"

#include <QFile>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tessolvane::lists::test {

namespace {

void check(int result, const QByteArray& what)
{
    if (result != 0)
        throw std::runtime_error("cannot make " + what.toStdString());
}

} // namespace

TreeMaker::TreeMaker()
{
    // Readable by everyone, so that a test may scan it as another user.
    check(chmod(QFile::encodeName(dir_.path()).constData(), 0755), "the tree's root");
}

QString TreeMaker::root() const
{
    return dir_.path();
}

QString TreeMaker::path(const QString& relative) const
{
    return dir_.path() + u'/' + relative;
}

QByteArray TreeMaker::bytes(const QByteArray& relative) const
{
    return QFile::encodeName(dir_.path()) + '/' + relative;
}

void TreeMaker::folder(const QByteArray& relative)
{
    check(mkdir(bytes(relative).constData(), 0755), relative);
}

void TreeMaker::file(const QByteArray& relative)
{
    const int fd = open(bytes(relative).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd < 0 ? -1 : 0, relative);
    close(fd);
}

void TreeMaker::link(const QByteArray& relative, const QByteArray& target)
{
    check(symlink(target.constData(), bytes(relative).constData()), relative);
}

void TreeMaker::fifo(const QByteArray& relative)
{
    check(mkfifo(bytes(relative).constData(), 0644), relative);
}

} // namespace tessolvane::lists::test
