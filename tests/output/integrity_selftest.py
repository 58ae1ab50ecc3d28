#!/usr/bin/python3
"""Shows that package_integrity.py finds each fault it looks for: a sound master passes, and every
damaged copy of it (one fault each) is reported with the right complaint.

Usage: integrity_selftest.py INPUTS"""

import io
import os
import re
import sys
import unittest
import zipfile

import package_integrity
import output_scenarios as scenarios

INPUTS = sys.argv[1]
DOCUMENT = "word/document.xml"


def damaged(source, part, change, target):
    """A copy of the package `source` with `change` applied to the text of `part` (or the part
    removed when change is None), written to `target`."""
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(target, "w") as copy:
        for item in original.infolist():
            data = original.read(item)
            if item.filename == part:
                if change is None:
                    continue
                text = data.decode("utf-8")
                changed = change(text)
                assert changed != text, "the damage did not apply to " + part
                data = changed.encode("utf-8")
            copy.writestr(item, data)
        if part not in original.namelist() and change is not None:
            copy.writestr(part, change(""))


def first(pattern, replacement):
    return lambda text: re.sub(pattern, replacement, text, count=1)


def before_body_end(xml):
    return lambda text: text.replace("<w:sectPr", xml + "<w:sectPr", 1)


def duplicate_drawing(text):
    ident = re.search(r'<wp:docPr id="(\d+)"', text).group(1)
    return before_body_end('<w:p><w:r><w:drawing><wp:inline><wp:docPr id="%s" name="copy"/></wp:inline>'
                           '</w:drawing></w:r></w:p>' % ident)(text)


CASES = [
    ("dangling picture reference", DOCUMENT, first(r'r:embed="[^"]+"', 'r:embed="rId999"'),
     "resolves to no relationship"),
    ("missing target part", "word/media/image1.png", None, "points to missing part"),
    ("part without content type", "word/extra.bin", lambda text: "data", "no content type"),
    ("relationship id twice", "word/_rels/document.xml.rels",
     first(r'(<Relationship [^>]*Id="(rId\d+)"[^>]*/>)', r'\1\1'), "used 2 times"),
    ("bookmark name twice", DOCUMENT,
     before_body_end('<w:p><w:bookmarkStart w:id="90" w:name="TARGET"/><w:bookmarkEnd w:id="90"/></w:p>'),
     "bookmark name TARGET used 2 times"),
    ("bookmark without end", DOCUMENT, before_body_end('<w:p><w:bookmarkStart w:id="91" w:name="Lone"/></w:p>'),
     "bookmark id 91 has 1 start(s) and 0 end(s)"),
    ("note reference without note", DOCUMENT,
     before_body_end('<w:p><w:r><w:footnoteReference w:id="77"/></w:r></w:p>'), "to footnote 77 that does not exist"),
    ("comment range without comment", DOCUMENT, before_body_end('<w:p><w:commentRangeStart w:id="66"/></w:p>'),
     "to comment 66 that does not exist"),
    ("drawing id twice", DOCUMENT, lambda text: duplicate_drawing(text), "drawing id"),
    ("paragraph in a missing list", DOCUMENT,
     before_body_end('<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="4242"/></w:numPr></w:pPr></w:p>'),
     "paragraph in missing list 4242"),
    ("section properties in the body's middle", DOCUMENT, lambda text: text.replace("<w:body>", "<w:body><w:sectPr/>", 1),
     "section properties inside body"),
]


class IntegritySelfTest(unittest.TestCase):
    master = scenarios.input_path(INPUTS, "master")

    def test_sound_inputs_pass(self):
        for name in scenarios.MASTERS + sorted(scenarios.FIRST_TEXT):
            with self.subTest(name):
                self.assertEqual(package_integrity.check(scenarios.input_path(INPUTS, name)), [])

    def test_each_fault_is_reported(self):
        for name, part, change, complaint in CASES:
            with self.subTest(name):
                buffer = io.BytesIO()
                damaged(self.master, part, change, buffer)
                buffer.seek(0)
                problems = package_integrity.check(buffer)
                self.assertTrue(any(complaint in problem for problem in problems),
                                "%r not among %r" % (complaint, problems))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
