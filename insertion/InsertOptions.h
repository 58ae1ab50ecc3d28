#pragma once
// The insert options as the procedures read them: at the moment of each use, since the window's
// check box, option buttons and marker box may change while a run yields.

#include "word/WordInstance.h"

#include <string>

namespace tessolvane::insertion {

class InsertOptions {
public:
    virtual ~InsertOptions() = default;
    // A page break between the inserted documents.
    virtual bool pageBreaks() const = 0;
    // The page orientation of the gathered content.
    virtual word::Orientation orientation() const = 0;
    // The text right after whose first occurrence in the master the documents go.
    virtual std::string marker() const = 0;
};

// Options that stay as they are for the whole run.
class FixedOptions : public InsertOptions {
public:
    FixedOptions(bool pageBreaks, word::Orientation orientation, std::string marker)
        : pageBreaks_(pageBreaks)
        , orientation_(orientation)
        , marker_(std::move(marker))
    {
    }

    bool pageBreaks() const override { return pageBreaks_; }
    word::Orientation orientation() const override { return orientation_; }
    std::string marker() const override { return marker_; }

private:
    bool pageBreaks_;
    word::Orientation orientation_;
    std::string marker_;
};

} // namespace tessolvane::insertion
