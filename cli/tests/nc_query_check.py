#!/usr/bin/env python3
"""Checks `quadrel-cli info` and `entities` on an NC program (.txt, upper-case extension too): the
drawing's JSON fields, filled from the program; and that every NC program extension, in any case, is
read as a program.

usage: nc_query_check.py QUADREL_CLI PROGRAM
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ARRAYS_OF = {"LINE": [0, 1, 2, 3, 4, 5], "ARC": [0, 1, 2, 3, 4, 6]}


def run(cli, *words):
    result = subprocess.run([cli, *words], capture_output=True, text=True)
    assert result.returncode == 0, f"{words}: exit {result.returncode}: {result.stderr}"
    return result.stdout


def main():
    cli, program = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        upper = os.path.join(work, "PROGRAM.TXT")
        shutil.copy(program, upper)
        info = json.loads(run(cli, "info", upper))
        assert info["kind"] == "nc", info
        assert info["data_count"] == 6 and info["entities"] == 6, info
        assert info["types"] == {"LINE": 4, "ARC": 2}, info
        assert info["fit"] == [0.0, 0.0, 0.0, 15.5, 15.0, 1.0], info["fit"]
        assert info["drawing_size"] is None, info

        lines = run(cli, "entities", upper).splitlines()
        assert len(lines) == 6, lines
        for number, line in enumerate(lines):
            entity = json.loads(line)
            assert entity["id"] == number and entity["count"] == 1 and not entity["selected"], entity
            assert entity["rgb"] == [255, 255, 255] and entity["color"] == 0, entity
            assert entity["layer"] is None and "text" not in entity, entity
            filled = [i for i, values in enumerate(entity["a"]) if values]
            assert len(entity["a"]) == 13 and filled == ARRAYS_OF[entity["name"]], entity
        first = json.loads(lines[0])
        assert first["type"] == 1 and first["a"][3] == [10.0] and first["box"] == [0.0, 0.0, 10.0, 0.0], first

        for name in ["p.nc", "p.ngc", "P.GCODE", "p.Gc", "p.tap", "p.CNC"]:
            renamed = os.path.join(work, name)
            shutil.copy(program, renamed)
            info = json.loads(run(cli, "info", renamed))
            assert info["kind"] == "nc" and info["entities"] == 6, (name, info)

        missing = subprocess.run([cli, "info", os.path.join(work, "missing.nc")], capture_output=True)
        assert missing.returncode == 2, missing.returncode
    print("nc info and entities: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
