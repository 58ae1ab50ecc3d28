#pragma once
// What one import shares between its steps: the two packages, the destination's identifiers and
// the warnings. Each step (parts, styles, lists, notes, bookmarks, ...) remembers what it already
// brought in during this import, so content referenced twice is brought in once.

#include "word/import/DestinationIndex.h"
#include "word/package/Package.h"
#include "word/WordError.h"

#include <map>
#include <string>
#include <vector>

namespace word {

class BookmarkRenamer;
class CommentImporter;
class CustomXmlImporter;
class FontImporter;
class NoteImporter;
class NumberingImporter;
class PartCopier;
class StyleImporter;

struct ImportSession {
    ImportSession(const Package& source, std::string sourceName, Package& destination, DestinationIndex& index,
                  std::vector<Warning>& warnings, std::string sourceMain, std::string destinationMain)
        : source(source)
        , sourceName(std::move(sourceName))
        , destination(destination)
        , index(index)
        , warnings(warnings)
        , sourceMain(std::move(sourceMain))
        , destinationMain(std::move(destinationMain))
    {
    }

    const Package& source;
    std::string sourceName; // names the source in warnings
    Package& destination;
    DestinationIndex& index;
    std::vector<Warning>& warnings;
    std::string sourceMain;
    std::string destinationMain;
    // Parts copied unchanged are left in the source's file (Package::copyPart).
    bool partsStayInFiles = false;
    // Nobody holds the source after the import: what is copied from it may be removed from it.
    bool emptySource = false;

    PartCopier* parts = nullptr;
    StyleImporter* styles = nullptr;
    NumberingImporter* numbering = nullptr;
    NoteImporter* footnotes = nullptr;
    NoteImporter* endnotes = nullptr;
    CommentImporter* comments = nullptr;
    BookmarkRenamer* bookmarks = nullptr;
    FontImporter* fonts = nullptr;
    CustomXmlImporter* customXml = nullptr;

    // w14:paraId values of the source and what they became (for the comment extension parts).
    std::map<std::string, std::string> paragraphIds;
    // VML shape and shape type ids of the source and what they became.
    std::map<std::string, std::string> shapeIds;

    void warn(std::string sentence) { warnings.push_back({sourceName, std::move(sentence)}); }
};

} // namespace word
