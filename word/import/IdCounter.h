#pragma once
// Fresh decimal identifiers of one kind (bookmarks, notes, comments, lists, drawings). A new id
// is one above the largest in use while that stays within the range every reader takes (32-bit,
// non-negative); once the largest is at the top of the range, the lowest free id in it. Ids in
// use that are no whole decimal number, or lie outside the range, cannot collide with a new one
// and take nothing from the range.

#include <set>

namespace word {

class IdCounter {
public:
    static constexpr long long kLargest = 2147483647;

    explicit IdCounter(long long lowest);

    // An id found in the document.
    void noteUsed(const char* text);
    // A fresh id, reserved. Throws WordError once every id of the range is taken.
    long long next();

private:
    long long lowest_;
    long long largest_; // the largest id in use within the range, lowest_ - 1 when none
    std::set<long long> used_;
};

// The whole decimal number `text` holds (surrounding white space allowed), if it has one that fits.
bool parseDecimal(const char* text, long long& value);

} // namespace word
