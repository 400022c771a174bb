#!/usr/bin/env python3
"""Checks the "view" of `quadrel-cli info` (the window of the editor's first view) over folders of
drawings and programs: it holds the extents ("fit") of every file with entities; a stored drawing
size that holds the extents within 1 % of their size is in view too, one that crops them is not the
view's range (the extents are); an empty drawing has none.

usage: info_view_check.py QUADREL_CLI WORK_DIR FOLDER...   (missing folders are skipped)
"""
import json
import os
import subprocess
import sys

EXTENSIONS = (".dxf", ".nc", ".txt", ".ngc", ".gcode", ".gc", ".tap", ".cnc")


def info(cli, path):
    """The info object, or None for a file refused as no drawing (one without any section; the
    library's corpus test holds that to the corpus manifest)."""
    result = subprocess.run([cli, "info", path], capture_output=True, text=True)
    if result.returncode == 2 and "holds no DXF section" in result.stderr:
        return None
    assert result.returncode == 0, f"{path}: exit {result.returncode}: {result.stderr}"
    return json.loads(result.stdout)


def holds(outer, x0, y0, x1, y1, slack=0.0):
    return outer[0] <= x0 + slack and outer[1] <= y0 + slack and outer[2] >= x1 - slack and outer[3] >= y1 - slack


def main():
    cli, work, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    files = sorted(os.path.join(root, name) for folder in folders if os.path.isdir(folder)
                   for root, _, names in os.walk(folder) for name in names if name.lower().endswith(EXTENSIONS))
    failures, cropped = [], 0
    for path in files:
        facts = info(cli, path)
        if facts is None:
            continue
        view, fit = facts["view"], facts["fit"]
        if facts["entities"] == 0 or fit is None:
            continue
        x0, y0, x1, y1 = fit[0], fit[1], fit[3], fit[4]
        tiny = 1e-9 * max(x1 - x0, y1 - y0, 1.0)
        if view is None or not holds(view, x0, y0, x1, y1, -tiny):
            failures.append(f"{path}: view {view} does not hold the extents {fit}")
            continue
        size = facts["drawing_size"]
        if not size or not (size[0] < size[3] and size[1] < size[4]) or abs(size[0]) > 1e19:
            continue
        slack_x, slack_y = 0.01 * (x1 - x0), 0.01 * (y1 - y0)
        held = size[0] <= x0 + slack_x and size[1] <= y0 + slack_y and size[3] >= x1 - slack_x and size[4] >= y1 - slack_y
        if held and not holds(view, size[0], size[1], size[3], size[4], -tiny):
            failures.append(f"{path}: view {view} leaves out the stored size {size} that holds the extents")
        if not held:
            cropped += 1
            # The range is the extents: the control makes it square with a margin of 0.1 % and widens
            # it to the window's aspect (wider than high), so the window is as high as the extents' longer side.
            height = view[3] - view[1]
            if abs(height - 1.002 * max(x1 - x0, y1 - y0)) > 1e-6 * height:
                failures.append(f"{path}: view {view} is not the range of the extents {fit}")
    empty = os.path.join(work, "empty.dxf")
    with open(empty, "w") as file:
        file.write("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n")
    if info(cli, empty)["view"] is not None:
        failures.append("an empty drawing has a view")
    for failure in failures:
        print(failure)
    print(f"{len(files)} files, {cropped} with a stored size that crops their extents, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
