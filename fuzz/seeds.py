#!/usr/bin/env python3
"""Seeds for a fuzz target from the project's test tables: every string literal of the given test sources
(adjacent literals joined, C escapes decoded), one corpus file per distinct text.

    fuzz/seeds.py OUTDIR [--prefix HEX] [--min N] SOURCE...

--prefix puts the given bytes (hex) before each text, for targets whose first bytes pick options."""
import argparse
import hashlib
import os
import re

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
JOINED = re.compile(r'"((?:[^"\\\n]|\\.)*)"(?:\s*"((?:[^"\\\n]|\\.)*)")+')


def decode(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != '\\':
            out += c.encode('utf-8')
            i += 1
            continue
        n = body[i + 1]
        simple = {'n': 10, 't': 9, 'r': 13, '0': 0, '\\': 92, '"': 34, "'": 39, 'a': 7, 'b': 8, 'f': 12, 'v': 11}
        if n == 'x':
            m = re.match(r'[0-9a-fA-F]{1,2}', body[i + 2:])
            out.append(int(m.group(0), 16))
            i += 2 + len(m.group(0))
        elif n in '01234567' and re.match(r'[0-7]{1,3}', body[i + 1:]).group(0) != '0':
            m = re.match(r'[0-7]{1,3}', body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(simple.get(n, ord(n)))
            i += 2
    return bytes(out)


def texts(source):
    code = open(source, encoding='utf-8', errors='replace').read()
    code = re.sub(r'R"(\w*)\((.*?)\)\1"', lambda m: '"' + m.group(2).replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"', code, flags=re.S)
    # Adjacent literals form one text.
    code = re.sub(r'"\s*\n\s*"', '', code)
    code = re.sub(r'"\s+"', '', code)
    for line in code.split('\n'):
        if line.lstrip().startswith('#include'):
            continue
        for m in LITERAL.finditer(line):
            yield decode(m.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('outdir')
    parser.add_argument('--prefix', default='')
    parser.add_argument('--min', type=int, default=2)
    parser.add_argument('sources', nargs='+')
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    prefix = bytes.fromhex(args.prefix)
    count = 0
    for source in args.sources:
        for text in texts(source):
            if len(text) < args.min:
                continue
            data = prefix + text
            name = os.path.join(args.outdir, 'seed-' + hashlib.sha1(data).hexdigest()[:16])
            if not os.path.exists(name):
                with open(name, 'wb') as f:
                    f.write(data)
                count += 1
    print(f'{count} seeds in {args.outdir}')


if __name__ == '__main__':
    main()
