#!/usr/bin/env python3
"""Checks the user guide: every picture it names exists, and every command its shell blocks show
runs. quadrel-cli lines run as written, with the build's programs first on the path, in a scratch
folder holding a copy of the examples; a line that starts the editor runs under a virtual X server
with a screenshot that ends the run (skipped without xvfb-run).
Usage: check_guide.py GUIDE BIN_DIR EXAMPLES_DIR"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def shell_lines(text):
    for block in re.findall(r"```sh\n(.*?)```", text, re.S):
        for line in block.splitlines():
            if line.strip():
                yield line.strip()


def main():
    guide, bin_dir, examples = sys.argv[1:4]
    text = open(guide, encoding="utf-8").read()
    failures = []
    pictures = re.findall(r"!\[[^\]]*\]\(([^)]+)\)", text)
    if not pictures:
        failures.append("the guide shows no pictures")
    for picture in pictures:
        path = os.path.join(os.path.dirname(guide), picture)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            failures.append("missing picture " + picture)

    lines = list(shell_lines(text))
    if not lines:
        failures.append("the guide shows no commands")
    environment = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
    environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copytree(examples, os.path.join(scratch, "examples"))
        for line in lines:
            command = line
            if line.startswith("quadrel "):
                if not shutil.which("xvfb-run"):
                    print("xvfb-run missing, not run: " + line)
                    continue
                command = ('timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" ' + line +
                           " --screenshot guide-check.png --exit-after-screenshot")
            result = subprocess.run(["bash", "-c", command], cwd=scratch, env=environment,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            if result.returncode != 0:
                failures.append("exit %d: %s\n%s" % (result.returncode, line, result.stderr[-2000:]))
            else:
                print("ran: " + line)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
