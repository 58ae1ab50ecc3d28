#!/usr/bin/python3
"""Runs the Open XML SDK validator on the output of every insertion run and on the inputs, and fails
when an output has an error that none of its inputs already had (errors compared by type, id, part
and description, with numbers taken out, since ids and positions change in a merge).

Usage: check_validator.py VALIDATOR INPUTS OUTPUTS"""

import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import output_scenarios as scenarios


def kind(error):
    """What an error is, without the numbers that a merge changes (ids, positions, part numbers)."""
    return tuple(re.sub(r"\d+", "#", error.get(key, "")) for key in ("errorType", "id", "path", "description"))


def errors(validator, path):
    result = subprocess.run([validator, path], capture_output=True, text=True, timeout=300)
    if result.returncode not in (0, 1):
        sys.exit("the validator could not run on %s: %s" % (path, result.stderr.strip()))
    report = json.loads(result.stdout)
    return {kind(error) for error in report.get("errors", [])}, report.get("errors", [])


def main(validator, inputs, outputs):
    documents = [scenarios.input_path(inputs, name) for name in scenarios.MASTERS + sorted(scenarios.FIRST_TEXT)]
    results = [os.path.join(outputs, scenario.output) for scenario in scenarios.SCENARIOS]
    missing = [path for path in results if not os.path.exists(path)]
    if missing:
        sys.exit("no output: " + ", ".join(missing))
    with ThreadPoolExecutor(max_workers=2) as pool:
        reports = dict(zip(documents + results, pool.map(lambda path: errors(validator, path), documents + results)))
    failed = 0
    for scenario, result in zip(scenarios.SCENARIOS, results):
        sources = [scenarios.input_path(inputs, name) for name in [scenario.master] + scenario.documents]
        known = set().union(*(reports[source][0] for source in sources))
        new = [error for error in reports[result][1] if kind(error) not in known]
        for error in new:
            print(json.dumps(error, indent=1))
        print("%s: %d error(s) of its own, %d already in its inputs"
              % (scenario.name, len(new), len(reports[result][1]) - len(new)))
        failed += bool(new)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
