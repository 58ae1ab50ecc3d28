#!/usr/bin/python3
"""Has LibreOffice lay out every output of the insertion runs (one conversion to PDF for all of
them) and checks the pages: every text in order, documents starting on a new page exactly when
page breaks were asked for, landscape pages for landscape gathering and for nothing of the master,
and what only a word processor renders (notes, text boxes, headers).

Usage: check_libreoffice.py OUTPUTS WORK_FOLDER"""

import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

import output_scenarios as scenarios

OUTPUTS, WORK = sys.argv[1], sys.argv[2]


def convert_all():
    """One soffice call for every output; its exit status says nothing, so each PDF is looked for."""
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    profile = "file://" + os.path.abspath(os.path.join(WORK, "profile"))
    documents = sorted(glob.glob(os.path.join(OUTPUTS, "*.docx")))
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                    "--infilter=MS Word 2007 XML", "--convert-to", "pdf", "--outdir", WORK] + documents,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


class Pages:
    def __init__(self, pdf):
        text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True,
                              check=True).stdout
        self.texts = [" ".join(page.split()) for page in text.split("\f")]
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "10000", pdf], capture_output=True, text=True,
                              check=True).stdout
        self.sizes = [(float(w), float(h)) for w, h in re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)", info)]

    def find(self, text, start=0):
        """The first page from `start` on whose text holds `text`, or None."""
        wanted = " ".join(text.split())
        for index in range(start, len(self.texts)):
            if wanted in self.texts[index]:
                return index
        return None

    def landscape(self, page):
        width, height = self.sizes[page]
        return width > height


class LibreOfficeLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        convert_all()
        # Every PDF is read once (pdftotext, pdfinfo) and its pages shared by the tests.
        cls.laid_out = {}
        for scenario in scenarios.SCENARIOS:
            pdf = os.path.join(WORK, scenario.name + ".pdf")
            if os.path.exists(pdf):
                cls.laid_out[scenario.name] = Pages(pdf)

    def pages(self, scenario):
        pdf = os.path.join(WORK, scenario.name + ".pdf")
        self.assertTrue(os.path.exists(pdf), "LibreOffice could not read %s" % scenario.output)
        return self.laid_out[scenario.name]

    def sequence(self, scenario):
        """(text, inserted) in reading order."""
        items = [(text, False) for text in scenarios.MASTER_BEFORE]
        for name in scenario.documents:
            items += [(scenarios.FIRST_TEXT[name], True), (scenarios.LAST_TEXT[name], True)]
        return items + [(scenarios.MASTER_AFTER_MARKER, False), (scenarios.MASTER_CLOSING, False)]

    def located(self, scenario, pages):
        found, page = [], 0
        for text, inserted in self.sequence(scenario):
            at = pages.find(text, page)
            self.assertIsNotNone(at, "%r not found from page %d on" % (text, page + 1))
            found.append((text, inserted, at))
            page = at
        return found

    def test_every_text_in_order(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                pages = self.pages(scenario)
                self.located(scenario, pages)
                for text in scenario.extra_rendered:
                    self.assertIsNotNone(pages.find(text), "%r is not rendered" % text)

    def test_documents_start_a_new_page_only_with_page_breaks(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                found = self.located(scenario, self.pages(scenario))
                # found: the master's texts before the marker, then (first, last) of each document.
                offset = len(scenarios.MASTER_BEFORE)
                firsts = [found[offset + 2 * index][2] for index in range(len(scenario.documents))]
                lasts = [found[offset + 2 * index + 1][2] for index in range(len(scenario.documents))]
                names = scenario.documents
                for index in range(len(names) - 1):
                    if scenario.page_breaks:
                        self.assertGreater(firsts[index + 1], lasts[index], "%s does not start a new page" % names[index + 1])
                    else:
                        self.assertEqual(firsts[index + 1], lasts[index], "%s starts a new page" % names[index + 1])
                after = found[-2][2]
                if scenario.landscape:
                    # The master's own orientation resumes, and only a new page can change it.
                    self.assertGreater(after, lasts[-1], "the master's text after the marker on a landscape page")
                elif len(names) > 1 or not scenario.page_breaks:
                    self.assertEqual(after, lasts[-1], "no break after the last document")
                else:
                    self.assertGreater(after, lasts[-1], "a break after the only document")

    def test_landscape_pages_hold_landscape_content_only(self):
        for scenario in scenarios.SCENARIOS:
            with self.subTest(scenario.name):
                pages = self.pages(scenario)
                for text, inserted, page in self.located(scenario, pages):
                    if not inserted:
                        self.assertFalse(pages.landscape(page), "master text %r on a landscape page" % text)
                    elif scenario.landscape:
                        self.assertTrue(pages.landscape(page), "inserted %r on a portrait page" % text)
                    else:
                        self.assertFalse(pages.landscape(page), "inserted %r on a landscape page" % text)
                if "rich" in scenario.documents:
                    self.assertTrue(pages.landscape(pages.find("Rich landscape section")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
