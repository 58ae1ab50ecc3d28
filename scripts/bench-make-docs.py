#!/usr/bin/python3
"""Writes the benchmark's inputs with python-docx: a master holding a marker paragraph, and
COUNT realistic documents (headings, paragraphs with mixed formatting, a bulleted and a
numbered list, a table and a picture each), named doc0001.docx, doc0002.docx, ...

Usage: bench-make-docs.py FOLDER COUNT
The documents are deterministic: the same COUNT gives the same text and pictures.
"""
import random
import struct
import sys
import zlib
from io import BytesIO
from pathlib import Path

from docx import Document
from docx.shared import Cm

MARKER = "[[INSERT DOCUMENTS HERE]]"

WORDS = (
    "annual budget review committee proposal schedule delivery customer contract service "
    "quality report summary analysis result figure table quarter revenue growth market "
    "project milestone risk owner action item decision approval meeting minutes agenda "
    "department region office policy procedure training safety audit compliance supplier"
).split()


def png(width, height, rng):
    """A small RGB picture: a colour gradient with noise, so that it compresses like a photo."""
    base = (rng.randrange(256), rng.randrange(256), rng.randrange(256))
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            for c in range(3):
                rows.append((base[c] + x * (c + 1) + y * (3 - c) + rng.randrange(48)) & 0xFF)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def sentence(rng, length=None):
    words = [rng.choice(WORDS) for _ in range(length or rng.randint(8, 18))]
    return " ".join(words).capitalize() + "."


def add_paragraph(doc, rng):
    paragraph = doc.add_paragraph()
    for _ in range(rng.randint(3, 6)):
        run = paragraph.add_run(sentence(rng) + " ")
        style = rng.random()
        run.bold = style < 0.15
        run.italic = 0.15 <= style < 0.25


def make_document(path, number):
    rng = random.Random(number)
    doc = Document()
    doc.add_heading(f"Document {number}: {sentence(rng, 4)[:-1]}", level=1)
    for _ in range(3):
        add_paragraph(doc, rng)
    doc.add_heading("Actions", level=2)
    for _ in range(4):
        doc.add_paragraph(sentence(rng, 8), style="List Bullet")
    for _ in range(3):
        doc.add_paragraph(sentence(rng, 6), style="List Number")
    doc.add_heading("Figures", level=2)
    table = doc.add_table(rows=5, cols=4)
    table.style = "Table Grid"
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            cell.text = rng.choice(WORDS).capitalize() if r == 0 else f"{rng.uniform(0, 9999):.2f}"
    add_paragraph(doc, rng)
    doc.add_picture(BytesIO(png(96, 64, rng)), width=Cm(6))
    add_paragraph(doc, rng)
    doc.save(path)


def make_master(path):
    doc = Document()
    doc.add_heading("Collected reports", level=1)
    doc.add_paragraph("This master document gathers the reports of every department.")
    doc.add_paragraph(MARKER)
    doc.add_paragraph("End of the collected reports.")
    doc.save(path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, count = Path(sys.argv[1]), int(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    make_master(folder / "master.docx")
    for number in range(1, count + 1):
        target = folder / f"doc{number:04d}.docx"
        if not target.exists():
            make_document(target, number)


if __name__ == "__main__":
    main()
