#!/usr/bin/env python3
"""Parses the expected text-view heading texts with an HTML5 parser.

  python3 tools/check-heading-html.py [folder]

The model tests compare the headings and HTML documents of ideas with the
committed texts in tests/data/model/headinghtml/ and need no Python. This
script checks those texts once, whenever they change: each must parse
without a single error under html5lib (Debian: python3-html5lib). Texts that
begin with "<html>" are parsed as documents, the others as fragments of a
body. The documents carry no doctype, as the program writes them; that one
error is the only one tolerated.

Exit status 0 when every text parses cleanly, 1 otherwise.
"""

import os
import sys

try:
    import html5lib
except ImportError:
    sys.exit("html5lib is missing: apt-get install python3-html5lib "
             "(and run this with the system's /usr/bin/python3)")

TOLERATED = {"expected-doctype-but-got-start-tag"}


def errors_of(text):
    parser = html5lib.HTMLParser(strict=False)
    if text.startswith("<html>"):
        parser.parse(text)
    else:
        parser.parseFragment(text, container="body")
    return [(position, code, data) for position, code, data in parser.errors
            if code not in TOLERATED]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, os.pardir, "tests", "data", "model", "headinghtml")
    names = sorted(n for n in os.listdir(folder) if n.endswith(".html"))
    if not names:
        sys.exit("no .html texts in %s" % folder)
    failed = 0
    for name in names:
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        errors = errors_of(text)
        if errors:
            failed += 1
            for (line, column), code, data in errors:
                print("%s:%d:%d: %s %s" % (name, line, column, code, data or ""))
        else:
            print("%s: ok" % name)
    print("%d of %d texts parse cleanly" % (len(names) - failed, len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
