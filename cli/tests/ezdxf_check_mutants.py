#!/usr/bin/env python3
"""Checks the ezdxf check itself: savers that change one thing in each drawing must each be caught,
with the kind of difference that names what they changed (a byte-for-byte copy passing is the
other half, a test of its own).

usage: ezdxf_check_mutants.py EZDXF_CHECK CORPUS_DIR WORK_DIR
       ezdxf_check_mutants.py --mutate NAME IN OUT   (the saver the check runs)
Exit status 0 when every change is caught, 1 when one is not, 77 (skipped) without ezdxf or corpus.
"""
import os
import re
import subprocess
import sys

SKIPPED = 77


def records(pairs):
    """(section, start, end) of every record: the pairs from one group 0 up to the next."""
    section, start, found = None, None, []
    for index, (code, value) in enumerate(pairs + [("0", "EOF")]):
        if code.strip() != "0":
            if code.strip() == "2" and start is not None and pairs[start][1].strip() == "SECTION":
                section = value.strip()
            continue
        if start is not None:
            found.append((section, start, index))
        start = index
    return found


def first_pair(pairs, section, code, kind=None):
    for where, start, end in records(pairs):
        if where == section and (kind is None or pairs[start][1].strip() == kind):
            for index in range(start + 1, end):
                if pairs[index][0].strip() == code:
                    return index
    return None


def nudge_value(pairs):  # the first ARC's radius, by 1e-9
    index = first_pair(pairs, "ENTITIES", "40", "ARC")
    if index is not None:
        pairs[index] = (pairs[index][0], repr(float(pairs[index][1]) + 1e-9) + "\n")
    return pairs


def drop_entity(pairs):  # the last entity of the ENTITIES section
    entities = [(start, end) for where, start, end in records(pairs)
                if where == "ENTITIES" and pairs[start][1].strip() not in ("ENDSEC", "SEQEND", "VERTEX")]
    if entities:
        start, end = entities[-1]
        del pairs[start:end]
    return pairs


def swap_entities(pairs):  # the first two entities of the ENTITIES section, if of different kinds
    entities = [(start, end) for where, start, end in records(pairs) if where == "ENTITIES"][1:3]
    if len(entities) == 2 and pairs[entities[0][0]][1] != pairs[entities[1][0]][1]:
        (a, b), (c, d) = entities
        pairs[a:d] = pairs[c:d] + pairs[a:b]
    return pairs


def layer_colour(pairs):  # the first layer's colour, switched off (negated)
    index = first_pair(pairs, "TABLES", "62", "LAYER")
    if index is not None:
        pairs[index] = (pairs[index][0], str(-int(pairs[index][1])) + "\n")
    return pairs


def header_value(pairs):  # $LUPREC, one more
    for index, (code, value) in enumerate(pairs[:-1]):
        if code.strip() == "9" and value.strip() == "$LUPREC":
            pairs[index + 1] = (pairs[index + 1][0], str(int(pairs[index + 1][1]) + 1) + "\n")
    return pairs


def entity_handle(pairs):  # the first entity's handle, to one no record has
    index = first_pair(pairs, "ENTITIES", "5")
    if index is not None:
        pairs[index] = (pairs[index][0], "FFFFF\n")
    return pairs


def drop_reactors(pairs):  # the first object's reactor list
    for where, start, end in records(pairs):
        if where == "OBJECTS":
            groups = [i for i in range(start, end) if pairs[i][0].strip() == "102"]
            if len(groups) >= 2:
                del pairs[groups[0]:groups[1] + 1]
                break
    return pairs


# name: (change, what the check must report)
MUTANTS = {
    "nudge-value": (nudge_value, r"entity ARC attribute radius"),
    "drop-entity": (drop_entity, r"missing-entity \S+"),
    "swap-entities": (swap_entities, r"entity-order"),
    "layer-colour": (layer_colour, r"table LAYER attribute color"),
    "header-value": (header_value, r"header variable \$LUPREC"),
    "entity-handle": (entity_handle, r"entity \S+ attribute handle"),
    "drop-reactors": (drop_reactors, r"object \S+ other groups"),
}


def mutate(name, source, target):
    with open(source, encoding="latin-1", newline="") as stream:
        lines = stream.readlines()
    pairs = list(zip(lines[0::2], lines[1::2]))
    pairs = MUTANTS[name][0](pairs)
    with open(target, "w", encoding="latin-1", newline="") as stream:
        stream.writelines(line for pair in pairs for line in pair)


def main():
    if sys.argv[1] == "--mutate":
        mutate(*sys.argv[2:5])
        return 0
    check, corpus, work = sys.argv[1:4]
    if not os.path.isdir(corpus):
        return SKIPPED
    failures = 0
    for name, (_, expected) in MUTANTS.items():
        run = subprocess.run([check, "--corpus", corpus, "--work", os.path.join(work, name), "--",
                              sys.executable, os.path.abspath(__file__), "--mutate", name],
                             capture_output=True, text=True)
        if run.returncode == SKIPPED:
            return SKIPPED
        if run.returncode != 1 or not re.search(r"^    " + expected, run.stdout, re.MULTILINE):
            failures += 1
            print("FAIL %s: not reported as /%s/ (exit %d)\n%s%s" % (name, expected, run.returncode, run.stdout,
                                                                    run.stderr))
        else:
            print("ok   %s" % name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
