#!/usr/bin/env python3
"""Checks the examples: the generator still gives exactly the committed files; ezdxf reads every
drawing strictly (no auditor errors or fixes) and counts the same entities of each kind as
`quadrel-cli info`; KwNC reads every program in the dialect its name promises without bad arcs, and
the program's cut path is as long as the contours of its drawing, both measured by ezdxf.

usage: check_examples.py QUADREL_CLI EXAMPLES_DIR WORK_DIR
Exit 77 (skipped) when ezdxf is not importable.
"""
import collections
import filecmp
import json
import math
import os
import subprocess
import sys

SKIPPED = 77
SYSTEM_PYTHON = "/usr/bin/python3"

# Program, the dialect its reading must have, the drawing it cuts and that drawing's cut layers.
PROGRAMS = [("bracket.nc", "machine", "bracket.dxf", {"CONTOUR"}),
            ("flange.ngc", "standard", "flange.dxf", {"CONTOUR", "HOLES"})]


def import_ezdxf():
    try:
        import ezdxf  # noqa: F401
        return True
    except ImportError:
        if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON):
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
        return False


def run(*words):
    result = subprocess.run(list(words), capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(words)}: exit {result.returncode}: {result.stderr}")
    return result.stdout


def path_length(doc, layers=None):
    """Length of the model space's curves (on the given layers), flattened to 0.0001."""
    from ezdxf import path
    total = 0.0
    for entity in doc.modelspace():
        if layers is not None and entity.dxf.layer not in layers:
            continue
        points = list(path.make_path(entity).flattening(0.0001))
        total += sum(math.dist(a, b) for a, b in zip(points, points[1:]))
    return total


def check_generator(examples, work):
    generated = os.path.join(work, "generated")
    run(sys.executable, os.path.join(examples, "generate.py"), generated)
    made = sorted(os.listdir(generated))
    committed = sorted(n for n in os.listdir(examples) if os.path.isfile(os.path.join(examples, n))
                       and n.rsplit(".", 1)[-1] in ("dxf", "nc", "ngc"))
    assert made == committed, f"generated {made}, committed {committed}"
    for name in made:
        assert filecmp.cmp(os.path.join(generated, name), os.path.join(examples, name), shallow=False), \
            f"{name}: the generator no longer gives the committed file; run examples/generate.py"
    return made


def check_drawing(cli, path):
    import ezdxf
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = [f"{e.code}: {e.message}" for e in auditor.errors + auditor.fixes]
    assert not problems, f"{path}: ezdxf's auditor: {problems}"
    theirs = collections.Counter(e.dxftype() for e in doc.modelspace())
    ours = json.loads(run(cli, "info", path))
    assert ours["kind"] == "dxf" and ours["types"] == dict(theirs), f"{path}: ours {ours['types']}, ezdxf {theirs}"


def check_program(cli, examples, work, name, dialect, drawing, layers):
    import ezdxf
    path = os.path.join(examples, name)
    info = json.loads(run(cli, "info", path))
    assert info["kind"] == "nc" and info["entities"] > 0, info
    assert info["dialect"] == dialect and info["bad_arcs"] == 0, f"{name}: {info}"
    as_dxf = os.path.join(work, name + ".dxf")
    run(cli, "nc2dxf", path, as_dxf)
    cut = path_length(ezdxf.readfile(as_dxf))
    contours = path_length(ezdxf.readfile(os.path.join(examples, drawing)), layers)
    assert abs(cut - contours) <= 1e-4 * contours, f"{name}: cut path {cut}, contours of {drawing} {contours}"


def main():
    if not import_ezdxf():
        print("python3-ezdxf missing: skipped")
        return SKIPPED
    cli, examples, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    names = check_generator(examples, work)
    for name in names:
        if name.endswith(".dxf"):
            check_drawing(cli, os.path.join(examples, name))
    checked = {program for program, *_ in PROGRAMS}
    assert checked == {n for n in names if not n.endswith(".dxf")}, f"programs without a check: {names}"
    for program in PROGRAMS:
        check_program(cli, examples, work, *program)
    print(f"examples: {len(names)} files ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
