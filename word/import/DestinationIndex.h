#pragma once
// The identifiers already in use in a destination package, gathered in one scan of every part
// that holds document content (main part, headers, footers, notes, comments), and kept up to date
// as imports hand out new ones. Every "fresh" identifier of an import comes from here.

#include "word/import/IdCounter.h"
#include "word/package/Package.h"

#include <random>
#include <map>
#include <set>
#include <string>

namespace word {

class DestinationIndex {
public:
    explicit DestinationIndex(Package& destination);

    // wp:docPr and *:cNvPr ids, unique across all content parts.
    long long nextDrawingId() { return drawingIds_.next(); }
    long long nextBookmarkId() { return bookmarkIds_.next(); }
    // `wanted` if no bookmark of that name exists (names compare without regard to case), else
    // "wanted_1", "wanted_2", ... within the 40 characters a bookmark name may have. Reserves it.
    std::string claimBookmarkName(const std::string& wanted);

    long long nextFootnoteId() { return footnoteIds_.next(); }
    long long nextEndnoteId() { return endnoteIds_.next(); }
    long long nextCommentId() { return commentIds_.next(); }

    // w14:paraId values: `wanted` when free, else a fresh one. Reserves it.
    std::string claimParagraphId(const std::string& wanted);
    // A fresh w16cid:durableId, reserved.
    std::string freshDurableId();
    // VML shape ids (v:shapetype/@id, v:shape/@id and other VML elements' ids, o:spid), unique
    // across all content parts: `wanted` when free, else a variant of it. A numbered id
    // ("_x0000_s1026") counts on; another gets a suffix ("_x0000_t202_1"). Reserves it.
    std::string claimShapeId(const std::string& wanted, bool numbered);
    // A fresh w:nsid for a list definition, reserved.
    std::string freshListSignature();

private:
    void scanContent(pugi::xml_node root);
    void scanNotes(pugi::xml_node root, IdCounter& ids);
    std::string freshHex(std::set<std::string>& used);

    IdCounter drawingIds_{1};
    IdCounter bookmarkIds_{0};
    IdCounter footnoteIds_{1}; // -1 and 0 are the separators
    IdCounter endnoteIds_{1};
    IdCounter commentIds_{0};
    std::set<std::string> bookmarkNames_; // upper case
    std::map<std::string, int> nextSuffix_; // upper-case name -> first suffix worth trying
    std::set<std::string> paragraphIds_;  // upper case hex
    std::set<std::string> durableIds_;
    std::set<std::string> listSignatures_;
    std::set<std::string> shapeIds_;
    std::mt19937 random_{20250611u};
};

} // namespace word
