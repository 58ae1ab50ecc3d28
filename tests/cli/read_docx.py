#!/usr/bin/python3
"""Reads a .docx back with python-docx and prints its body, one line per block, for tests:
  P <text>      a paragraph (empty paragraphs are left out), then "PAGEBREAK" and "IMAGE"
                for each page break and picture in it, in their order
  T <cells>     a table, cells joined by "|"
  SECTION <portrait|landscape> <wide|tall> <start>   for each section, in order, at the end:
                its orientation, whether its page is wider than tall, and how it starts
                (nextPage, continuous, oddPage, ...)

Usage: read_docx.py FILE
"""
import sys

from docx import Document
from docx.enum.section import WD_ORIENT
from docx.oxml.ns import qn


# python-docx's WD_SECTION_START values, named as w:type names them.
START_TYPES = {0: "continuous", 1: "nextColumn", 2: "nextPage", 3: "evenPage", 4: "oddPage"}


def main():
    doc = Document(sys.argv[1])
    for block in doc.element.body.iterchildren():
        if block.tag == qn("w:p"):
            text = "".join(t.text or "" for t in block.iter(qn("w:t")))
            if text:
                print("P", text)
            for node in block.iter(qn("w:br"), qn("pic:pic")):
                if node.tag == qn("pic:pic"):
                    print("IMAGE")
                elif node.get(qn("w:type")) == "page":
                    print("PAGEBREAK")
        elif block.tag == qn("w:tbl"):
            cells = ["".join(t.text or "" for t in tc.iter(qn("w:t"))) for tc in block.iter(qn("w:tc"))]
            print("T", "|".join(cells))
    for section in doc.sections:
        orient = "landscape" if section.orientation == WD_ORIENT.LANDSCAPE else "portrait"
        shape = "wide" if section.page_width > section.page_height else "tall"
        print("SECTION", orient, shape, START_TYPES.get(int(section.start_type), str(section.start_type)))


if __name__ == "__main__":
    main()
