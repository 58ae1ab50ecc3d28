#!/usr/bin/python3
"""Sections, page setup, headers and footers of inserted documents, as a real word processor
lays them out. Every case is inserted twice, by the command line and by the window's
step-by-step run (the gather driver); LibreOffice lays out all outputs in one call, and each
page is checked: size (landscape or portrait), the header and footer texts on it (HDR-... and
FTR-...), and which body texts it holds. Both runs must give the same package, the validator
must find no error that the inputs did not have, and python-docx must read every output.

Usage: sections_suite.py CLI DRIVER VALIDATOR INPUTS WORK [--show]
With --show, prints what every output's pages are instead of checking them."""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import unittest
import zipfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field

MARKER = "<<INSERT>>"


@dataclass
class Page:
    """What one laid-out page must show: "P" or "L", the header and footer texts on it, and body
    texts that must be on it."""
    orientation: str
    marks: list
    texts: list


@dataclass
class Case:
    name: str
    master: str
    documents: list
    page_breaks: bool
    landscape: bool
    pages: list
    # Texts that must be found nowhere (an empty list item shows its bullet, "*").
    absent: list = field(default_factory=list)
    warning: str = ""  # what the command line must say about the case, if anything


MASTER_BEFORE = ["Master first page text.", "Master before <<INSERT>>"]
MASTER_AFTER = ["master after.", "Master closing paragraph."]

CASES = [
    # Word's documents end with _GoBack after their last run: each must end after its last
    # paragraph, not after its last run, and take the chosen orientation on pages of its own.
    Case("goback_landscape_with_breaks", "master_plain", ["word_goback_one", "word_goback_two", "word_goback_three"],
         True, True,
         [Page("P", [], MASTER_BEFORE),
          Page("L", [], ["GoBack-one first paragraph.", "* GoBack-one last item."]),
          Page("L", [], ["GoBack-two first paragraph.", "* GoBack-two last item."]),
          Page("L", [], ["GoBack-three first paragraph.", "* GoBack-three last item."]),
          Page("P", [], MASTER_AFTER)]),
    # A continuous section break at the very end of a master with the same page: no new page.
    Case("continuous_at_the_end", "master_marker_at_end", ["word_continuous"], False, False,
         [Page("P", [], ["Master first page text.", "Master before <<INSERT>>", "Continuous first paragraph.",
                         "Continuous end of section one.", "Continuous second section."])]),
    # The last section starts on an odd page: page 2 is left empty for it.
    Case("odd_page_last_section", "master_plain", ["word_odd_page_last"], False, False,
         [Page("P", [], MASTER_BEFORE + ["Odd first section."]),
          Page("P", [], []),
          Page("P", [], ["Odd last section."] + MASTER_AFTER)]),
    # A header only in the document's second section: the master's pages after it show none.
    Case("header_in_second_section", "master_plain", ["word_header_in_second"], True, False,
         [Page("P", [], MASTER_BEFORE + ["Second-header first section."]),
          Page("P", ["HDR-SECOND-S2"], ["Second-header second section."]),
          Page("P", [], MASTER_AFTER)]),
    # No section can start in a table cell: the content takes the master's page, no header
    # part is copied, and the user is told.
    Case("marker_in_a_table_cell", "master_marker_in_cell", ["word_landscape_headers"], False, True,
         [Page("P", [], ["Master first page text.", "Cell before", "Landscape-doc portrait section.",
                         "Landscape-doc landscape section.", "cell after.", "Master closing paragraph."])],
         warning="word_landscape_headers.docx"),
    # A document with an empty body adds nothing: no paragraph, no page.
    Case("empty_body_adds_nothing", "master_plain", ["word_goback_one", "generator_empty_body", "word_goback_two"],
         True, False,
         [Page("P", [], MASTER_BEFORE + ["GoBack-one first paragraph.", "* GoBack-one last item."]),
          Page("P", [], ["GoBack-two first paragraph.", "* GoBack-two last item."] + MASTER_AFTER)]),
    # Nothing but an empty document, with page breaks: no paragraph, no section, no page.
    Case("only_an_empty_document", "master_plain", ["generator_empty_body"], True, False,
         [Page("P", [], MASTER_BEFORE + MASTER_AFTER)]),
    # VML text boxes twice, and another with the same ids: the validator finds no duplicate id.
    Case("vml_text_boxes_repeated", "master_plain", ["word_vml_box_one", "word_vml_box_two", "word_vml_box_one"],
         False, False,
         [Page("P", [], MASTER_BEFORE + ["Vml-one text box.", "Vml-two text box.", "Vml-one text box."]
               + MASTER_AFTER)]),
    # Headings numbered through a list style into a master whose headings are numbered too.
    Case("heading_list_into_numbered_master", "master_heading_list", ["word_heading_list"], False, False,
         [Page("P", [], ["Master numbered heading", "Outline numbered heading", "Outline text."])]),
    # A master with a different first page and a footer, a LibreOffice document with its own
    # first page, a Word document with a header in its second section, all in landscape.
    Case("headers_everywhere_landscape", "master_headers_first_page",
         ["libreoffice_first_page", "word_header_in_second"], True, True,
         # A different first page without a first-page footer shows no footer there.
         [Page("P", ["HDR-MASTER-FIRST"], MASTER_BEFORE),
          Page("P", ["HDR-LO-S1-FIRST"], ["LibreOffice first section."]),
          Page("L", ["HDR-LO-S2", "FTR-LO-S2"], ["LibreOffice second section."]),
          Page("P", [], ["Second-header first section."]),
          Page("L", ["HDR-SECOND-S2"], ["Second-header second section."]),
          Page("P", ["HDR-MASTER", "FTR-MASTER"], MASTER_AFTER)]),
]
RUNNERS = ["cli", "window"]


def output_name(case, runner):
    return "%s.%s.docx" % (case.name, runner)


def run_all(cli, driver, inputs, work):
    """Inserts every case both ways; returns what the command line said on standard error, by case."""
    outputs = os.path.join(work, "outputs")
    shutil.rmtree(outputs, ignore_errors=True)
    os.makedirs(outputs)
    said = {}
    for case in CASES:
        master = os.path.join(inputs, case.master + ".docx")
        documents = [os.path.join(inputs, name + ".docx") for name in case.documents]
        options = (["-b"] if case.page_breaks else []) + (["--landscape"] if case.landscape else ["--portrait"])
        result = subprocess.run([cli] + options + ["-o", os.path.join(outputs, output_name(case, "cli")), master,
                                                   MARKER] + documents, capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            sys.exit("%s: the command line failed: %s" % (case.name, result.stderr))
        said[case.name] = result.stderr
        window = os.path.join(outputs, output_name(case, "window"))
        shutil.copy(master, window)
        command = [driver, "--master", window, "--marker", MARKER, "--temp", os.path.join(work, case.name + ".temp.doc")]
        command += (["--breaks"] if case.page_breaks else []) + (["--landscape"] if case.landscape else [])
        result = subprocess.run(command + documents, capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            sys.exit("%s: the step-by-step run failed: %s" % (case.name, result.stderr))
    return outputs, said


def lay_out(outputs, work):
    """One LibreOffice call for every output; its exit status says nothing, so each PDF is looked for."""
    pdfs = os.path.join(work, "pdf")
    shutil.rmtree(pdfs, ignore_errors=True)
    os.makedirs(pdfs)
    profile = "file://" + os.path.abspath(os.path.join(work, "profile"))
    # Empty pages are exported too: a blank page made by a break is exactly what must not happen.
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--infilter=MS Word 2007 XML",
                    "--convert-to", 'pdf:writer_pdf_Export:{"IsSkipEmptyPages":{"type":"boolean","value":"false"}}',
                    "--outdir", pdfs] + sorted(glob.glob(os.path.join(outputs, "*.docx"))),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    return pdfs


def read_pages(pdf):
    """[(orientation, marks, text)] for every page of `pdf`."""
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "10000", pdf], capture_output=True, text=True,
                          check=True).stdout
    sizes = [(float(w), float(h)) for w, h in re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)", info)]
    pages = []
    for number, (width, height) in enumerate(sizes, start=1):
        text = subprocess.run(["pdftotext", "-enc", "UTF-8", "-f", str(number), "-l", str(number), pdf, "-"],
                              capture_output=True, text=True, check=True).stdout
        text = " ".join(text.split())
        marks = sorted(set(re.findall(r"\b(?:HDR|FTR)-[A-Z0-9-]*[A-Z0-9]", text)))
        pages.append(("L" if width > height else "P", marks, text))
    return pages


def parts_of(path):
    with zipfile.ZipFile(path) as archive:
        return {name: archive.read(name) for name in archive.namelist()}


def validator_errors(validator, path):
    result = subprocess.run([validator, path], capture_output=True, text=True, timeout=300)
    if result.returncode not in (0, 1):
        sys.exit("the validator could not run on %s: %s" % (path, result.stderr.strip()))
    return [error for error in json.loads(result.stdout).get("errors", [])]


def kind(error):
    """What an error is, without the numbers that a merge changes."""
    return tuple(re.sub(r"\d+", "#", error.get(key, "")) for key in ("errorType", "id", "path", "description"))


class SectionsSuite(unittest.TestCase):
    cli = driver = validator = inputs = work = None
    outputs = pdfs = None
    said = {}

    @classmethod
    def setUpClass(cls):
        cls.outputs, cls.said = run_all(cls.cli, cls.driver, cls.inputs, cls.work)
        cls.pdfs = lay_out(cls.outputs, cls.work)

    def pages(self, case, runner):
        pdf = os.path.join(self.pdfs, output_name(case, runner)[:-len(".docx")] + ".pdf")
        self.assertTrue(os.path.exists(pdf), "LibreOffice could not read %s" % output_name(case, runner))
        return read_pages(pdf)

    def test_pages_as_laid_out(self):
        for case in CASES:
            for runner in RUNNERS:
                with self.subTest(case=case.name, runner=runner):
                    pages = self.pages(case, runner)
                    self.assertEqual(len(pages), len(case.pages), "page count: %s" % [p[2][:60] for p in pages])
                    for number, (expected, (orientation, marks, text)) in enumerate(zip(case.pages, pages), 1):
                        self.assertEqual(orientation, expected.orientation, "page %d's orientation" % number)
                        self.assertEqual(marks, sorted(expected.marks), "page %d's headers and footers" % number)
                        for wanted in expected.texts:
                            self.assertIn(wanted, text, "page %d" % number)
                        for unwanted in case.absent:
                            self.assertNotIn(unwanted, text, "page %d" % number)

    def test_no_empty_list_item_or_paragraph_is_added(self):
        """Every bullet on a page belongs to a list item the case expects there."""
        for case in CASES:
            for runner in RUNNERS:
                with self.subTest(case=case.name, runner=runner):
                    for number, (expected, page) in enumerate(zip(case.pages, self.pages(case, runner)), 1):
                        wanted = sum(text.count("*") for text in expected.texts)
                        self.assertEqual(page[2].count("*"), wanted, "bullets on page %d: %s" % (number, page[2]))

    def test_command_line_and_window_give_the_same_package(self):
        for case in CASES:
            with self.subTest(case=case.name):
                cli = parts_of(os.path.join(self.outputs, output_name(case, "cli")))
                window = parts_of(os.path.join(self.outputs, output_name(case, "window")))
                self.assertEqual(sorted(cli), sorted(window))
                for name in cli:
                    if name != "docProps/core.xml":  # holds the time of saving
                        self.assertEqual(cli[name], window[name], name)

    def test_warnings_name_the_document(self):
        for case in CASES:
            with self.subTest(case=case.name):
                said = self.said[case.name]
                self.assertNotIn("clipboard", said)
                if case.warning:
                    lines = [line for line in said.splitlines() if "warning:" in line]
                    self.assertEqual(len(lines), 1, said)
                    self.assertIn(case.warning, lines[0])
                    self.assertIn("section", lines[0])

    def test_parts_that_nothing_references_are_not_copied(self):
        """Every header and footer of the main part is named by a section's reference."""
        for case in CASES:
            for runner in RUNNERS:
                with self.subTest(case=case.name, runner=runner):
                    parts = parts_of(os.path.join(self.outputs, output_name(case, runner)))
                    rels = parts["word/_rels/document.xml.rels"].decode()
                    document = parts["word/document.xml"].decode()
                    for tag in re.findall(r"<Relationship [^>]*>", rels):
                        if re.search(r'Type="[^"]*/(header|footer)"', tag):
                            ident = re.search(r'Id="([^"]+)"', tag).group(1)
                            self.assertIn('r:id="%s"' % ident, document, "nothing shows " + tag)

    def test_no_two_list_definitions_claim_one_style(self):
        for case in CASES:
            with self.subTest(case=case.name):
                numbering = parts_of(os.path.join(self.outputs, output_name(case, "cli"))).get("word/numbering.xml", b"")
                claimed = re.findall(rb'<w:lvl\b[^>]*>(?:(?!</w:lvl>).)*?<w:pStyle w:val="([^"]+)"', numbering, re.S)
                self.assertEqual(len(claimed), len(set(claimed)), claimed)

    def test_python_docx_reads_every_output(self):
        reader = "import docx, sys\nfor path in sys.argv[1:]:\n    document = docx.Document(path)\n" \
                 "    [p.text for p in document.paragraphs]\n    [s.orientation for s in document.sections]\n"
        outputs = sorted(glob.glob(os.path.join(self.outputs, "*.docx")))
        result = subprocess.run(["/usr/bin/python3", "-c", reader] + outputs, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_validator_finds_nothing_the_inputs_did_not_have(self):
        if not os.path.exists(self.validator):
            self.skipTest("the validator is not installed")
        inputs = {case.name: [os.path.join(self.inputs, name + ".docx") for name in [case.master] + case.documents]
                  for case in CASES}
        paths = sorted(set(path for case_inputs in inputs.values() for path in case_inputs)
                       | {os.path.join(self.outputs, output_name(case, runner)) for case in CASES for runner in RUNNERS})
        with ThreadPoolExecutor(max_workers=2) as pool:
            reports = dict(zip(paths, pool.map(lambda path: validator_errors(self.validator, path), paths)))
        for case in CASES:
            allowed = set().union(*({kind(error) for error in reports[path]} for path in inputs[case.name]))
            for runner in RUNNERS:
                with self.subTest(case=case.name, runner=runner):
                    output = reports[os.path.join(self.outputs, output_name(case, runner))]
                    self.assertEqual([error for error in output if kind(error) not in allowed], [])


def show(cli, driver, inputs, work):
    outputs, said = run_all(cli, driver, inputs, work)
    pdfs = lay_out(outputs, work)
    for case in CASES:
        for runner in RUNNERS:
            pdf = os.path.join(pdfs, output_name(case, runner)[:-len(".docx")] + ".pdf")
            print("%s (%s):" % (case.name, runner))
            for number, (orientation, marks, text) in enumerate(read_pages(pdf) if os.path.exists(pdf) else [], 1):
                print("  page %d %s %s | %s" % (number, orientation, " ".join(marks) or "-", text[:150]))
        for line in said[case.name].splitlines():
            print("  says: " + line)


if __name__ == "__main__":
    arguments = [a for a in sys.argv[1:] if a != "--show"]
    if len(arguments) != 5:
        sys.exit(__doc__)
    if "--show" in sys.argv:
        show(arguments[0], arguments[1], arguments[3], arguments[4])
        sys.exit(0)
    (SectionsSuite.cli, SectionsSuite.driver, SectionsSuite.validator, SectionsSuite.inputs,
     SectionsSuite.work) = arguments
    unittest.main(argv=sys.argv[:1], verbosity=2)
