#!/usr/bin/python3
"""Runs the benchmark's contenders on the same inputs and prints the results as a Markdown table.
Called by scripts/bench, which builds the programs and generates the inputs first.

Each contender runs as a child process: wall time is measured around it; its processor time
(user + system) and peak memory (maximum resident set size) are what the kernel reports for that
child (wait4). The table's ratios use processor time, which other load on a shared machine disturbs far
less than wall time; the goals that are about waiting use wall time.
"""
import argparse
import os
import platform
import shutil
import statistics
import sys
import tempfile
import time
import zipfile
from pathlib import Path

MARKER = "[[INSERT DOCUMENTS HERE]]"


def run_measured(command, cwd):
    """Runs `command` (stdout discarded); returns (wall seconds, processor seconds, peak resident
    bytes) of that child."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
            os.execv(command[0], [str(c) for c in command])
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"bench: {command[0]} failed with status {code}")
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def inflated_size(path):
    with zipfile.ZipFile(path) as package:
        return sum(info.file_size for info in package.infolist())


def typical(repeat, measure):
    """Runs `measure` `repeat` times; returns each figure's median (wall time, processor time,
    peak memory), so that one run slowed by other work on the machine does not decide."""
    results = [measure() for _ in range(repeat)]
    return tuple(statistics.median(r[i] for r in results) for i in range(3))


def machine():
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.processor())
    memory_kb = next(int(line.split()[1]) for line in open("/proc/meminfo") if line.startswith("MemTotal"))
    return f"nproc {len(os.sched_getaffinity(0))}, {cpu}, {memory_kb / 2**20:.1f} GiB memory"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--inputs", type=Path, required=True)
    parser.add_argument("--scripts", type=Path, required=True)
    parser.add_argument("counts", type=int, nargs="+")
    args = parser.parse_args()

    repeat = int(os.environ.get("BENCH_REPEAT", "3"))
    stepwise_budget = float(os.environ.get("BENCH_STEPWISE_BUDGET", "900"))
    # docxcompose takes about a quarter of a second per document: left out above this count.
    compose_max = int(os.environ.get("BENCH_COMPOSE_MAX", "1000"))
    threads = len(os.sched_getaffinity(0))
    cli = args.build / "cli" / "tessolvane-insert"
    stepwise = args.build / "bench" / "tessolvane-bench-window"
    floor = args.build / "bench" / "tessolvane-bench-floor"
    compose = args.scripts / "bench-docxcompose.py"
    master = args.inputs / "master.docx"

    rows = []
    summary = []
    goals = []
    stepwise_per_doc = None  # seconds per document, to predict the next size of a linear run
    cli_cpu_per_doc = {}
    cli_wall_per_doc = {}
    stepwise_cpu_per_doc = {}
    work = Path(tempfile.mkdtemp(prefix="tessolvane-bench-"))
    mb = 1024 * 1024
    try:
        # The constant part of the memory goal: the program's peak when it inserts one document
        # (code, libraries, buffers).
        one_doc = [str(args.inputs / "doc0001.docx")]
        peak_one = typical(repeat, lambda: run_measured(
            [cli, "--page-breaks", "-o", work / "cli-1.docx", master, MARKER, *one_doc], work))[2]
        for n in args.counts:
            docs = [str(args.inputs / f"doc{i:04d}.docx") for i in range(1, n + 1)]
            # docxcompose takes minutes from 1000 documents on: it runs once there.
            compose_times = repeat if n < 1000 else 1
            input_bytes = sum(os.path.getsize(d) for d in docs)

            out_cli = work / f"cli-{n}.docx"
            cli_run = typical(repeat, lambda: run_measured(
                [cli, "--page-breaks", "-o", out_cli, master, MARKER, *docs], work))
            output_inflated = inflated_size(out_cli)
            out_single = work / f"cli-single-{n}.docx"
            single_run = typical(repeat, lambda: run_measured(
                [cli, "--threads", "1", "--page-breaks", "-o", out_single, master, MARKER, *docs], work))
            same_bytes = out_cli.read_bytes() == out_single.read_bytes()
            out_single.unlink()

            compose_run = None
            if n <= compose_max:
                out_compose = work / f"compose-{n}.docx"
                compose_run = typical(compose_times, lambda: run_measured(
                    ["/usr/bin/python3", compose, master, MARKER, out_compose, *docs], work))
                out_compose.unlink()

            out_floor = work / f"floor-{n}.zip"
            floor_run = typical(repeat, lambda: run_measured(
                [floor, out_floor, output_inflated, *docs], work))
            out_floor.unlink()
            out_cli.unlink()

            stepwise_run = None
            predicted = stepwise_per_doc * n if stepwise_per_doc else 0
            if n <= compose_max and predicted <= stepwise_budget:
                def stepwise_once():
                    copy = work / f"stepwise-master-{n}.docx"
                    shutil.copyfile(master, copy)
                    return run_measured([stepwise, "--page-breaks", copy, MARKER, *docs], work)
                stepwise_run = typical(repeat, stepwise_once)
                stepwise_per_doc = stepwise_run[0] / n
                stepwise_cpu_per_doc[n] = stepwise_run[1] / n

            cpu_cli = cli_run[1]
            cli_cpu_per_doc[n] = cpu_cli / n
            cli_wall_per_doc[n] = cli_run[0] / n
            rows.append((n, f"tessolvane-insert ({threads} threads)", cli_run, "1.0"))
            rows.append((n, "tessolvane-insert --threads 1", single_run, f"{single_run[1] / cpu_cli:.2f}"))
            if stepwise_run:
                rows.append((n, "window's run", stepwise_run, f"{stepwise_run[1] / cpu_cli:.2f}"))
            else:
                rows.append((n, "window's run", None, "left out" + (f": about {predicted:.0f} s expected" if predicted else "")))
            if compose_run:
                rows.append((n, "docxcompose", compose_run, f"{compose_run[1] / cpu_cli:.1f}"))
            else:
                rows.append((n, "docxcompose", None, f"left out above {compose_max} documents"))
            rows.append((n, "floor (inflate + deflate, 1 thread, zlib)", floor_run, f"{floor_run[1] / cpu_cli:.2f}"))
            peak_cli = cli_run[2]
            memory_ratio = (peak_cli - peak_one) / output_inflated
            summary.append(
                f"- {n} documents ({input_bytes / mb:.1f} MB of input, output {output_inflated / mb:.1f} MB inflated): "
                f"CLI peak memory {peak_cli / mb:.0f} MB, one document {peak_one / mb:.0f} MB; "
                f"output the same byte for byte with {threads} threads and with 1: {'yes' if same_bytes else 'NO'}")

            if n == 1000:
                if stepwise_run:
                    goals.append(("window's run / CLI, processor time, 1000 documents", stepwise_run[1] / cpu_cli, "<=", 1.5))
                goals.append(("CLI wall time / floor wall time, 1000 documents", cli_run[0] / floor_run[0], "<=", 0.6))
                if compose_run:
                    goals.append(("docxcompose / CLI, wall time, 1000 documents", compose_run[0] / cli_run[0], ">=", 300))
            if n in (1000, 10000):
                goals.append((f"(CLI peak - peak for one document) / output inflated, {n} documents", memory_ratio, "<=", 2.0))
                goals.append((f"CLI output the same with {threads} threads and 1, {n} documents", 1.0 if same_bytes else 0.0, ">=", 1.0))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if 100 in stepwise_cpu_per_doc and 1000 in stepwise_cpu_per_doc:
        goals.insert(0, ("window's run processor time per document, 1000 / 100",
                         stepwise_cpu_per_doc[1000] / stepwise_cpu_per_doc[100], "<=", 1.3))
    if 1000 in cli_cpu_per_doc and 10000 in cli_cpu_per_doc:
        goals.append(("CLI processor time per document, 10000 / 1000", cli_cpu_per_doc[10000] / cli_cpu_per_doc[1000], "<=", 1.3))
        goals.append(("CLI wall time per document, 10000 / 1000", cli_wall_per_doc[10000] / cli_wall_per_doc[1000], "<=", 1.3))

    print(f"Machine: {machine()}; tessolvane-insert ran with {threads} threads (one per processor)")
    print(f"Load average when done: {os.getloadavg()[0]:.1f}")
    print("All contenders insert with page breaks between documents and write a new file.\n")
    print("| documents | contender | wall time (s) | processor time (s) | processor ms per document | peak memory (MB) | processor time / CLI |")
    print("|---:|---|---:|---:|---:|---:|---|")
    for n, name, measured, ratio in rows:
        if measured is None:
            print(f"| {n} | {name} | | | | | {ratio} |")
        else:
            wall, cpu, peak = measured
            print(f"| {n} | {name} | {wall:.3f} | {cpu:.3f} | {cpu / n * 1000:.2f} | {peak / 2**20:.0f} | {ratio} |")
    print()
    print("\n".join(summary))
    if goals:
        print()
        print("| goal | measured | target | met |")
        print("|---|---:|---|---|")
        for name, value, relation, target in goals:
            met = value <= target if relation == "<=" else value >= target
            print(f"| {name} | {value:.2f} | {relation} {target:g} | {'yes' if met else 'no'} |")


if __name__ == "__main__":
    main()
