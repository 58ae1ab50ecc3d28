#!/usr/bin/python3
"""Writes the sample documents that "Load Sample/Example Files" offers, with python-docx.

Usage: make_samples.py FOLDER
Writes five small, varied documents (text and headings, a table, a bulleted and a numbered
list, a picture drawn here, a landscape page) into FOLDER, and a master document with a marker
line into FOLDER/Master, where the sample list does not take it. The output is deterministic.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

from docx import Document
from docx.enum.section import WD_ORIENT
from docx.shared import Cm, Pt, RGBColor


def png(width, height):
    """A picture of a sunrise over hills, as PNG bytes: sky gradient, sun and two hill lines."""
    rows = []
    for y in range(height):
        row = bytearray([0])  # filter type: none
        for x in range(width):
            sky = y / height
            r, g, b = int(250 - 90 * sky), int(200 - 60 * sky), int(120 + 110 * sky)
            if math.hypot(x - width * 0.68, y - height * 0.42) < height * 0.16:
                r, g, b = 255, 214, 64
            if y > height * (0.62 + 0.08 * math.sin(x / width * 5.0)):
                r, g, b = 70, 140, 80
            if y > height * (0.78 + 0.05 * math.cos(x / width * 7.0)):
                r, g, b = 40, 100, 55
            row += bytes((r, g, b))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def letter(path):
    doc = Document()
    doc.add_heading("Welcome to the Harbour Street Community Garden", level=1)
    doc.add_paragraph(
        "This letter introduces the garden to new members. Every plot holder shares the tools "
        "in the green shed, waters their own beds and helps with one working morning a month.")
    doc.add_heading("Opening hours", level=2)
    p = doc.add_paragraph("The gates open at ")
    p.add_run("seven in the morning").bold = True
    p.add_run(" and close at dusk. Please lock the small gate behind you.")
    doc.add_heading("Contact", level=2)
    closing = doc.add_paragraph("With kind regards,\nthe garden committee")
    closing.runs[0].italic = True
    doc.save(path)


def price_table(path):
    doc = Document()
    doc.add_heading("Seed order, spring", level=1)
    doc.add_paragraph("Prices per packet, as agreed with the supplier in February.")
    items = [("Item", "Packets", "Price each", "Total"),
             ("Runner beans", "12", "2.40", "28.80"),
             ("Carrots, early", "8", "1.95", "15.60"),
             ("Sweet peas", "5", "3.10", "15.50"),
             ("Lettuce mix", "10", "1.80", "18.00")]
    table = doc.add_table(rows=len(items), cols=4)
    table.style = "Light Grid Accent 1"
    for r, values in enumerate(items):
        for c, value in enumerate(values):
            table.cell(r, c).text = value
    doc.add_paragraph("Order total: 77.90").runs[0].bold = True
    doc.save(path)


def lists(path):
    doc = Document()
    doc.add_heading("Working morning checklist", level=1)
    doc.add_paragraph("Bring along:")
    for thing in ("gloves", "a flask of tea", "a trowel or a spade"):
        doc.add_paragraph(thing, style="List Bullet")
    doc.add_paragraph("Jobs, in this order:")
    for job in ("Turn the compost heaps", "Weed the shared herb bed",
                "Mend the fence by the pond", "Sweep the paths"):
        doc.add_paragraph(job, style="List Number")
    doc.save(path)


def picture(path, folder):
    image = folder / "sunrise.png"
    image.write_bytes(png(240, 150))
    try:
        doc = Document()
        doc.add_heading("The garden at sunrise", level=1)
        doc.add_picture(str(image), width=Cm(12))
        caption = doc.add_paragraph("The view from the pond towards the east beds.")
        caption.runs[0].font.size = Pt(9)
        caption.runs[0].font.color.rgb = RGBColor(0x55, 0x55, 0x55)
        doc.save(path)
    finally:
        image.unlink()


def landscape(path):
    doc = Document()
    section = doc.sections[0]
    section.orientation = WD_ORIENT.LANDSCAPE
    section.page_width, section.page_height = section.page_height, section.page_width
    doc.add_heading("Watering rota (landscape page)", level=1)
    days = ("Week", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")
    names = ("Ada", "Bilal", "Chen", "Dora", "Emeka", "Fion", "Gus")
    table = doc.add_table(rows=5, cols=len(days))
    table.style = "Table Grid"
    for c, day in enumerate(days):
        table.cell(0, c).text = day
    for week in range(1, 5):
        table.cell(week, 0).text = str(week)
        for c in range(1, len(days)):
            table.cell(week, c).text = names[(week + c) % len(names)]
    doc.save(path)


# The marker line of the sample master: the samples go right after it.
MARKER = "[[INSERT HERE]]"


def master(path):
    doc = Document()
    doc.add_heading("Harbour Street Community Garden: the members' pack", level=1)
    doc.add_paragraph(
        "This is the sample master document. Its first pages stay as they are; the documents of "
        "the list go right after the marker line below, in list order, and what follows the "
        "marker stays after them.")
    doc.add_paragraph(MARKER)
    closing = doc.add_paragraph("End of the members' pack. Questions go to the garden committee.")
    closing.runs[0].italic = True
    doc.save(path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    letter(folder / "Sample 1 - Letter.docx")
    price_table(folder / "Sample 2 - Price Table.docx")
    lists(folder / "Sample 3 - Lists.docx")
    picture(folder / "Sample 4 - Picture.docx", folder)
    landscape(folder / "Sample 5 - Landscape.docx")
    (folder / "Master").mkdir(exist_ok=True)
    master(folder / "Master" / "Sample Master.docx")


if __name__ == "__main__":
    main()
