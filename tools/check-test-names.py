#!/usr/bin/env python3
"""Fails when two sources of one test executable define the same name with
external linkage in a way the linker would not report.

Every test source of a folder is linked into one executable. A class defined
in two of them under the same name (outside an anonymous namespace) gives the
program two definitions of its inline member functions, vtable and type
information; the linker keeps one of each without a word, so one test would
silently run the other's code. The same holds for inline functions, inline
variables and templates. Strong definitions (plain functions and variables,
a Q_OBJECT class's meta-object) already stop the link, but they are reported
here as well, with the file names.

    tools/check-test-names.py [--stamp FILE] SOURCE...

Reads each source once without preprocessing: comments, literals and
preprocessor lines are dropped, braces are followed, and namespace-scope
definitions outside anonymous namespaces are collected. Writes FILE when
every name is unique, so that a build step reruns only when a source changes.
"""

import os
import re
import sys

TOKEN = re.compile(r"""
      (?P<ws>\s+)
    | (?P<comment>//[^\n]*|/\*.*?\*/)
    | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")
    | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
    | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
    | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
    | (?P<ident>[A-Za-z_]\w*)
    | (?P<punct>::|->|\.\.\.|[{}()\[\];:<>=,&*~.!?+\-/%^|#@$\\])
""", re.S | re.X)

CLASS_KEYS = {"class", "struct", "union"}


def strip_preprocessor(text):
    """The text with every preprocessor line (and its continuations) blanked,
    keeping the line count for messages."""
    out = []
    continued = False
    for line in text.split("\n"):
        if continued or line.lstrip().startswith("#"):
            continued = line.rstrip().endswith("\\")
            out.append("")
        else:
            out.append(line)
    return "\n".join(out)


def tokens(text):
    """(kind, value, line) of every token that matters."""
    line = 1
    pos = 0
    while pos < len(text):
        match = TOKEN.match(text, pos)
        if not match:
            # Anything unexpected is a one-character token.
            yield "punct", text[pos], line
            pos += 1
            continue
        kind = match.lastgroup
        if kind == "delim":
            kind = "raw"
        value = match.group(0)
        if kind in ("raw", "string", "char"):
            yield "literal", value, line
        elif kind in ("ident", "punct", "number"):
            yield kind, value, line
        line += value.count("\n")
        pos = match.end()


def skip_balanced(head, i, opening, closing):
    """Index after the bracket that closes head[i] (an opening bracket)."""
    depth = 0
    while i < len(head):
        value = head[i][1]
        if value == opening:
            depth += 1
        elif value == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def drop_macro_calls(head):
    """Removes leading macro invocations written without a semicolon at
    namespace scope (Q_DECLARE_METATYPE(X), QTEST_MAIN(X) ...)."""
    while (len(head) >= 2 and head[0][0] == "ident" and re.fullmatch(r"[A-Z][A-Z0-9_]+", head[0][1])
           and head[1][1] == "("):
        head = head[skip_balanced(head, 1, "(", ")"):]
    return head


def class_name(head):
    """The name a class definition head introduces, or None when the head
    opens something else (a function, an initialiser, an enum ...)."""
    i = 0
    if head and head[0][1] == "template":
        if len(head) > 1 and head[1][1] == "<":
            i = skip_balanced(head, 1, "<", ">")
    if i >= len(head) or head[i][1] not in CLASS_KEYS:
        return None
    i += 1
    # Attributes and alignment: [[...]], alignas(...), export macros.
    while i < len(head):
        if head[i][1] == "[":
            i = skip_balanced(head, i, "[", "]")
        elif head[i][1] == "alignas" and i + 1 < len(head) and head[i + 1][1] == "(":
            i = skip_balanced(head, i + 1, "(", ")")
        elif (head[i][0] == "ident" and re.fullmatch(r"[A-Z][A-Z0-9_]+", head[i][1])
              and i + 1 < len(head) and head[i + 1][0] == "ident"):
            i += 1
        else:
            break
    name = []
    while i < len(head) and head[i][0] == "ident":
        name.append(head[i][1])
        i += 1
        if i < len(head) and head[i][1] == "::":
            name.append("::")
            i += 1
        else:
            break
    if not name:
        return None  # an unnamed class: nothing to collide
    if i < len(head) and head[i][1] == "<":
        # A specialisation: its arguments are part of its name.
        end = skip_balanced(head, i, "<", ">")
        name.extend(value for _, value, _ in head[i:end])
        i = end
    if i < len(head) and head[i][1] == "final":
        i += 1
    if i == len(head) or head[i][1] == ":":
        return "".join(name)
    return None


def function_name(head):
    """The name of an inline function or function template defined at
    namespace scope by this head; None for any other head (a plain function
    with external linkage is a strong symbol, which the linker reports)."""
    words = [value for _, value, _ in head]
    if "(" not in words:
        return None
    paren = words.index("(")
    before = words[:paren]
    if "static" in before or "=" in before:
        return None
    if "inline" not in before and not (before and before[0] == "template"):
        return None
    if before[:3] == ["template", "<", ">"]:
        # An explicit specialisation is a plain function unless inline.
        if "inline" not in before:
            return None
    name = []
    i = paren - 1
    if i >= 0 and words[i] == ">":
        return None  # operator templates and the like: rare, left to the linker
    # The last identifier with the scopes that qualify it.
    while i >= 0 and head[i][0] == "ident":
        name.insert(0, words[i])
        i -= 1
        if i >= 0 and words[i] == "~":
            name.insert(0, "~")
            i -= 1
        if i >= 1 and words[i] == "::" and head[i - 1][0] == "ident":
            name.insert(0, "::")
            i -= 1
        else:
            break
    if not name or name[-1] == "operator":
        return None
    return "".join(name)


def variable_name(head):
    """The name of an inline variable defined at namespace scope."""
    words = [value for _, value, _ in head]
    if "inline" not in words:
        return None
    end = words.index("=") if "=" in words else len(words)
    if "(" in words[:end]:
        return None  # a function's declaration
    for kind, value, _ in reversed(head[:end]):
        if kind == "ident":
            return value
    return None


def definitions(path):
    """(qualified name, line) of every definition with external linkage at
    namespace scope in the file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip_preprocessor(f.read())
    found = []
    # Each scope: (kind, name). Kinds: "ns" (named or transparent), "anon",
    # "class", "other". Only "ns" scopes are looked into.
    stack = []
    head = []

    def exported():
        return all(kind == "ns" for kind, _ in stack)

    def qualified(name):
        prefix = [scope_name for kind, scope_name in stack if scope_name]
        return "::".join(prefix + [name])

    for token in tokens(text):
        kind, value, line = token
        at_namespace_scope = all(k == "ns" or k == "anon" for k, _ in stack)
        if value == "{":
            if not at_namespace_scope:
                stack.append(("other", None))
                continue
            head = drop_macro_calls(head)
            words = [v for _, v, _ in head]
            if words[:1] == ["inline"] and words[1:2] == ["namespace"]:
                words = words[1:]
            if words[:1] == ["namespace"]:
                name = "".join(words[1:])
                stack.append(("ns", name) if name else ("anon", None))
            elif words[:1] == ["extern"] and len(head) == 2 and head[1][0] == "literal":
                stack.append(("ns", None))
            else:
                name = class_name(head)
                if name is not None:
                    if exported():
                        found.append((qualified(name), head[0][2]))
                    stack.append(("class", name))
                else:
                    name = function_name(head)
                    if name is not None and exported():
                        found.append((qualified(name), head[0][2]))
                    stack.append(("other", None))
            head = []
        elif value == "}":
            if stack:
                stack.pop()
            if at_namespace_scope or all(k in ("ns", "anon") for k, _ in stack):
                head = []
        elif value == ";":
            if at_namespace_scope and exported():
                head = drop_macro_calls(head)
                name = variable_name(head)
                if name is not None:
                    found.append((qualified(name), head[0][2]))
            if at_namespace_scope:
                head = []
        elif at_namespace_scope:
            head.append(token)
    return found


def main(argv):
    stamp = None
    files = []
    args = iter(argv)
    for arg in args:
        if arg == "--stamp":
            stamp = next(args)
        else:
            files.append(arg)
    where = {}
    for path in files:
        for name, line in definitions(path):
            where.setdefault(name, []).append(f"{path}:{line}")
    clashes = {name: places for name, places in where.items()
               if len({place.rsplit(":", 1)[0] for place in places}) > 1}
    for name, places in sorted(clashes.items()):
        print(f"check-test-names: '{name}' is defined in more than one source of one test executable; "
              "rename it or move it into an anonymous namespace:", file=sys.stderr)
        for place in places:
            print(f"    {place}", file=sys.stderr)
    if clashes:
        return 1
    if stamp:
        os.makedirs(os.path.dirname(stamp) or ".", exist_ok=True)
        with open(stamp, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(where)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
