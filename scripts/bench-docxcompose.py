#!/usr/bin/python3
"""The speed peer: python3-docxcompose inserting documents into a master after the paragraph
that holds a marker text, with a page break between documents, saved as a new file.

Usage: bench-docxcompose.py MASTER MARKER OUTPUT DOCUMENT...
docxcompose inserts whole body elements, so the documents go after the marker's paragraph
rather than after the marker inside it; the work per document is the same.
"""
import sys

from docx import Document
from docxcompose.composer import Composer


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    master_path, marker, output, documents = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    master = Document(master_path)
    body = master.element.body
    index = next((i for i, p in enumerate(master.paragraphs) if marker in p.text), None)
    if index is None:
        sys.exit(f"marker not found in {master_path}")
    position = list(body).index(master.paragraphs[index]._p) + 1
    composer = Composer(master)
    for number, path in enumerate(documents):
        doc = Document(path)
        if number + 1 < len(documents):
            doc.add_page_break()
        before = len(body)
        composer.insert(position, doc)
        position += len(body) - before
    composer.save(output)


if __name__ == "__main__":
    main()
