#!/usr/bin/python3
"""Reads every output of the insertion runs back with python-docx and checks what a reader sees:
the master's text before and after the marker untouched, the documents' paragraphs in list order
right after the marker, page breaks between documents only, the orientation of every section,
list ids of their own for every inserted document, every inline picture and chart in place.

Usage: check_readback.py INPUTS OUTPUTS"""

import os
import sys
import unittest

from docx import Document
from docx.oxml.ns import qn

import output_scenarios as scenarios

INPUTS, OUTPUTS = sys.argv[1], sys.argv[2]
BREAK = object()


def page_breaks(paragraph):
    return [br for br in paragraph._p.iter(qn("w:br")) if br.get(qn("w:type")) == "page"]


def new_page_sections(document):
    """The paragraphs that end a section after which the next section starts a new page."""
    body = document.element.body
    ends = [p for p in body.iterchildren(qn("w:p")) if p.find(qn("w:pPr") + "/" + qn("w:sectPr")) is not None]
    starts = [s.start_type for s in document.sections][1:]
    # The elements themselves, kept alive: lxml hands out the same proxy for a node while one lives.
    return [p for p, start in zip(ends, starts) if int(start) != 0]


def tokens(document):
    """Body paragraphs as text (page breaks removed) with a BREAK token wherever the content goes
    on to a new page: after each page break, and after a section break whose next section starts
    a new page."""
    result = []
    section_breaks = new_page_sections(document)
    for paragraph in document.paragraphs:
        text = paragraph.text.replace("\n", "")
        breaks = page_breaks(paragraph)
        if text or not breaks:
            result.append(text)
        result.extend([BREAK] * len(breaks))
        if any(paragraph._p is element for element in section_breaks):
            result.append(BREAK)
    return result


def texts(document):
    return [t for t in tokens(document) if t is not BREAK]


def governing_sections(document):
    """For each body paragraph, the w:sectPr that ends its section."""
    body = document.element.body
    sections, pending = [], []
    for paragraph in document.paragraphs:
        pending.append(paragraph)
        sect = paragraph._p.find(qn("w:pPr") + "/" + qn("w:sectPr"))
        if sect is not None:
            sections += [(p, sect) for p in pending]
            pending = []
    final = body.find(qn("w:sectPr"))
    return sections + [(p, final) for p in pending]


def is_landscape(sect):
    size = sect.find(qn("w:pgSz"))
    width, height = int(size.get(qn("w:w"))), int(size.get(qn("w:h")))
    return width > height and size.get(qn("w:orient")) == "landscape"


def direct_num_id(paragraph):
    num = paragraph._p.find(qn("w:pPr") + "/" + qn("w:numPr") + "/" + qn("w:numId"))
    return None if num is None else num.get(qn("w:val"))


def style_num_id(document, paragraph):
    style = paragraph.style
    while style is not None:
        num = style.element.find(qn("w:pPr") + "/" + qn("w:numPr") + "/" + qn("w:numId"))
        if num is not None:
            return num.get(qn("w:val"))
        style = style.base_style
    return None


def effective_num_id(document, paragraph):
    return direct_num_id(paragraph) or style_num_id(document, paragraph)


def is_list_text(text):
    return " list " in text or "bullet" in text


class Readback(unittest.TestCase):
    masters = {name: Document(scenarios.input_path(INPUTS, name)) for name in scenarios.MASTERS}
    inputs = {name: Document(scenarios.input_path(INPUTS, name)) for name in scenarios.FIRST_TEXT}

    outputs = {}  # scenario name: its output, read once and shared by the tests (none saves it)

    def output(self, scenario):
        path = os.path.join(OUTPUTS, scenario.output)
        self.assertTrue(os.path.exists(path), "the run %s wrote no output" % scenario.name)
        if scenario.name not in self.outputs:
            self.outputs[scenario.name] = Document(path)
        return self.outputs[scenario.name]

    def expected_texts(self, scenario):
        master = texts(self.masters[scenario.master])
        marker = next(i for i, t in enumerate(master) if scenarios.MARKER in t)
        cut = master[marker].index(scenarios.MARKER) + len(scenarios.MARKER)
        inserted = [t for name in scenario.documents for t in texts(self.inputs[name])]
        return master[:marker] + [master[marker][:cut]] + inserted + [master[marker][cut:]] + master[marker + 1:]

    def test_paragraphs_in_order_around_an_untouched_master(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                self.assertEqual(texts(self.output(scenario)), self.expected_texts(scenario))

    def test_marker_runs_keep_their_formatting(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                master = self.masters[scenario.master]
                original = next(p for p in master.paragraphs if scenarios.MARKER in p.text)
                expected = [(r.text, r.bold, r.italic) for r in original.runs][:-1]
                split = next(p for p in self.output(scenario).paragraphs if scenarios.MARKER in p.text)
                self.assertEqual([(r.text, r.bold, r.italic) for r in split.runs], expected)

    def test_page_breaks_between_documents_only(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                stream = tokens(self.output(scenario))
                names = scenario.documents
                positions = []
                for name in names:
                    start = stream.index(scenarios.FIRST_TEXT[name], positions[-1] if positions else 0)
                    positions.append(stream.index(scenarios.LAST_TEXT[name], start))
                for index in range(len(names) - 1):
                    gap = stream[positions[index]:stream.index(scenarios.FIRST_TEXT[names[index + 1]], positions[index])]
                    self.assertEqual(gap.count(BREAK), 1 if scenario.page_breaks else 0,
                                     "between %s and %s" % (names[index], names[index + 1]))
                tail = stream[positions[-1]:stream.index(scenarios.MASTER_AFTER_MARKER, positions[-1])]
                # The master's text goes on to a new page after a single document's page break, and
                # after landscape pages.
                single_break = scenario.page_breaks and len(names) == 1
                self.assertEqual(tail.count(BREAK), 1 if single_break or scenario.landscape else 0,
                                 "after the last document")
                # Never two new pages in a row with nothing between them: no blank page.
                visible = [t for t in stream if t is BREAK or t.strip()]
                self.assertFalse(any(a is BREAK and b is BREAK for a, b in zip(visible, visible[1:])), stream)

    def test_sections_have_the_orientation_of_their_content(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                document = self.output(scenario)
                inserted = {t for name in scenario.documents for t in texts(self.inputs[name])}
                master = set(texts(self.masters[scenario.master])) - inserted
                for paragraph, sect in governing_sections(document):
                    text = paragraph.text.replace("\n", "")
                    if text in master or text.startswith("Text before") or text == scenarios.MASTER_AFTER_MARKER:
                        self.assertFalse(is_landscape(sect), "master paragraph %r" % text)
                    elif text in inserted and text:
                        wanted = scenario.landscape or text == "Rich landscape section"
                        self.assertEqual(is_landscape(sect), wanted, "inserted paragraph %r" % text)

    def test_every_inserted_document_has_lists_of_its_own(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                document = self.output(scenario)
                numbering = document.part.numbering_part.element
                signature = {}
                for num in numbering.findall(qn("w:num")):
                    abstract = num.find(qn("w:abstractNumId")).get(qn("w:val"))
                    definition = next(a for a in numbering.findall(qn("w:abstractNum"))
                                      if a.get(qn("w:abstractNumId")) == abstract)
                    nsid = definition.find(qn("w:nsid"))  # LibreOffice writes none
                    signature[num.get(qn("w:numId"))] = "definition " + abstract if nsid is None else nsid.get(qn("w:val"))
                owners = {}
                current = "master"
                starts = {scenarios.FIRST_TEXT[n]: "%s#%d" % (n, i) for i, n in enumerate(scenario.documents)}
                for paragraph in document.paragraphs:
                    text = paragraph.text.replace("\n", "")
                    current = starts.get(text, current)
                    if text == scenarios.MASTER_AFTER_MARKER:
                        current = "master"
                    if is_list_text(text):
                        num = effective_num_id(document, paragraph)
                        self.assertIn(num, signature, "list paragraph %r" % text)
                        owners.setdefault(signature[num], set()).add(current)
                for nsid, users in owners.items():
                    self.assertEqual(len(users), 1, "list %s shared by %s" % (nsid, sorted(users)))

    def test_inline_pictures_are_all_there(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                document = self.output(scenario)
                expected = len(self.masters[scenario.master].inline_shapes) + sum(
                    len(self.inputs[name].inline_shapes) for name in scenario.documents)
                self.assertEqual(len(document.inline_shapes), expected)
                for blip in document.element.body.iter(qn("a:blip")):
                    part = document.part.related_parts[blip.get(qn("r:embed"))]
                    self.assertTrue(part.content_type.startswith("image/"))
                    self.assertGreater(len(part.blob), 0)

    def test_charts_keep_their_own_parts(self):
        def charts(document):
            return [document.part.related_parts[c.get(qn("r:id"))]
                    for c in document.element.body.iter("{http://schemas.openxmlformats.org/drawingml/2006/chart}chart")]
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                found = charts(self.output(scenario))
                expected = len(charts(self.masters[scenario.master])) + sum(len(charts(self.inputs[n])) for n in scenario.documents)
                self.assertEqual(len(found), expected)
                self.assertEqual(len({part.partname for part in found}), expected, "each chart in a part of its own")
                for part in found:
                    self.assertTrue(part.content_type.endswith("chart+xml"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
