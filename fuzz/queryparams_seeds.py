#!/usr/bin/env python3
"""Writes the queryparams target's seeds: the parameter blocks and clauses of the VIEW command's tests
(shell/tests/queryparams_tests_win.cpp, read from the test itself so new cases become seeds), each with typed
values, as "block NUL clause NUL value NUL value" files in the given folder.

    fuzz/queryparams_seeds.py OUTDIR"""
import os
import re
import sys

from seeds import decode

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "shell", "tests", "queryparams_tests_win.cpp")
LITERAL = r'"((?:[^"\\\n]|\\.)*)"'
VALUES = ["x", "it's", "01/02/2003"]


def test_body(code, name):
    start = code.index("TEST(QueryParameters, %s)" % name)
    end = code.find("\nTEST(", start + 1)
    return code[start:end if end >= 0 else len(code)]


def blocks(code):
    # The blocks the tests parse, and the odd types they loop over.
    found = [decode(m.group(1)) for m in re.finditer(r"ParseParameterBlock\(\s*" + LITERAL, code)]
    for loop in re.finditer(r"for \(const char\* block : \{([^}]*)\}", code):
        found += [decode(m.group(1)) for m in re.finditer(LITERAL, loop.group(1))]
    return found


def clauses(code):
    # The first text of each {clause, expected} row of the substitution test.
    body = test_body(code, "ValuesEnterTheClauseAsQuotedLiterals")
    return [decode(m.group(1)) for m in re.finditer(r"\{\s*" + LITERAL + r"\s*,\s*\"", body)]


def main():
    folder = sys.argv[1]
    code = open(TESTS, encoding="utf-8").read()
    found_blocks, found_clauses = list(dict.fromkeys(blocks(code))), clauses(code)
    if not found_blocks or not found_clauses:
        sys.exit("no blocks or clauses found in " + TESTS)
    os.makedirs(folder, exist_ok=True)
    n = 0
    for block in found_blocks:
        for clause in found_clauses:
            for value in VALUES:
                with open(os.path.join(folder, "seed%d" % n), "wb") as f:
                    f.write(b"\0".join([block, clause, value.encode(), value.encode()]))
                n += 1
    print(f"{n} seeds in {folder}")


if __name__ == "__main__":
    main()
