#!/usr/bin/env python3
"""Checks `quadrel-cli nc2dxf` with ezdxf as the independent reader of what it writes.

Every NC program of the corpus converts (exit 0) in every --dialect into a drawing that ezdxf reads
strictly and that holds only LINE and ARC entities; the entities equal a hand check of the blocks
of a program read in the machine dialect, in the standard dialect and in the default (auto). Exit 0 when all pass, 1 on a failure, 77 (skipped) without ezdxf or corpus.

usage: nc2dxf_check.py QUADREL_CLI CORPUS_NC_DIR WORK_DIR
"""
import math
import os
import subprocess
import sys

SKIPPED = 77

# Debian installs python3-ezdxf for its own interpreter; another python3 found first on the PATH (a
# version manager's, say) does not see it, so the check runs again under the system's interpreter.
SYSTEM_PYTHON = "/usr/bin/python3"

try:
    import ezdxf
except ImportError:
    if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and not os.environ.get("KW_NC2DXF_CHECK_REEXEC"):
        os.environ["KW_NC2DXF_CHECK_REEXEC"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("ezdxf is not importable: skipped", file=sys.stderr)
    sys.exit(SKIPPED)

# Machine dialect: G0 with a blank is code 00 and "G2 " code 20 (skipped), so the first G02 runs
# from (-5, 0) with the radius its I and J give; every arc is stored counter-clockwise.
CIRCLE_MACHINE_ARCS = [
    ((-5.0, -5.0), 5.0, math.degrees(math.atan2(5.0, 10.0)), 90.0),
    ((0.0, 0.0), 5.0, -90.0, 0.0),
    ((0.0, 0.0), 5.0, 180.0, -90.0),
]
# Standard dialect (and auto, which keeps the reading with more entities): G2 is G02, so the path is
# the whole circle about (0, 0) in four clockwise quarters from (-5, 0).
CIRCLE_STANDARD_ARCS = [
    ((0.0, 0.0), 5.0, 90.0, 180.0),
    ((0.0, 0.0), 5.0, 0.0, 90.0),
    ((0.0, 0.0), 5.0, -90.0, 0.0),
    ((0.0, 0.0), 5.0, 180.0, -90.0),
]
DIALECTS = ("auto", "machine", "standard")
# Values are written with seven decimals.
TOLERANCE = 1e-6


def close(a, b):
    return abs(a - b) <= TOLERANCE


def convert(cli, program, output, *options):
    result = subprocess.run([cli, "nc2dxf", program, output, *options], capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"nc2dxf {program}: exit {result.returncode}: {result.stderr.strip()}")
    return ezdxf.readfile(output).modelspace()


def check_circle(cli, corpus, work):
    program = os.path.join(corpus, "cncjs/circle.nc")
    for options, arcs in ((["--dialect", "machine"], CIRCLE_MACHINE_ARCS), (["--dialect", "standard"],
                          CIRCLE_STANDARD_ARCS), ([], CIRCLE_STANDARD_ARCS)):
        entities = list(convert(cli, program, os.path.join(work, "circle.dxf"), *options))
        assert [e.dxftype() for e in entities] == ["ARC"] * len(arcs), (options, [e.dxftype() for e in entities])
        for arc, (centre, radius, start, end) in zip(entities, arcs):
            got = (arc.dxf.center.x, arc.dxf.center.y, arc.dxf.radius, arc.dxf.start_angle, arc.dxf.end_angle)
            want = (centre[0], centre[1], radius, start, end)
            assert all(close(g, w) for g, w in zip(got, want)), f"circle.nc {options} arc {got} != {want}"


def check_sample(cli, corpus, work):
    entities = list(convert(cli, os.path.join(corpus, "bcnc/sample.gcode"), os.path.join(work, "sample.dxf")))
    assert len(entities) == 393 and all(e.dxftype() == "LINE" for e in entities), len(entities)
    first = entities[0]
    got = (first.dxf.start.x, first.dxf.start.y, first.dxf.end.x, first.dxf.end.y)
    want = (0.3201, 3.4246, 0.3215, 3.3980)  # G00 X0.3201Y3.4246, G01 Z..., G01 X0.3215Y3.3980
    assert all(close(g, w) for g, w in zip(got, want)), f"sample.gcode first line {got} != {want}"
    for previous, line in zip(entities, entities[1:]):  # one connected path
        assert close(previous.dxf.end.x, line.dxf.start.x) and close(previous.dxf.end.y, line.dxf.start.y)


def check_every_program(cli, corpus, work):
    count = 0
    for directory, _, names in os.walk(corpus):
        for name in sorted(names):
            if name.endswith((".tsv", ".md")):
                continue
            program = os.path.join(directory, name)
            output = os.path.join(work, "sweep.dxf")
            for dialect in DIALECTS:
                kinds = {e.dxftype() for e in convert(cli, program, output, "--dialect", dialect)}
                assert kinds <= {"LINE", "ARC"}, f"{program} ({dialect}): {kinds}"
            count += 1
    assert count > 40, count


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    cli, corpus, work = sys.argv[1:]
    if not os.path.isdir(corpus):
        print(f"no corpus at {corpus}: skipped", file=sys.stderr)
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    failures = 0
    for check in (check_circle, check_sample, check_every_program):
        try:
            check(cli, corpus, work)
            print(f"{check.__name__}: ok")
        except (AssertionError, ezdxf.DXFError, OSError) as error:
            print(f"{check.__name__}: FAILED: {error}", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
