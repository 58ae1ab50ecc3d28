#pragma once
// The window as the run's procedures see it: the document list read from ListView1 at every use,
// the progress bar, the busy pointer, the yield to the event loop, and the insert options read
// from the check box, the option buttons and the marker box at the moment of use. The hooks also
// keep what the run's end reports: the documents that contributed nothing and the warnings of
// every paste.

#include "insertion/InsertOptions.h"
#include "insertion/RunHooks.h"
#include "run/RunControls.h"

#include "word/WordError.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace tessolvane::run {

class WindowHooks : public insertion::RunHooks, public insertion::InsertOptions {
public:
    // `controls` must outlive the hooks.
    explicit WindowHooks(const RunControls& controls);

    // Forgets what an earlier run left.
    void beginRun();
    // The run sees ListView1 without these entries (documents found unreadable before it that the
    // user chose to leave out), so that positions, progress and the last document count the rest.
    void leaveOut(QSet<QString> paths);
    // While gathering, each paste carries the document shown last into the gathering document.
    void setGathering(bool gathering);

    // The documents shown while gathering that no paste carried, each once, in list order.
    QStringList documentsMissed() const;
    // What every paste of the run could not carry over as it was.
    const std::vector<word::Warning>& warnings() const { return warnings_; }

    int documentCount() const override;
    std::string documentAt(int position) const override;
    void showProgress(double percent) override;
    void showDocument(const std::string& path) override;
    void yield() override;
    void busy() override;
    void pasted(word::WordInstance& instance) override;

    bool pageBreaks() const override;
    word::Orientation orientation() const override;
    std::string marker() const override;

private:
    // The entries of ListView1 the run sees.
    QStringList documents() const;

    const RunControls& controls_;
    QSet<QString> leftOut_;
    bool gathering_ = false;
    QString current_;       // the document shown last while gathering
    QStringList shown_;     // each document shown while gathering, once, in order
    QSet<QString> carried_; // those a paste carried
    std::vector<word::Warning> warnings_;
};

} // namespace tessolvane::run
