#!/usr/bin/python3
"""Makes the Debian package with CPack from a configured build and checks it as Debian's tools
and a user would see it: lintian reports no error, the desktop entry and the AppStream metainfo
validate, the package holds every file it is meant to, and its programs run from an unpacked copy.

Usage: check_package.py --cpack CPACK --config CPackConfig.cmake --work FOLDER
                        --samples FOLDER --source REPOSITORY --repository-url URL --version VERSION
"""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

APP_ID = "com.marrowick.Tessolvane"

# Every file the package must hold, beside the sample documents (compared with the build's).
EXPECTED_FILES = [
    "usr/bin/tessolvane",
    "usr/bin/tessolvane-insert",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    "usr/share/icons/hicolor/128x128/apps/tessolvane.png",
    "usr/share/man/man1/tessolvane.1.gz",
    "usr/share/man/man1/tessolvane-insert.1.gz",
    "usr/share/bash-completion/completions/tessolvane-insert",
    "usr/share/tessolvane/HAND-M.CUR",
    "usr/share/tessolvane/drag.ico",
    "usr/share/tessolvane/Samples/Master/Sample Master.docx",
    "usr/share/doc/tessolvane/copyright",
    "usr/share/doc/tessolvane/changelog.gz",
]

# Libraries the programs link to, so dpkg-shlibdeps must have put their packages in Depends.
COMPUTED_DEPENDENCIES = ["libqt6widgets6", "libqt6gui6", "libqt6core6", "libpugixml1v5", "libzip4", "libc6"]


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


def tool(name, package):
    path = shutil.which(name)
    if not path:
        sys.exit(f"check_package: {name} is missing; it comes with Debian's {package} (scripts/setup --tests installs it)")
    return path


def run(command, **options):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, **options)


def make_package(args, work):
    output = work / "deb"
    result = run([args.cpack, "-G", "DEB", "--config", args.config, "-B", output])
    if result.returncode != 0:
        sys.exit(f"check_package: cpack failed:\n{result.stdout}{result.stderr}")
    packages = sorted(output.glob("*.deb"))
    if len(packages) != 1:
        sys.exit(f"check_package: expected one .deb in {output}, found {[p.name for p in packages]}")
    return packages[0]


def check_control(checks, deb, version):
    def field(name):
        return run(["dpkg-deb", "--field", deb, name]).stdout.strip()

    checks.expect(deb.name == f"tessolvane_{version}_{field('Architecture')}.deb", f"package file name {deb.name}")
    checks.expect(field("Package") == "tessolvane", f"Package: {field('Package')}")
    checks.expect(field("Version") == version, f"Version {field('Version')!r}, the build's version is {version!r}")
    depends = {re.split(r"[ (]", d.strip())[0] for d in field("Depends").split(",") if d.strip()}
    for library in COMPUTED_DEPENDENCIES:
        checks.expect(library in depends, f"Depends lacks {library} (computed from the shared libraries): {sorted(depends)}")
    checks.expect("libreoffice-writer-nogui" in field("Recommends"), f"Recommends: {field('Recommends')!r}")


def check_lintian(checks, deb):
    # Status 0: no error; 2: errors found, or lintian itself failed.
    result = run([tool("lintian", "lintian"), "--fail-on", "error", "--tag-display-limit", "0", deb])
    report = [line for line in result.stdout.splitlines() if line.strip()]
    print("lintian:\n" + ("\n".join(report) if report else "(nothing to report)"))
    errors = [line for line in report if line.startswith("E:")]
    checks.expect(not errors, "lintian errors:\n" + "\n".join(errors))
    checks.expect(result.returncode == 0 or errors, f"lintian could not check the package:\n{result.stderr}")


def check_files(checks, root, samples):
    for name in EXPECTED_FILES:
        checks.expect((root / name).is_file(), f"missing from the package: /{name}")
    made = sorted(str(p.relative_to(samples)) for p in samples.rglob("*") if p.is_file())
    checks.expect(made, f"no sample documents in {samples}")
    for name in made:
        packaged = root / "usr/share/tessolvane/Samples" / name
        if checks.expect(packaged.is_file(), f"missing from the package: sample {name}"):
            checks.expect(packaged.read_bytes() == (samples / name).read_bytes(), f"sample {name} differs from the build's")
    strays = [str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir() and p.parts[len(root.parts)] != "usr"]
    checks.expect(not strays, f"files outside /usr: {strays}")
    for program in ("tessolvane", "tessolvane-insert"):
        dynamic = run(["readelf", "--dynamic", root / "usr/bin" / program]).stdout
        checks.expect("RPATH" not in dynamic and "RUNPATH" not in dynamic, f"{program} keeps a library search path")


def desktop_entry(path):
    entry = {}
    for line in path.read_text().splitlines():
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            entry.setdefault(key.strip(), value.strip())
    return entry


def check_desktop_and_metainfo(checks, root, source, repository_url):
    desktop = root / f"usr/share/applications/{APP_ID}.desktop"
    metainfo = root / f"usr/share/metainfo/{APP_ID}.metainfo.xml"
    if not (desktop.is_file() and metainfo.is_file()):
        return
    result = run([tool("desktop-file-validate", "desktop-file-utils"), desktop])
    checks.expect(result.returncode == 0 and not result.stdout.strip(),
                  f"desktop-file-validate:\n{result.stdout}{result.stderr}")
    appstream = tool("appstreamcli", "appstream")
    result = run([appstream, "validate", "--no-net", metainfo])
    checks.expect(result.returncode == 0, f"appstreamcli validate:\n{result.stdout}{result.stderr}")
    # The tree check also finds the desktop entry that the metainfo names as its launchable.
    result = run([appstream, "validate-tree", "--no-net", root])
    checks.expect(result.returncode == 0, f"appstreamcli validate-tree:\n{result.stdout}{result.stderr}")

    entry = desktop_entry(desktop)
    command = entry.get("Exec", "").split()[0] if entry.get("Exec") else ""
    checks.expect((root / "usr/bin" / command).is_file(), f"the desktop entry's Exec {entry.get('Exec')!r} is not in /usr/bin")
    icon = entry.get("Icon", "")
    checks.expect(any((root / "usr/share/icons/hicolor").glob(f"*/apps/{icon}.png")), f"no icon named {icon!r}")

    component = ElementTree.parse(metainfo).getroot()
    checks.expect(component.findtext("launchable") == desktop.name,
                  f"launchable {component.findtext('launchable')!r}, desktop entry {desktop.name}")
    for binary in component.iterfind("provides/binary"):
        checks.expect((root / "usr/bin" / binary.text).is_file(), f"metainfo provides {binary.text}, not in /usr/bin")
    images = [image.text for image in component.iterfind("screenshots/screenshot/image")]
    checks.expect(images, "the metainfo has no screenshot")
    for url in images:
        # A screenshot is named by its path in the repository, under the repository's web address.
        prefix = repository_url.rstrip("/") + "/"
        checks.expect(url.startswith(prefix) and (source / url[len(prefix):]).is_file(),
                      f"screenshot {url} names no file of the repository under {prefix}")


def check_programs(checks, root, version):
    environment = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "DISPLAY", "WAYLAND_DISPLAY")}
    environment["QT_QPA_PLATFORM"] = "offscreen"
    for program in ("tessolvane", "tessolvane-insert"):
        path = root / "usr/bin" / program
        if not path.is_file():
            continue
        helped = run([path, "--help"], env=environment, timeout=60)
        checks.expect(helped.returncode == 0 and helped.stdout.startswith(f"Usage: {program} "),
                      f"{program} --help: status {helped.returncode}\n{helped.stdout}{helped.stderr}")
        versioned = run([path, "--version"], env=environment, timeout=60)
        checks.expect(versioned.returncode == 0 and versioned.stdout == f"{program} {version}\n",
                      f"{program} --version: status {versioned.returncode}, {versioned.stdout!r}{versioned.stderr}")
        check_manual_page(checks, root, program, helped.stdout, version)


def check_manual_page(checks, root, program, help_text, version):
    page = root / f"usr/share/man/man1/{program}.1.gz"
    if not page.is_file():
        return
    source = gzip.decompress(page.read_bytes()).decode()
    checks.expect(f'.TH {program.upper()} "1"' in source, f"{page.name} is not the manual page of {program}(1)")
    checks.expect(f"{program} {version}" in source, f"{page.name} does not carry version {version}")
    rendered = run(["man", "--local-file", page], env={**os.environ, "MANWIDTH": "200", "LC_ALL": "C"})
    checks.expect(rendered.returncode == 0 and not rendered.stderr.strip(), f"man {page.name}:\n{rendered.stderr}")
    text = rendered.stdout
    for option in sorted(set(re.findall(r"^\s+(?:-\w, )?(--[\w-]+)", help_text, re.MULTILINE))):
        checks.expect(option in text, f"{page.name} lacks {option}, which --help lists")


def main():
    parser = argparse.ArgumentParser()
    for name in ("--cpack", "--config", "--work", "--samples", "--source", "--repository-url", "--version"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    for name, package in (("dpkg-deb", "dpkg"), ("dpkg-shlibdeps", "dpkg-dev"), ("readelf", "binutils"), ("man", "man-db")):
        tool(name, package)

    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    deb = make_package(args, work)
    root = work / "root"
    subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)

    checks = Checks()
    check_control(checks, deb, args.version)
    check_files(checks, root, Path(args.samples))
    check_desktop_and_metainfo(checks, root, Path(args.source), args.repository_url)
    check_programs(checks, root, args.version)
    check_lintian(checks, deb)
    if checks.failures:
        sys.exit("check_package: " + str(len(checks.failures)) + " failed:\n- " + "\n- ".join(checks.failures))
    print(f"check_package: {deb.name} is complete")


if __name__ == "__main__":
    main()
