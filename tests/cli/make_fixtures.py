#!/usr/bin/python3
"""Writes the command line's test documents with python-docx (not with our engine) into FOLDER:
master.docx, whose marker "<<INSERT>>" is split over three runs between text that must stay as
it is, and three small documents one.docx, two.docx, three.docx covering headings, lists, a
table, a picture and run formatting; sections.docx with headers, footers and two sections. Also
not-a-document.docx, binary data.

Usage: make_fixtures.py FOLDER
"""
import sys
import zipfile
from io import BytesIO
from pathlib import Path

from docx import Document
from docx.enum.section import WD_ORIENT, WD_SECTION
from docx.shared import Cm

# The helpers shared with the other fixture makers.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "fixtures"))
from docx_helpers import png  # noqa: E402


def master(path):
    doc = Document()
    doc.add_heading("Master title", level=1)
    p = doc.add_paragraph()
    for text in ("Text before <<IN", "SE", "RT>> text after."):
        p.add_run(text)
    doc.add_paragraph("Closing paragraph.")
    doc.save(path)


def one(path):
    doc = Document()
    doc.add_heading("One heading", level=1)
    doc.add_paragraph("One body text.")
    doc.add_paragraph("One item A", style="List Bullet")
    doc.add_paragraph("One item B", style="List Bullet")
    doc.save(path)


def two(path):
    doc = Document()
    doc.add_paragraph("Two body text.")
    table = doc.add_table(rows=2, cols=2)
    table.style = "Table Grid"
    for r in range(2):
        for c in range(2):
            table.cell(r, c).text = f"Two r{r + 1}c{c + 1}"
    doc.add_picture(BytesIO(png(4, 4, (200, 40, 40))), width=Cm(2))
    doc.save(path)


def three(path):
    doc = Document()
    p = doc.add_paragraph("Three ")
    p.add_run("bold").bold = True
    p.add_run(" text.")
    doc.add_paragraph("Three step 1", style="List Number")
    doc.add_paragraph("Three step 2", style="List Number")
    doc.save(path)


def sections(path):
    """Two sections with headers and footers of their own, a different first page in the first,
    the second one landscape: what the section rules carry, hide and write out."""
    doc = Document()
    first = doc.sections[0]
    first.different_first_page_header_footer = True
    first.header.paragraphs[0].text = "Sections header"
    first.first_page_header.paragraphs[0].text = "Sections first page header"
    first.footer.paragraphs[0].text = "Sections footer"
    doc.add_paragraph("Sections first part.")
    second = doc.add_section(WD_SECTION.NEW_PAGE)
    second.orientation = WD_ORIENT.LANDSCAPE
    second.page_width, second.page_height = second.page_height, second.page_width
    second.header.is_linked_to_previous = False
    second.header.paragraphs[0].text = "Sections landscape header"
    doc.add_paragraph("Sections landscape part.")
    doc.save(path)


def broken_styles(source, path):
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as copy:
        for item in original.infolist():
            data = original.read(item)
            copy.writestr(item, b"<w:styles><w:style>" if item.filename == "word/styles.xml" else data)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    master(folder / "master.docx")
    one(folder / "one.docx")
    two(folder / "two.docx")
    three(folder / "three.docx")
    sections(folder / "sections.docx")
    broken_styles(folder / "one.docx", folder / "broken-styles.docx")
    # Binary data (plain text would open: it is read as a document).
    (folder / "not-a-document.docx").write_bytes(bytes(range(256)) * 4)


if __name__ == "__main__":
    main()
