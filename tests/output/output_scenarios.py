#!/usr/bin/python3
"""The insertion runs whose output the checks read back, and what each one must show.

`output_scenarios.py run DRIVER INPUTS OUTPUTS` copies the master for every scenario and runs the
gather driver on it (the program's sequence of word-processor calls on our engine); the check
scripts import SCENARIOS for their expectations."""

import os
import shutil
import subprocess
import sys
from dataclasses import dataclass, field

MARKER = "<<INSERT>>"

# The first and the last body paragraph of every input document, as python-docx reads them.
FIRST_TEXT = {
    "alpha": "Alpha document",
    "bravo": "Bravo document",
    "charlie": "Charlie document",
    "rich": "Rich document",
    "lo_flavour": "LibreOffice document",
}
LAST_TEXT = {
    "alpha": "Alpha last paragraph.",
    "bravo": "Bravo last paragraph.",
    "charlie": "Charlie last paragraph.",
    "rich": "Rich last paragraph.",
    "lo_flavour": "LibreOffice last paragraph.",
}
# Master paragraphs around the marker: the marker's paragraph is split right after the marker.
MASTER_BEFORE = ["Master heading", "Before the marker stays.", "Text before " + MARKER]
MASTER_AFTER_MARKER = " text after."
MASTER_CLOSING = "Master closing paragraph."
# Texts only a real word processor shows: notes, text boxes, headers.
RICH_RENDERED = ["Rich footnote one", "Rich footnote five", "Text box content", "Rich header"]


@dataclass
class Scenario:
    name: str
    documents: list
    page_breaks: bool
    landscape: bool = False
    extra_rendered: list = field(default_factory=list)
    master: str = "master"

    @property
    def output(self):
        return self.name + ".docx"


SCENARIOS = [
    Scenario("three_with_breaks", ["alpha", "bravo", "charlie"], page_breaks=True),
    Scenario("three_without_breaks", ["alpha", "bravo", "charlie"], page_breaks=False),
    Scenario("single_with_break", ["bravo"], page_breaks=True),
    Scenario("landscape_gathering", ["alpha", "bravo"], page_breaks=True, landscape=True),
    Scenario("every_kind_twice", ["rich", "lo_flavour", "rich"], page_breaks=True, extra_rendered=RICH_RENDERED),
    Scenario("into_libreoffice_master", ["alpha", "rich"], page_breaks=True, extra_rendered=RICH_RENDERED,
             master="lo_master"),
]
MASTERS = sorted({scenario.master for scenario in SCENARIOS})


def input_path(inputs, name):
    return os.path.join(inputs, name + ".docx")


def run(driver, inputs, outputs):
    os.makedirs(outputs, exist_ok=True)
    failures = 0
    for scenario in SCENARIOS:
        output = os.path.join(outputs, scenario.output)
        shutil.copy(input_path(inputs, scenario.master), output)
        command = [driver, "--master", output, "--marker", MARKER,
                   "--temp", os.path.join(outputs, scenario.name + ".temp.doc")]
        if scenario.page_breaks:
            command.append("--breaks")
        if scenario.landscape:
            command.append("--landscape")
        command += [input_path(inputs, name) for name in scenario.documents]
        result = subprocess.run(command, capture_output=True, text=True, timeout=120)
        sys.stdout.write("%s: exit %d\n%s" % (scenario.name, result.returncode, result.stderr))
        if result.returncode != 0:
            failures += 1
            os.remove(output)
    return failures


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[1] != "run":
        sys.exit("usage: output_scenarios.py run DRIVER INPUTS OUTPUTS")
    sys.exit(1 if run(*sys.argv[2:]) else 0)
