#pragma once
// The window as the run's procedures see it: the document list read from ListView1 at every use,
// the progress bar, the busy pointer, the yield to the event loop, and the insert options read
// from the check box, the option buttons and the marker box at the moment of use.

#include "insertion/InsertOptions.h"
#include "insertion/RunHooks.h"
#include "run/RunControls.h"

namespace tessolvane::run {

class WindowHooks : public insertion::RunHooks, public insertion::InsertOptions {
public:
    // `controls` must outlive the hooks.
    explicit WindowHooks(const RunControls& controls);

    int documentCount() const override;
    std::string documentAt(int position) const override;
    void showProgress(double percent) override;
    void showDocument(const std::string& path) override;
    void yield() override;
    void busy() override;

    bool pageBreaks() const override;
    word::Orientation orientation() const override;
    std::string marker() const override;

private:
    const RunControls& controls_;
};

} // namespace tessolvane::run
