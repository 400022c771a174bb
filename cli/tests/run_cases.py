#!/usr/bin/python3
"""Runs one test of the quadrel-cli case table (cases.tsv: its header says how a line reads).

usage: run_cases.py CASES QUADREL_CLI DATA WORK CORPUS SOURCE NAME
Exit 0 when every command of the test exits as the table says and every check holds, 77 when a corpus
file it needs is missing, 1 otherwise (each failure said on stdout).
"""
import os
import re
import shlex
import shutil
import subprocess
import sys


def read_cases(path, name):
    steps = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            columns = line.split("\t")
            if len(columns) < 4:
                sys.exit(f"{path}:{number}: a case needs a name, fixtures, a command line and an exit status")
            if columns[0] == name:
                steps.append((number, columns[1], columns[2], int(columns[3]), columns[4:]))
    return steps


def place_fixtures(fixtures, data, work):
    if fixtures == "-":
        return
    for fixture in fixtures.split(","):
        if fixture.endswith("/"):
            os.makedirs(os.path.join(work, fixture), exist_ok=True)
            continue
        source, _, name = fixture.partition(":")
        shutil.copyfile(os.path.join(data, source), os.path.join(work, name or source))


def file_lines(path):
    with open(path, "rb") as file:
        return file.read().decode("utf-8", "replace").split("\n")


def check(kind_and_value, out, err, work):
    """The failure a check finds, or None."""
    lines = out.splitlines()
    for prefix in ("stdout=", "stdout~", "stdout/", "line~", "last~", "lines=", "lines~", "stderr-lines="):
        if kind_and_value.startswith(prefix):
            value = kind_and_value[len(prefix):]
            break
    else:
        kind, _, rest = kind_and_value.partition(":")
        path = os.path.join(work, rest.split(":")[0])
        if kind == "exists":
            return None if os.path.exists(path) else "missing"
        if kind == "absent":
            return None if not os.path.exists(path) else "present"
        if kind == "nonempty":
            return None if os.path.isfile(path) and os.path.getsize(path) > 0 else "missing or empty"
        if kind == "lacks":
            pattern = rest.split(":", 1)[1]
            if not os.path.isfile(path):
                return "missing"
            return "a line matches" if any(re.search(pattern, line) for line in file_lines(path)) else None
        if kind == "same":
            other = os.path.join(work, rest.split(":")[1])
            if not (os.path.isfile(path) and os.path.isfile(other)):
                return "missing"
            with open(path, "rb") as first, open(other, "rb") as second:
                return None if first.read() == second.read() else "the files differ"
        return "unknown check"
    if prefix == "stdout=":
        return None if out.rstrip("\n") == value else f"output {out!r}"
    if prefix == "stdout~":
        return None if value in out else f"output {out!r}"
    if prefix == "stdout/":
        return None if any(re.search(value, line) for line in lines) else f"output {out!r}"
    if prefix == "line~":
        first, second = value.split("~", 1)
        return None if any(first in line and second in line for line in lines) else f"output {out!r}"
    if prefix == "last~":
        return None if lines and value in lines[-1] else f"output {out!r}"
    if prefix == "lines=":
        return None if len(lines) == int(value) else f"{len(lines)} lines"
    if prefix == "lines~":
        text, _, count = value.rpartition("=")
        found = sum(text in line for line in lines)
        return None if found == int(count) else f"{found} lines hold it"
    return None if err.count("\n") == int(value) else f"error output {err!r}"


def main():
    cases, cli, data, work, corpus, source, name = sys.argv[1:8]
    steps = read_cases(cases, name)
    if not steps:
        sys.exit(f"no case named {name} in {cases}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failed = False
    for number, fixtures, command, expected_exit, checks in steps:
        place_fixtures(fixtures, data, work)
        words = [word.replace("$CORPUS", corpus).replace("$SOURCE", source) for word in shlex.split(command)]
        for word, original in zip(words, shlex.split(command)):
            if original.startswith("$CORPUS") and not os.path.exists(word):
                print(f"skipped: no {word}")
                return 77
        environment = dict(os.environ)
        while words and re.fullmatch(r"[A-Z_]+=.*", words[0]):
            key, _, value = words.pop(0).partition("=")
            environment[key] = value
        run = subprocess.run([cli] + words, cwd=work, env=environment, capture_output=True, timeout=600)
        out = run.stdout.decode("utf-8", "replace")
        err = run.stderr.decode("utf-8", "replace")
        where = f"{cases}:{number}: {command}"
        if run.returncode != expected_exit:
            print(f"FAIL {where}: exit {run.returncode}, expected {expected_exit}\n{err}")
            failed = True
        for item in checks:
            problem = check(item, out, err, work)
            if problem:
                print(f"FAIL {where}: {item}: {problem}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
