#!/usr/bin/python3
"""Runs the bash completion of tessolvane-insert, as bash-completion loads it, on command lines
typed in a small folder, and compares what it offers with what it should.

Usage: check_completion.py COMPLETION-FILE FOLDER-OF-TESSOLVANE-INSERT
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

BASH_COMPLETION = Path("/usr/share/bash-completion/bash_completion")

FILES = ["a.docx", "b.DOCX", "c.docm", "notes.txt", "old.doc", "page.html", "report.pdf", "picture.png",
         "sub/inner.docx", "-dash.docx"]
# What a master can be (written back in its format), what a document can be, what -o writes.
MASTERS = ["-dash.docx", "a.docx", "b.DOCX", "c.docm", "old.doc", "sub"]
DOCUMENTS = MASTERS + ["notes.txt", "page.html"]
OUTPUTS = MASTERS + ["report.pdf"]
EVERYTHING = DOCUMENTS + ["report.pdf", "picture.png"]

# (name, command line up to the cursor, what is offered; None when only `contains` is checked, contains)
CASES = [
    ("OptionsFromHelp", "tessolvane-insert --", None, ["--dry-run", "--extension", "--landscape", "--output", "--version"]),
    ("OptionPrefix", "tessolvane-insert --ver", ["--version"], []),
    ("ExtensionValues", "tessolvane-insert -e ",
     ["doc", "docm", "docx", "dot", "dotm", "dotx", "fodt", "htm", "html", "odt", "ott", "rtf", "txt", "xml"], []),
    ("ExtensionValueJoined", "tessolvane-insert --extension=dot", ["dot", "dotm", "dotx"], []),
    ("OutputInAFormatItWrites", "tessolvane-insert -o ", OUTPUTS, []),
    ("OutputJoined", "tessolvane-insert --output=r", ["report.pdf"], []),
    ("MasterIsADocumentWrittenBack", "tessolvane-insert ", MASTERS, []),
    ("MasterAfterOptions", "tessolvane-insert -b -o out.docx ", MASTERS, []),
    ("MarkerIsFreeText", "tessolvane-insert a.docx ", [], []),
    ("DocumentsInEveryFormatRead", "tessolvane-insert a.docx MARK ", DOCUMENTS, []),
    ("DocumentsInAFolder", "tessolvane-insert a.docx MARK sub/", ["sub/inner.docx"], []),
    ("DocumentsWithTheChosenExtension", "tessolvane-insert -e doc a.docx MARK ", ["old.doc", "sub"], []),
    ("DocumentsWithAJoinedExtension", "tessolvane-insert --extension=txt a.docx MARK ", ["notes.txt", "sub"], []),
    ("DocumentsOfEveryExtension", "tessolvane-insert -e '*' a.docx MARK ", EVERYTHING, []),
    ("OptionValueIsNoPositional", "tessolvane-insert a.docx -o out.docx ", [], []),
    ("ThreadCountIsNoPositional", "tessolvane-insert --threads 2 a.docx MARK ", DOCUMENTS, []),
    ("ThreadCountIsNotAFile", "tessolvane-insert --threads ", [], []),
    ("AfterDoubleDashDashesAreNames", "tessolvane-insert -- a.docx MARK -", ["-dash.docx"], []),
]

HARNESS = r"""
source "$1"
source "$2"
line=$3
# Split as readline does: at blanks, and around '=' (one of COMP_WORDBREAKS).
read -ra COMP_WORDS <<<"${line//=/ = }"
[[ $line == *[[:blank:]] || $line == *= ]] && COMP_WORDS+=("")
COMP_LINE=$line
COMP_POINT=${#line}
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_tessolvane_insert tessolvane-insert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
"""


def offered(completion, program_folder, folder, line):
    environment = {**os.environ, "PATH": f"{program_folder}:{os.environ.get('PATH', '')}"}
    result = subprocess.run(["bash", "-c", HARNESS, "harness", str(BASH_COMPLETION), completion, line],
                            cwd=folder, env=environment, capture_output=True, text=True, timeout=60)
    if result.returncode != 0 or result.stderr.strip():
        return None, result.stderr
    return sorted(word for word in result.stdout.splitlines() if word), ""


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    completion, program_folder = (str(Path(a).resolve()) for a in sys.argv[1:])
    if not BASH_COMPLETION.is_file():
        sys.exit("check_completion: bash-completion is missing (scripts/setup --tests installs it)")
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name in FILES:
            path = Path(folder) / name
            path.parent.mkdir(exist_ok=True)
            path.touch()
        for name, line, expected, contains in CASES:
            got, error = offered(completion, program_folder, folder, line)
            if got is None:
                failures.append(f"{name}: {line!r} failed: {error}")
            elif expected is not None and got != sorted(expected):
                failures.append(f"{name}: {line!r} offers {got}, expected {sorted(expected)}")
            elif any(word not in got for word in contains):
                failures.append(f"{name}: {line!r} offers {got}, lacking some of {contains}")
    if failures:
        sys.exit("check_completion:\n- " + "\n- ".join(failures))
    print(f"check_completion: {len(CASES)} command lines complete as expected")


if __name__ == "__main__":
    main()
