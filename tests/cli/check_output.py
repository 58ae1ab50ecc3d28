#!/usr/bin/python3
"""Checks a document the program wrote with readers other than ours: every XML part parses as
XML with namespaces (lxml), python-docx opens the document, and the package integrity checks of
tests/output find nothing. Prints each problem, one a line; exit status 1 when there is any.

Usage: check_output.py FILE"""

import os
import sys
import zipfile

from lxml import etree

sys.dont_write_bytecode = True  # no caches in the source folder
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "output"))
import package_integrity  # noqa: E402


def problems(path):
    found = []
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            if name.endswith(".xml") or name.endswith(".rels"):
                try:
                    etree.fromstring(archive.read(name), etree.XMLParser(resolve_entities=False))
                except etree.XMLSyntaxError as error:
                    found.append("%s is not well-formed: %s" % (name, error))
    if found:
        return found
    try:
        import docx
        docx.Document(path)
    except Exception as error:  # python-docx raises many kinds
        found.append("python-docx cannot read it: %r" % error)
    found += package_integrity.check(path)
    return found


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    result = problems(sys.argv[1])
    for problem in result:
        print(problem)
    sys.exit(1 if result else 0)
