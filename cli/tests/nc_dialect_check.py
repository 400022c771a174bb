#!/usr/bin/env python3
"""Checks --dialect auto|machine|standard of `quadrel-cli info`, `entities` and `nc2dxf` on a program
in the standard dialect: which reading each one keeps, its bad arcs, and a word that names no dialect.

usage: nc_dialect_check.py QUADREL_CLI PROGRAM WORK_DIR
"""
import json
import os
import subprocess
import sys


def run(cli, *words, code=0):
    result = subprocess.run([cli, *words], capture_output=True, text=True)
    assert result.returncode == code, f"{words}: exit {result.returncode}, wanted {code}: {result.stderr}"
    return result.stdout


def info(cli, program, *options):
    return json.loads(run(cli, "info", program, *options))


def main():
    cli, program, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)

    machine = info(cli, program, "--dialect", "machine")
    assert machine["entities"] == 0 and machine["dialect"] == "machine" and machine["bad_arcs"] == 0, machine
    standard = info(cli, program, "--dialect", "standard")
    assert standard["dialect"] == "standard" and standard["bad_arcs"] == 1, standard
    assert standard["types"] == {"LINE": 3, "ARC": 1}, standard
    assert standard["fit"] == [0.0, 0.0, 0.0, 10.0, 15.0, 1.0], standard["fit"]
    assert info(cli, program) == standard  # auto keeps the reading with more entities
    assert info(cli, program, "--dialect", "auto") == standard

    lines = [json.loads(line) for line in run(cli, "entities", program, "--dialect", "standard").splitlines()]
    assert [entity["name"] for entity in lines] == ["LINE", "LINE", "ARC", "LINE"], lines
    arc = lines[2]  # N50 G3 X0 Y10 R5 from (10, 10): the upper half circle about (5, 10)
    assert arc["a"][0] == [5.0] and arc["a"][1] == [10.0] and arc["a"][6] == [5.0], arc
    assert abs(arc["a"][3][0]) < 1e-9 and abs(arc["a"][4][0] - 180.0) < 1e-9, arc
    assert lines[3]["a"][3] == [0.0] and lines[3]["a"][4] == [0.0], lines[3]  # the bad arc, a straight line
    assert run(cli, "entities", program, "--dialect", "machine") == ""

    output = os.path.join(work, "standard.dxf")
    run(cli, "nc2dxf", program, output, "--dialect", "standard")
    with open(output) as drawing:
        text = drawing.read()
    assert text.count("\nARC\n") == 1 and text.count("\nLINE\n") == 3, "nc2dxf --dialect standard"

    for words in (["info", program], ["entities", program], ["nc2dxf", program, output]):
        run(cli, *words, "--dialect", "fanuc", code=2)
    print("nc dialect option: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
