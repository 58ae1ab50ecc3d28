#!/usr/bin/python3
"""Checks the inner consistency of word-processing packages, the things that commonly break when
documents are merged: every relationship reference resolves in the relationships of the part that
holds it, every internal target exists, every part has a content type, relationship ids are unique
per part, bookmarks are paired and uniquely named, note and comment references resolve, drawing ids
are unique across parts, list references resolve, section properties sit where they may.

Usage: package_integrity.py FILE_OR_FOLDER...   (every .docx of a folder; prints the problems,
exit status 1 when there are any)"""

import glob
import os
import posixpath
import sys
import zipfile
from collections import Counter

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
O = "urn:schemas-microsoft-com:office:office"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
OFFICE_DOCUMENT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
NOTE_TYPES = {"footnotes": "footnote", "endnotes": "endnote"}
CONTENT_TYPES = ("header", "footer", "footnotes", "endnotes", "comments")


def w(local):
    return "{%s}%s" % (W, local)


def rels_name(part):
    folder, name = posixpath.split(part)
    return posixpath.join(folder, "_rels", name + ".rels")


def resolve(part, target):
    if target.startswith("/"):
        return target.lstrip("/")
    return posixpath.normpath(posixpath.join(posixpath.dirname(part), target))


class Package:
    def __init__(self, path):
        self.zip = zipfile.ZipFile(path)
        self.names = [n for n in self.zip.namelist() if not n.endswith("/")]
        self._xml = {}

    def xml(self, name):
        if name not in self._xml:
            self._xml[name] = etree.fromstring(self.zip.read(name))
        return self._xml[name]

    def rels(self, part):
        name = rels_name(part) if part else "_rels/.rels"
        if name not in self.names:
            return []
        return self.xml(name).findall("{%s}Relationship" % PR)


def content_types(package, problems):
    root = package.xml("[Content_Types].xml")
    defaults = {d.get("Extension").lower(): d.get("ContentType") for d in root.findall("{%s}Default" % CT)}
    overrides = {o.get("PartName").lstrip("/"): o.get("ContentType") for o in root.findall("{%s}Override" % CT)}
    types = {}
    for name in package.names:
        if name == "[Content_Types].xml":
            continue
        kind = overrides.get(name) or defaults.get(name.rsplit(".", 1)[-1].lower())
        if not kind:
            problems.append("no content type for part %s" % name)
        types[name] = kind or ""
    for name in overrides:
        if name not in package.names:
            problems.append("content type override for missing part %s" % name)
    return types


def relationships(package, types, problems):
    """Relationship ids unique and targets present; every r:* reference resolvable."""
    holders = [""] + [n for n in package.names if "_rels/" not in n and n != "[Content_Types].xml"]
    for part in holders:
        rels = package.rels(part)
        ids = Counter(rel.get("Id") for rel in rels)
        for ident, count in ids.items():
            if count > 1:
                problems.append("%s: relationship id %s used %d times" % (part or "package", ident, count))
        for rel in rels:
            if rel.get("TargetMode") == "External":
                continue
            target = resolve(part, rel.get("Target"))
            if target not in package.names:
                problems.append("%s: relationship %s points to missing part %s" % (part or "package", rel.get("Id"), target))
        if not part or not types.get(part, "").endswith("xml"):
            continue
        known = set(ids)
        for element in package.xml(part).iter():
            if not isinstance(element.tag, str):
                continue
            for attribute, value in element.attrib.items():
                if attribute.startswith("{%s}" % R) or attribute == "{%s}relid" % O:
                    if value not in known:
                        problems.append("%s: reference %s on %s resolves to no relationship"
                                        % (part, value, etree.QName(element).localname))
                elif attribute == "relId" and etree.QName(element).localname == "dataModelExt":
                    main = main_part(package)
                    if value not in {rel.get("Id") for rel in package.rels(main)}:
                        problems.append("%s: diagram drawing %s resolves to no relationship of %s" % (part, value, main))


def main_part(package):
    for rel in package.rels(""):
        if rel.get("Type") == OFFICE_DOCUMENT:
            return resolve("", rel.get("Target"))
    return "word/document.xml"


def related(package, part, kind):
    """Parts related from `part` whose relationship type ends with /kind."""
    return [resolve(part, rel.get("Target")) for rel in package.rels(part)
            if rel.get("Type").endswith("/" + kind) and rel.get("TargetMode") != "External"]


def content_parts(package, main):
    parts = [main]
    for kind in CONTENT_TYPES:
        parts += [p for p in related(package, main, kind) if p in package.names]
    return parts


def bookmarks(package, parts, problems):
    names = Counter()
    for part in parts:
        starts = Counter(e.get(w("id")) for e in package.xml(part).iter(w("bookmarkStart")))
        ends = Counter(e.get(w("id")) for e in package.xml(part).iter(w("bookmarkEnd")))
        for ident in set(starts) | set(ends):
            if starts[ident] != 1 or ends[ident] != 1:
                problems.append("%s: bookmark id %s has %d start(s) and %d end(s)" % (part, ident, starts[ident], ends[ident]))
        names.update(e.get(w("name")).upper() for e in package.xml(part).iter(w("bookmarkStart")))
    for name, count in names.items():
        if count > 1:
            problems.append("bookmark name %s used %d times" % (name, count))


def notes_and_comments(package, main, parts, problems):
    for kind, note in list(NOTE_TYPES.items()) + [("comments", "comment")]:
        holders = related(package, main, kind)
        defined = Counter()
        for holder in holders:
            defined.update(e.get(w("id")) for e in package.xml(holder).findall(w(note)))
        for ident, count in defined.items():
            if count > 1:
                problems.append("%s id %s defined %d times" % (note, ident, count))
        references = [note + "Reference"] + (["commentRangeStart", "commentRangeEnd"] if note == "comment" else [])
        for part in parts:
            for reference in references:
                for element in package.xml(part).iter(w(reference)):
                    if element.get(w("id")) not in defined:
                        problems.append("%s: %s to %s %s that does not exist" % (part, reference, note, element.get(w("id"))))


def drawing_ids(package, parts, problems):
    ids = Counter()
    for part in parts:
        ids.update(e.get("id") for e in package.xml(part).iter("{%s}docPr" % WP))
    for ident, count in ids.items():
        if count > 1:
            problems.append("drawing id %s used %d times" % (ident, count))


def lists(package, main, parts, problems):
    numbering = related(package, main, "numbering")
    nums, abstracts, signatures = set(), set(), Counter()
    if numbering:
        root = package.xml(numbering[0])
        abstracts = {a.get(w("abstractNumId")) for a in root.findall(w("abstractNum"))}
        signatures.update(n.get(w("val")) for n in root.iter(w("nsid")))
        for num in root.findall(w("num")):
            nums.add(num.get(w("numId")))
            target = num.find(w("abstractNumId")).get(w("val"))
            if target not in abstracts:
                problems.append("list %s uses missing definition %s" % (num.get(w("numId")), target))
    for signature, count in signatures.items():
        if count > 1:
            problems.append("list signature (nsid) %s used by %d definitions" % (signature, count))
    for part in parts:
        for element in package.xml(part).iter(w("numId")):
            value = element.get(w("val"))
            if value != "0" and value not in nums:
                problems.append("%s: paragraph in missing list %s" % (part, value))


def sections(package, main, problems):
    body = package.xml(main).find(w("body"))
    for sect in body.iter(w("sectPr")):
        parent = sect.getparent()
        if parent.tag == w("pPr"):
            continue
        if parent is body and sect is body[-1]:
            continue
        problems.append("%s: section properties inside %s" % (main, etree.QName(parent).localname))


def check(path):
    problems = []
    package = Package(path)
    types = content_types(package, problems)
    relationships(package, types, problems)
    main = main_part(package)
    parts = content_parts(package, main)
    bookmarks(package, parts, problems)
    notes_and_comments(package, main, parts, problems)
    drawing_ids(package, parts, problems)
    lists(package, main, parts, problems)
    sections(package, main, problems)
    return problems


if __name__ == "__main__":
    failed = False
    paths = []
    for argument in sys.argv[1:]:
        paths += sorted(glob.glob(os.path.join(argument, "*.docx"))) if os.path.isdir(argument) else [argument]
    if not paths:
        sys.exit("no documents to check")
    for path in paths:
        print("checking", path)
        for problem in check(path):
            failed = True
            print("%s: %s" % (path, problem))
    sys.exit(1 if failed else 0)
