#!/usr/bin/env python3
"""Writes the queryparams target's seeds: parameter blocks and clauses of the VIEW command's tests, each
with typed values, as "block NUL clause NUL value NUL value" files in the given folder."""
import os
import sys

BLOCKS = [
    " ;from=From date~CURDATE(),1;; name=Customer~Smith ; raw=Other~x,2;bare",
    "from=From~x,1;name=Name",
    "big=Big~,1e99",
]
CLAUSES = [
    "DUE >= 'from$'", "NAME = name$", "NAME = 'name$'", "DUE>from$ AND DUE<from$",
    "NAME = 'it''s' AND X=name$", "COST > other$", "A = $", "\"'\"$$", "[it's] = name$",
    "A = 1 -- it's\nAND B = name$", "A = 1 /* it's */ AND B = name$", "A = name$ -- name$",
    "SELECT [name$] FROM t", "\"$\"$\"",
]
VALUES = ["x", "it's", "01/02/2003"]

def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    n = 0
    for block in BLOCKS:
        for clause in CLAUSES:
            for value in VALUES:
                with open(os.path.join(folder, "seed%d" % n), "wb") as f:
                    f.write("\0".join([block, clause, value, value]).encode())
                n += 1

if __name__ == "__main__":
    main()
