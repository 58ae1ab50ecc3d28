#include "run/WindowHooks.h"

#include "shell/PathHelpers.h"

#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

namespace tessolvane::run {

WindowHooks::WindowHooks(const RunControls& controls)
    : controls_(controls)
{
}

int WindowHooks::documentCount() const
{
    return listCount(controls_.listView1);
}

std::string WindowHooks::documentAt(int position) const
{
    return listEntry(controls_.listView1, position).toStdString();
}

void WindowHooks::showProgress(double percent)
{
    controls_.progressBar1->setValue(std::clamp(qRound(percent), 0, 100));
}

void WindowHooks::showDocument(const std::string& path)
{
    setProgressText(controls_, QStringLiteral("Processing: ") + FileNameOfPath(QString::fromStdString(path)));
}

void WindowHooks::yield()
{
    controls_.interaction->yield();
}

void WindowHooks::busy()
{
    setBusyPointer(controls_);
}

bool WindowHooks::pageBreaks() const
{
    return check3Value(controls_) == 1;
}

word::Orientation WindowHooks::orientation() const
{
    return portraitSelected(controls_) ? word::Orientation::Portrait : word::Orientation::Landscape;
}

std::string WindowHooks::marker() const
{
    return controls_.text1->text().toStdString();
}

} // namespace tessolvane::run
