/*
 * Implements Package's part access on top of its Impl. A part's bytes come from its dirty
 * relationships, its parsed tree or its raw stored bytes, in that order. Each accessor that hands
 * out something writable marks the part or the package modified. Relationships and content types
 * live in Impl and are flagged dirty when asked for mutably, so that bytes() and sharedBytes()
 * return their current serialisation. A part can also be copied from another package, either as
 * shared bytes or as a reference to its entry in the source file.
 */
#include "word/package/PackageImpl.h"
#include "word/package/ReleaseThread.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace word {

Package::Package() : impl_(std::make_unique<Impl>()) {}
Package::~Package()
{
    // While the release thread still runs, impl_ is moved into a shared_ptr handed to that thread,
    // which leaves impl_ null so that nothing is freed here. Otherwise the unique_ptr frees the
    // parts on this thread.
    if (std::shared_ptr<ReleaseThread> thread = releaseThread_.lock())
        thread->release(std::shared_ptr<const Impl>(std::move(impl_)));
}

bool Package::hasPart(const std::string& partName) const
{
    return impl_->find(partName) != nullptr;
}

std::vector<std::string> Package::partNames() const
{
    std::vector<std::string> names;
    names.reserve(impl_->order.size());
    // Follows impl_->order and returns each part's own name, not the key it is stored under.
    for (const std::string& k : impl_->order)
        names.push_back(impl_->parts.at(k).name);
    return names;
}

std::string Package::bytes(const std::string& partName) const
{
    const std::string k = partname::key(partName);
    auto rels = impl_->relationships.find(k);
    // Dirty relationships are checked before the part is required. A relationships part edited
    // through relationships() therefore returns its current serialisation, even when no such part
    // was stored yet. After that, a parsed tree wins over the raw bytes.
    if (rels != impl_->relationships.end() && rels->second.dirty)
        return rels->second.relationships.serialise();
    const Impl::Part& part = impl_->require(partName);
    if (part.tree)
        return serialise(*part.tree);
    return impl_->rawBytes(part);
}

pugi::xml_document& Package::xml(const std::string& partName)
{
    Impl::Part* part = impl_->find(partName);
    // A missing part is reported with the package's display name. Getting the tree marks both the
    // part and the package changed, even if the caller never edits it.
    if (!part)
        throw WordError(WordError::Stage::Open, displayName_, "the part " + partName + " is missing from the package");
    pugi::xml_document& doc = impl_->tree(*part);
    part->changed = true;
    impl_->modified = true;
    return doc;
}

const pugi::xml_document& Package::readXml(const std::string& partName) const
{
    return impl_->tree(impl_->require(partName));
}

void Package::setBytes(const std::string& partName, std::string bytes, const std::string& contentType)
{
    // Wraps the bytes once, so that only the shared overload stores a part.
    setBytes(partName, std::make_shared<const std::string>(std::move(bytes)), contentType);
}

void Package::setBytes(const std::string& partName, std::shared_ptr<const std::string> bytes, const std::string& contentType)
{
    Impl::Part& part = impl_->addPart(partName);
    part.bytes = std::move(bytes);
    impl_->setContentType(partName, contentType);
}

std::shared_ptr<const std::string> Package::sharedBytes(const std::string& partName) const
{
    const std::string k = partname::key(partName);
    auto rels = impl_->relationships.find(k);
    const Impl::Part& part = impl_->require(partName);
    // A dirty relationships part or a parsed tree has no stored bytes to share, so a fresh
    // serialisation is wrapped. Only then are Impl's raw bytes shared.
    if ((rels != impl_->relationships.end() && rels->second.dirty) || part.tree)
        return std::make_shared<const std::string>(bytes(partName));
    return impl_->sharedRawBytes(part);
}

std::optional<Package::StoredForm> Package::storedForm(const std::string& partName) const
{
    // untouchedEntry gives the part's archive entry only while the part is untouched; anything
    // else has no stored form.
    const ZipEntry* entry = impl_->untouchedEntry(partName);
    if (!entry)
        return std::nullopt;
    StoredForm form;
    form.method = entry->method;
    form.crc = entry->crc;
    form.size = entry->declaredSize;
    form.compressed.reserve(static_cast<std::size_t>(entry->compressedSize));
    // The compressed bytes arrive in chunks and are appended; the reserve uses the size that the
    // directory gives.
    impl_->zip->readCompressed(*entry, [&form](const char* data, std::size_t size) { form.compressed.append(data, size); });
    return form;
}

bool Package::isStoredAs(const std::string& partName, const StoredForm& form) const
{
    const ZipEntry* entry = impl_->untouchedEntry(partName);
    // Directory fields are compared first, so most differing parts are told apart without reading
    // the archive.
    if (!entry || entry->method != form.method || entry->crc != form.crc || entry->declaredSize != form.size
        || entry->compressedSize != form.compressed.size())
        return false;
    std::size_t at = 0;
    bool same = true;
    // Each chunk is compared at its offset without making a second copy. Once a mismatch or an
    // overrun sets same to false, later chunks are still read but no longer compared. The final
    // test catches an entry that yields fewer bytes than the form holds.
    impl_->zip->readCompressed(*entry, [&](const char* data, std::size_t size) {
        same = same && at + size <= form.compressed.size() && std::memcmp(form.compressed.data() + at, data, size) == 0;
        at += size;
    });
    return same && at == form.compressed.size();
}

void Package::copyPart(const std::string& partName, const Package& source, const std::string& sourcePart,
                       const std::string& contentType, bool leaveInFile)
{
    const Impl::Part& from = source.impl_->require(sourcePart);
    auto rels = source.impl_->relationships.find(partname::key(sourcePart));
    const bool relsChanged = rels != source.impl_->relationships.end() && rels->second.dirty;
    std::shared_ptr<const EntryInFile> inFile;
    // Only a part that is unchanged in the source and whose relationships are not dirty may stay
    // in the file; otherwise the source's bytes() would differ from the entry. An existing file
    // reference, as on a part itself copied this way, is passed on. A part read from the source
    // archive needs the source's identity, and without it the copy falls back to shared bytes.
    if (leaveInFile && !from.changed && !relsChanged) {
        if (from.inFile)
            inFile = from.inFile;
        else if (from.entry && source.impl_->sourceIdentity)
            inFile = std::make_shared<const EntryInFile>(
                EntryInFile{source.impl_->sourcePath, *source.impl_->sourceIdentity, *from.entry});
    }
    if (!inFile) {
        setBytes(partName, source.sharedBytes(sourcePart), contentType);
        return;
    }
    Impl::Part& part = impl_->addPart(partName);
    part.inFile = std::move(inFile);
    part.changed = false; // the same as where it lies
    impl_->setContentType(partName, contentType);
}

pugi::xml_document& Package::addXmlPart(const std::string& partName, const std::string& contentType)
{
    Impl::Part& part = impl_->addPart(partName);
    // The new tree is empty for the caller to fill, and bytes() serialises it from then on.
    part.tree = std::make_unique<pugi::xml_document>();
    impl_->setContentType(partName, contentType);
    return *part.tree;
}

Relationships& Package::relationships(const std::string& sourcePartName)
{
    // Loading creates an empty set when the part has none yet. Asking for it mutably marks it
    // dirty, so bytes() returns its serialisation from then on.
    Impl::LoadedRelationships& loaded = impl_->loadRelationships(sourcePartName);
    loaded.dirty = true;
    // When no content type covers the relationships part yet, the standard Default for the "rels"
    // extension is added.
    if (impl_->contentTypes.of(loaded.partName).empty()) {
        impl_->contentTypes.ensureDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
        impl_->contentTypesDirty = true;
    }
    impl_->modified = true;
    return loaded.relationships;
}

const Relationships& Package::readRelationships(const std::string& sourcePartName) const
{
    return impl_->loadRelationships(sourcePartName).relationships;
}

bool Package::hasRelationships(const std::string& sourcePartName) const
{
    // Goes through loadRelationships, which may create an empty set, but nothing is marked dirty.
    return !impl_->loadRelationships(sourcePartName).relationships.empty();
}

ContentTypes& Package::contentTypes()
{
    impl_->contentTypesDirty = true;
    impl_->modified = true;
    return impl_->contentTypes;
}

const ContentTypes& Package::contentTypes() const
{
    return impl_->contentTypes;
}

bool Package::modified() const
{
    return impl_->modified;
}

std::shared_ptr<const std::string> Package::sourceBytes() const
{
    // Null once anything was modified, so stale source bytes are never handed out.
    return impl_->modified ? nullptr : impl_->source;
}

std::string Package::mainDocumentPart() const
{
    return impl_->mainPart;
}

std::string Package::relatedPart(const std::string& sourcePartName, const std::string& relationshipType) const
{
    const Relationships& rels = impl_->loadRelationships(sourcePartName).relationships;
    // The first internal relationship of this type whose resolved target exists wins. External
    // relationships and dangling targets are skipped, and resolveTarget throws for a target above
    // the root.
    for (const Relationship* r : rels.ofType(relationshipType)) {
        if (r->external)
            continue;
        const std::string target = resolveTarget(sourcePartName, r->target);
        if (const Impl::Part* part = impl_->find(target))
            return part->name;
    }
    return "";
}

std::string Package::uniquePartName(const std::string& wanted) const
{
    // For "/word/media/image1.png", the trailing digit "1" is cut off, giving the stem
    // "/word/media/image" and the extension ".png". The counter then starts at 1 + 1 = 2, so
    // "image2.png" is tried first. A name without digits, such as "logo.png", starts at
    // "logo1.png".
    if (!hasPart(wanted))
        return wanted;
    const auto slash = wanted.rfind('/');
    auto dot = wanted.rfind('.');
    // A dot in a folder name, as in "/a.b/c", is not an extension: the dot position moves to the
    // end and the extension is empty.
    if (dot == std::string::npos || dot < slash)
        dot = wanted.size();
    std::size_t digits = dot;
    while (digits > slash + 1 && wanted[digits - 1] >= '0' && wanted[digits - 1] <= '9')
        --digits;
    const std::string stem = wanted.substr(0, digits);
    const std::string extension = wanted.substr(dot);
    // The counter is kept in Impl for each stem and extension, keyed through partname::key. Later
    // calls continue where the last one stopped instead of rescanning from 1.
    unsigned long& next = impl_->nextNameNumber[partname::key(stem + "#" + extension)];
    if (next == 0) {
        // A number too large to count on (the name comes from a document) starts again at 1.
        unsigned long number = 0;
        const bool parsed = std::from_chars(wanted.data() + digits, wanted.data() + dot, number).ec == std::errc();
        // The ULONG_MAX test keeps number + 1 from wrapping to 0.
        next = digits < dot && parsed && number < ULONG_MAX ? number + 1 : 1;
    }
    for (;; ++next) {
        const std::string candidate = stem + std::to_string(next) + extension;
        if (!hasPart(candidate)) {
            // The counter moves past the name returned, so the next call starts after it.
            ++next;
            return candidate;
        }
    }
}

// These three forward to the partname helpers and need no package.
std::string Package::resolveTarget(const std::string& sourcePartName, const std::string& target)
{
    return partname::resolve(sourcePartName, target);
}

std::string Package::relativeTarget(const std::string& sourcePartName, const std::string& partName)
{
    return partname::relative(sourcePartName, partName);
}

std::string Package::relationshipsPartName(const std::string& sourcePartName)
{
    return partname::relationshipsPart(sourcePartName);
}

} // namespace word

