#pragma once
// The main window's pointer mode. Long operations set Busy and set Default back at their end;
// the window counts as busy exactly while the mode is Busy.

#include <functional>
#include <utility>

namespace tessolvane {

enum class PointerMode { Default = 0, Busy = 11, Custom = 99 };

class WindowPointer {
public:
    using Apply = std::function<void(PointerMode)>;

    explicit WindowPointer(Apply apply = {}) : apply_(std::move(apply)) {}

    PointerMode mode() const { return mode_; }
    bool isBusy() const { return mode_ == PointerMode::Busy; }

    void setMode(PointerMode mode)
    {
        mode_ = mode;
        if (apply_)
            apply_(mode);
    }

    // The hover rule: take the given mode unless the window is busy.
    void hover(PointerMode mode)
    {
        if (!isBusy())
            setMode(mode);
    }

private:
    Apply apply_;
    PointerMode mode_ = PointerMode::Default;
};

} // namespace tessolvane
