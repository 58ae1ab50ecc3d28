#include "run/WindowHooks.h"

#include "shell/PathHelpers.h"

#include "word/WordInstance.h"

#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>
#include <stdexcept>

namespace tessolvane::run {

WindowHooks::WindowHooks(const RunControls& controls)
    : controls_(controls)
{
}

void WindowHooks::beginRun()
{
    leftOut_.clear();
    gathering_ = false;
    current_.clear();
    shown_.clear();
    carried_.clear();
    warnings_.clear();
}

void WindowHooks::leaveOut(QSet<QString> paths)
{
    leftOut_ = std::move(paths);
}

void WindowHooks::setGathering(bool gathering)
{
    gathering_ = gathering;
    current_.clear();
}

QStringList WindowHooks::documentsMissed() const
{
    QStringList missed;
    for (const QString& path : shown_) {
        if (!carried_.contains(path))
            missed.append(path);
    }
    return missed;
}

QStringList WindowHooks::documents() const
{
    QStringList paths;
    for (int position = 1; position <= listCount(controls_.listView1); ++position) {
        QString path = listEntry(controls_.listView1, position);
        if (!leftOut_.contains(path))
            paths.append(std::move(path));
    }
    return paths;
}

int WindowHooks::documentCount() const
{
    if (leftOut_.isEmpty())
        return listCount(controls_.listView1);
    return static_cast<int>(documents().size());
}

std::string WindowHooks::documentAt(int position) const
{
    if (leftOut_.isEmpty())
        return listEntry(controls_.listView1, position).toStdString();
    const QStringList paths = documents();
    if (position < 1 || position > paths.size())
        throw std::out_of_range("Index out of bounds");
    return paths.at(position - 1).toStdString();
}

void WindowHooks::showProgress(double percent)
{
    controls_.progressBar1->setValue(std::clamp(qRound(percent), 0, 100));
}

void WindowHooks::showDocument(const std::string& path)
{
    const QString document = QString::fromStdString(path);
    if (gathering_) {
        current_ = document;
        if (!shown_.contains(document))
            shown_.append(document);
    }
    setProgressText(controls_, QStringLiteral("Processing: ") + FileNameOfPath(document));
}

void WindowHooks::yield()
{
    controls_.interaction->yield();
}

void WindowHooks::busy()
{
    setBusyPointer(controls_);
}

void WindowHooks::pasted(word::WordInstance& instance)
{
    if (gathering_ && !current_.isEmpty())
        carried_.insert(current_);
    const std::vector<word::Warning> pasteWarnings = instance.activeDocument().warnings();
    warnings_.insert(warnings_.end(), pasteWarnings.begin(), pasteWarnings.end());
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
