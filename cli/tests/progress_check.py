#!/usr/bin/env python3
"""Checks quadrel-cli --progress: without it a command writes nothing on standard error; with it the
same command prints the same standard output and files, and standard error holds only progress lines,
per job going up and ending at 100 %, at most a line per tenth.

usage: progress_check.py QUADREL_CLI WORK_DIR
"""
import os
import re
import subprocess
import sys

LINE = re.compile(r"^quadrel-cli (\w+): (reading|exploding|offsetting|saving|tracing|planning|writing) (\d+)% \(.*\)$")


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def write_drawing(path, count):
    with open(path, "w") as out:
        out.write("0\nSECTION\n2\nENTITIES\n")
        for i in range(count):
            out.write(f"0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n{i}\n20\n0\n10\n{i + 0.5}\n20\n0\n"
                      f"10\n{i + 0.5}\n20\n0.5\n10\n{i}\n20\n0.5\n")
        out.write("0\nENDSEC\n0\nEOF\n")


def write_program(path, count):
    with open(path, "w") as out:
        out.write("G90\n")
        for i in range(count):
            out.write(f"G01X{i % 1000}.25Y{i // 1000}.5\nG03X{i % 1000}.75Y{i // 1000}.5I0.25J0\n")


def main():
    cli, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, "polylines.dxf")
    write_drawing(source, 60000)  # a few MiB: several reading reports
    program = os.path.join(work, "program.nc")
    write_program(program, 100000)  # a few MiB as well
    runs = {
        "save": (["save", source, "{out}"], ["reading", "saving"]),
        "explode": (["explode", source, "{out}", "--all"], ["reading", "exploding", "saving"]),
        "offset": (["offset", source, "{out}", "--distance", "0.1", "--pick", "-1,-1", "--ids", "1,2"],
                   ["reading", "offsetting", "saving"]),
        "info": (["info", source], ["reading"]),
        "dxf2nc": (["dxf2nc", source, "{out}", "--tool-radius", "0.1"],
                   ["reading", "tracing", "planning", "writing"]),
        "info-nc": (["info", program], ["reading"]),
        "entities-nc": (["entities", program, "--dialect", "standard"], ["reading"]),
        "nc2dxf": (["nc2dxf", program, "{out}"], ["reading", "saving"]),
    }
    for run, (words, jobs) in runs.items():
        command = words[0]
        outputs = []
        for progress in (False, True):
            out = os.path.join(work, f"{run}-{progress}.out")
            args = [cli] + [w.replace("{out}", out) for w in words] + (["--progress"] if progress else [])
            ran = subprocess.run(args, capture_output=True, text=True)
            expect(ran.returncode == 0, f"{args}: {ran.stderr}")
            written = open(out, "rb").read() if os.path.exists(out) else b""
            outputs.append((ran.stdout, written))
            if not progress:
                expect(ran.stderr == "", f"{run} without --progress wrote {ran.stderr!r}")
                continue
            seen = {}
            for line in ran.stderr.splitlines():
                match = LINE.match(line)
                expect(match and match.group(1) == command, f"{run}: not a progress line: {line!r}")
                seen.setdefault(match.group(2), []).append(int(match.group(3)))
            expect(list(seen) == jobs, f"{run}: jobs {list(seen)}, expected {jobs}")
            for job, percents in seen.items():
                expect(percents == sorted(percents) and percents[-1] == 100 and len(percents) <= 11,
                       f"{run} {job}: {percents}")
            expect(len(seen["reading"]) >= 3, f"{run}: reading reported {seen['reading']}")
        expect(outputs[0] == outputs[1], f"{run}: --progress changed the output")
    print("progress: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
