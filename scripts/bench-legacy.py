#!/usr/bin/python3
"""The benchmark's row for legacy Word documents: the command line inserting 100 .doc documents
(made once by LibreOffice from the benchmark's own first 100 documents, kept beside them), against
LibreOffice alone converting the same 100 files to .docx in one call, with a fresh profile as the
command line's converter has. The command line on the 100 .docx originals is shown beside them.
Called by scripts/bench after it has built the programs and made the inputs.

Usage: bench-legacy.py --build BUILD --inputs INPUTS
Goal: the whole insertion within 1.3 x LibreOffice's conversion alone (wall time).
"""
import argparse
import os
import runpy
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from types import SimpleNamespace

COUNT = 100
GOAL = 1.3


def load_measure():
    """scripts/bench-measure.py, for its way of measuring a child process."""
    return SimpleNamespace(**runpy.run_path(str(Path(__file__).with_name("bench-measure.py"))))


def soffice():
    found = shutil.which("soffice") or shutil.which("libreoffice")
    if not found:
        sys.exit("bench-legacy: LibreOffice (soffice) is not installed; scripts/setup installs it")
    return found


def convert_command(profile, target, outdir, files):
    return [soffice(), f"-env:UserInstallation=file://{profile}", "--headless", "--norestore",
            "--convert-to", target, "--outdir", outdir, *files]


def make_legacy_documents(inputs, folder):
    """The .doc copies of doc0001.docx ... doc0100.docx, made in one LibreOffice call when any is
    missing."""
    docs = [folder / f"doc{i:04d}.doc" for i in range(1, COUNT + 1)]
    if all(d.exists() for d in docs):
        return docs
    folder.mkdir(parents=True, exist_ok=True)
    print(f"bench: making {COUNT} .doc documents in {folder} (kept for later runs)", file=sys.stderr)
    with tempfile.TemporaryDirectory(prefix="tessolvane-bench-profile-") as profile:
        sources = [str(inputs / f"doc{i:04d}.docx") for i in range(1, COUNT + 1)]
        subprocess.run(convert_command(profile, "doc:MS Word 97", folder, sources),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    missing = [d for d in docs if not d.exists()]
    if missing:
        sys.exit(f"bench-legacy: LibreOffice did not write {missing[0]}")
    return docs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--inputs", type=Path, required=True)
    args = parser.parse_args()
    # The contenders run in a work folder of their own.
    args.build = args.build.resolve()
    args.inputs = args.inputs.resolve()

    measure = load_measure()
    repeat = int(os.environ.get("BENCH_REPEAT", "3"))
    cli = args.build / "cli" / "tessolvane-insert"
    master = args.inputs / "master.docx"
    legacy = make_legacy_documents(args.inputs, args.inputs / "legacy")
    originals = [args.inputs / f"doc{i:04d}.docx" for i in range(1, COUNT + 1)]

    work = Path(tempfile.mkdtemp(prefix="tessolvane-bench-legacy-"))
    try:
        def libreoffice_alone():
            # A fresh profile and output folder each time, as the command line's converter has.
            run = work / "libreoffice"
            shutil.rmtree(run, ignore_errors=True)
            run.mkdir()
            return measure.run_measured(
                convert_command(run / "profile", "docx:MS Word 2007 XML", run / "out", legacy), work)

        def insert(documents, output):
            return measure.run_measured([cli, "--page-breaks", "-o", work / output, master, measure.MARKER, *documents], work)

        alone = measure.typical(repeat, libreoffice_alone)
        cli_doc = measure.typical(repeat, lambda: insert(legacy, "cli-doc.docx"))
        cli_docx = measure.typical(repeat, lambda: insert(originals, "cli-docx.docx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"\n{COUNT} legacy Word documents (.doc), made by LibreOffice from the documents above; "
          "processor times include LibreOffice's processes.\n")
    print("| documents | contender | wall time (s) | processor time (s) | peak memory (MB) | wall time / LibreOffice alone |")
    print("|---:|---|---:|---:|---:|---:|")
    for name, (wall, cpu, peak) in (("LibreOffice alone, .doc to .docx in one call", alone),
                                    ("tessolvane-insert, .doc", cli_doc),
                                    ("tessolvane-insert, the .docx originals", cli_docx)):
        print(f"| {COUNT} | {name} | {wall:.3f} | {cpu:.3f} | {peak / 2**20:.0f} | {wall / alone[0]:.2f} |")
    ratio = cli_doc[0] / alone[0]
    print(f"\n- .doc insertion / LibreOffice alone (wall time) = {ratio:.2f} (goal: at most {GOAL})")


if __name__ == "__main__":
    main()
