#!/usr/bin/env python3
"""Checks quadrel-cli's help and version: --help, -h and help print the usage with exit 0 and list
every command; help COMMAND and COMMAND --help show the command's usage, explain every option the
usage names, and give an example that runs (from a folder holding a copy of examples/); --version
prints the project's version; usage errors exit 2 with the usage on standard error.

usage: help_check.py QUADREL_CLI VERSION EXAMPLES_DIR
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile


def run(cli, *words, cwd=None):
    return subprocess.run([cli, *words], capture_output=True, text=True, cwd=cwd)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    cli, version, examples = sys.argv[1:4]
    cli = os.path.abspath(cli)
    usage = run(cli, "--help")
    expect(usage.returncode == 0 and usage.stdout.startswith("usage: quadrel-cli"), f"--help: {usage}")
    for words in (["-h"], ["help"]):
        other = run(cli, *words)
        expect(other.returncode == 0 and other.stdout == usage.stdout, f"{words} differs from --help")
    commands = re.findall(r"^  quadrel-cli (\S+)", usage.stdout, re.M)
    expect(len(commands) >= 9, f"commands listed: {commands}")

    shown = run(cli, "--version")
    expect(shown.returncode == 0 and shown.stdout == f"quadrel-cli {version}\n", f"--version: {shown}")

    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(examples, os.path.join(work, "examples"))
        for command in commands:
            helped = run(cli, "help", command)
            expect(helped.returncode == 0, f"help {command}: {helped}")
            expect(run(cli, command, "--help").stdout == helped.stdout, f"{command} --help differs")
            text = helped.stdout
            usage_part, _, rest = text.partition("\n\n")
            options_part = rest.partition("Example:")[0]
            for option in sorted(set(re.findall(r"--[a-z-]+", usage_part))):
                expect(re.search(rf"^  {option}\b", options_part, re.M), f"help {command}: {option} unexplained")
            example = text.rpartition("Example:\n")[2].strip()
            words = shlex.split(example)
            expect(words[:2] == ["quadrel-cli", command], f"help {command}: example {example}")
            ran = run(cli, *words[1:], cwd=work)
            expect(ran.returncode == 0, f"example of {command} fails: {example}: {ran.stderr}")

    for words in ([], ["--bogus"], ["help", "no-such-command"], ["info", "--bogus", "x", "a.dxf"]):
        refused = run(cli, *words)
        expect(refused.returncode == 2 and "usage: quadrel-cli" in refused.stderr and not refused.stdout,
               f"{words}: {refused}")
    print(f"help of {len(commands)} commands: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
