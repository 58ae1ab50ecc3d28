#!/usr/bin/python3
"""Reads the generated sample documents back with python-docx and with LibreOffice (headless,
converted to text) and checks what each must show.

Usage: check_samples.py PROGRAM_FOLDER
Exits non-zero with a list of problems when a sample is missing or lacks its content.
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from docx import Document
from docx.enum.section import WD_ORIENT


def styles(doc):
    return [p.style.name for p in doc.paragraphs]


def check(folder):
    samples = folder / "Samples"
    problems = []

    def need(condition, text):
        if not condition:
            problems.append(text)

    def load(name):
        path = samples / name
        need(path.is_file(), f"{name}: missing")
        return Document(str(path)) if path.is_file() else None

    letter = load("Sample 1 - Letter.docx")
    if letter:
        need("Heading 1" in styles(letter) and "Heading 2" in styles(letter), "letter: headings missing")
        need(any(r.bold for p in letter.paragraphs for r in p.runs), "letter: no bold run")
    table = load("Sample 2 - Price Table.docx")
    if table:
        need(len(table.tables) == 1 and len(table.tables[0].rows) == 5, "price table: no 5-row table")
        need(table.tables and table.tables[0].cell(1, 0).text == "Runner beans", "price table: wrong cell text")
    lists = load("Sample 3 - Lists.docx")
    if lists:
        need(styles(lists).count("List Bullet") == 3, "lists: not three bullets")
        need(styles(lists).count("List Number") == 4, "lists: not four numbered items")
    picture = load("Sample 4 - Picture.docx")
    if picture:
        need(len(picture.inline_shapes) == 1, "picture: no inline picture")
    landscape = load("Sample 5 - Landscape.docx")
    if landscape:
        section = landscape.sections[0]
        need(section.orientation == WD_ORIENT.LANDSCAPE, "landscape: not landscape")
        need(section.page_width > section.page_height, "landscape: page not wider than high")
    sample_master = load("Master/Sample Master.docx")
    if sample_master:
        texts = [p.text for p in sample_master.paragraphs]
        need(texts.count("[[INSERT HERE]]") == 1, "sample master: not one marker line [[INSERT HERE]]")
        need(texts.index("[[INSERT HERE]]") not in (0, len(texts) - 1) if "[[INSERT HERE]]" in texts else False,
             "sample master: nothing before or after the marker line")
    need((folder / "drag.ico").is_file(), "drag.ico: missing")
    problems += check_with_word_processor(samples)
    return problems


# A phrase of each sample as LibreOffice's text export shows it (list labels included).
PHRASES = {
    "Sample 1 - Letter": "Harbour Street Community Garden",
    "Sample 2 - Price Table": "Runner beans",
    "Sample 3 - Lists": "1. Turn the compost heaps",
    "Sample 4 - Picture": "The garden at sunrise",
    "Sample 5 - Landscape": "Watering rota",
    "Master/Sample Master": "[[INSERT HERE]]",
}


def check_with_word_processor(samples):
    soffice = shutil.which("soffice")
    if not soffice:
        return ["LibreOffice (soffice) not found: run scripts/setup"]
    with tempfile.TemporaryDirectory() as work:
        out = Path(work)
        documents = [str(samples / f"{name}.docx") for name in PHRASES]
        # The exit status is 0 even when a file fails to load: each output is checked instead.
        subprocess.run([soffice, f"-env:UserInstallation={(out / 'profile').as_uri()}", "--headless",
                        "--infilter=MS Word 2007 XML", "--convert-to", "txt:Text (encoded):UTF8",
                        "--outdir", str(out)] + documents,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=False)
        problems = []
        for name, phrase in PHRASES.items():
            text_file = out / f"{Path(name).name}.txt"
            if not text_file.is_file():
                problems.append(f"{name}: LibreOffice could not read it")
            elif phrase not in text_file.read_text(encoding="utf-8-sig"):
                problems.append(f"{name}: LibreOffice does not show {phrase!r}")
        return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = check(Path(sys.argv[1]))
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
