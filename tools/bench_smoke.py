#!/usr/bin/env python3
"""Runs each benchmark once at its smallest setting, each in a process of its own.

    bench_smoke.py PROGRAM SHARD SHARDS

PROGRAM holds every benchmark; the families (a benchmark's name before its
first '/') are dealt round the SHARDS, and this run takes those of SHARD
(1-based). Of each family the instance whose numbers add up least runs for one
iteration. A crash, an abort, a sanitizer report or a benchmark's own error
fails the run, naming the benchmark.
"""
import json
import re
import subprocess
import sys
import time


def smallest_instances(program):
    listed = subprocess.run([program, "--benchmark_list_tests=true"], capture_output=True, text=True, check=True)
    smallest = {}
    for name in listed.stdout.split():
        family = name.split("/")[0]
        size = sum(int(n) for n in re.findall(r"\d+", name[len(family):]))
        if family not in smallest or size < smallest[family][0]:
            smallest[family] = (size, name)
    return [smallest[f][1] for f in sorted(smallest)]


def literal(name):
    """The benchmark filter (an extended regular expression) matching name alone."""
    return "^" + re.sub(r"([.\[\]{}()\\*+?^$|])", r"\\\1", name) + "$"


def run_once(program, name):
    run = subprocess.run([program, "--benchmark_filter=" + literal(name), "--benchmark_min_time=1e-9",
                          "--benchmark_format=json"], capture_output=True, text=True)
    if run.returncode != 0:
        return "exit status %d\n%s" % (run.returncode, run.stderr[-4000:])
    try:
        ran = json.loads(run.stdout)["benchmarks"]
    except (ValueError, KeyError):
        return "no report\n" + run.stdout[-2000:] + run.stderr[-2000:]
    if not ran:
        return "did not run"
    errors = [b.get("error_message", "") for b in ran if b.get("error_occurred")]
    return "error: " + "; ".join(errors) if errors else None


def main():
    program, shard, shards = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    names = smallest_instances(program)[shard - 1::shards]
    failed = 0
    for name in names:
        start = time.monotonic()
        fault = run_once(program, name)
        print("%s %5.1f s  %s" % ("FAILED" if fault else "ok    ", time.monotonic() - start, name), flush=True)
        if fault:
            print(fault, flush=True)
            failed += 1
    print("%d of %d benchmarks failed" % (failed, len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
