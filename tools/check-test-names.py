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

    tools/check-test-names.py [--stamp FILE] [--units DIR [--size N] [--alone LIST] [--parts LIST]
                              [--library ROOT]] SOURCE...

Reads each source once without preprocessing: comments, literals and
preprocessor lines are dropped, braces are followed, and namespace-scope
definitions outside anonymous namespaces are collected. Writes FILE when
every name is unique, so that a build step reruns only when a source changes.

With --units, the tst_*.cpp sources are also grouped into compilation units
of up to N sources (default 8), and DIR receives one generated file per test
source, named like it: the first source of each group includes the whole
group (each with its main renamed as orbel_add_tests() expects), the others
are left empty. Compiling a group once instead of each source saves the work
that every source repeats: the templates and inline functions of the headers
they share. Only sources that cannot change each other's meaning share a
unit, so that a group compiles to what its sources compile to alone:
- a name that one source declares at namespace scope (in an anonymous
  namespace too: the group has only one) is not spelled in another source
  of its group, unless both declare it the same way (a using-declaration, an
  alias);
- the file-scope using-directives of one source of a group are among
  those of another, or the other way round; the unit holds its sources in
  that order, fewer directives first, so that a directive reaches only the
  sources after it, which have it themselves (as the same directives in two
  sources did before);
- no two sources of a group call one Q_DECLARE_ macro at namespace scope
  (Q_DECLARE_METATYPE(Command) and Q_DECLARE_METATYPE(Change) may declare
  one type under two aliases);
- a source that defines a macro, or declares an operator or an explicit
  specialisation at namespace scope, or that this reader cannot follow,
  compiles alone; so does each test that LIST names (one a line: those with
  compile settings of their own, which go on their unit);
- the sources of a group use the same part of the precompiled header, as
  the --parts list gives it ("test part" a line, from tools/pch-parts.py):
  the unit is compiled with its first source's.
A source that breaks none of these joins the first group it fits, in the
order of the file names; a new source that would clash simply compiles
alone or in another group. The files are rewritten only when their text
changes, so that regrouping recompiles only the groups that changed.

With --library, the sources are a library's (orbel_add_library()): every
.cpp is grouped by the same rules, in the order of its path below ROOT, its
unit file is named by that path (in DIR's subfolders), the unit includes
the sources as they are, and the --alone and --parts lists name sources by
that path without ".cpp" ("idea/ideanode"). The names check above is the
test executables' own and is not made.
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

# Words of a type that name nothing a source declares.
TYPE_WORDS = {"std", "const", "volatile", "unsigned", "signed", "short", "long", "int", "char",
              "bool", "float", "double", "void", "auto", "typename"}
# Names that nearly every test spells.
COMMON_TYPE_NAMES = {"QString", "QStringList", "QList", "QVector", "QMap", "QHash", "QSet", "QPair",
                     "QVariant", "QByteArray", "QPointer", "QSharedPointer", "function", "vector",
                     "map", "pair", "shared_ptr", "unique_ptr", "optional"}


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


# Preprocessor lines a source may hold and still share a unit: they neither
# define nor undefine anything that outlives the source.
HARMLESS_DIRECTIVE = re.compile(r"^\s*#\s*(include|if|ifdef|ifndef|elif|else|endif)\b")


class UnitFacts:
    """What a test source does at namespace scope that could change the
    meaning of another source compiled after it in one unit."""

    def __init__(self, path):
        self.path = path
        self.names = set()       # every identifier the source spells
        self.declared = {}       # name: set of declaration keys (None: a plain declaration)
        self.directives = set()  # file-scope using-directives
        self.alone = None        # why the source compiles alone, when it must
        self.part = None         # the part of the precompiled header it compiles with
        self.specialising = set()  # Q_DECLARE_* macros it calls at namespace scope

    def declare(self, name, key=None):
        self.declared.setdefault(name, set()).add(key)

    def clashes_with(self, other):
        if not (self.directives <= other.directives or other.directives <= self.directives):
            return True
        if self.specialising & other.specialising:
            # Each call specialises a template for a type, and two names
            # (aliases) may spell one type: the second call would be a
            # redefinition.
            return True
        return self._uses(other) or other._uses(self)

    def _uses(self, other):
        """Whether this source spells a name that the other declares, other
        than by the same using-declaration or alias."""
        for name, keys in other.declared.items():
            if name not in self.names:
                continue
            mine = self.declared.get(name, set())
            if None in keys or not keys <= mine:
                return True
        return False


def unit_facts(path):
    """The UnitFacts of one source."""
    facts = UnitFacts(path)
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    for line in raw.split("\n"):
        if line.lstrip().startswith("#") and not HARMLESS_DIRECTIVE.match(line):
            facts.alone = "a preprocessor line other than an include or a condition"
            return facts
    text = strip_preprocessor(raw)
    stack = []  # as in definitions(), plus "enum" scopes
    head = []
    enum_expect_name = False
    previous = None
    open_parens = 0  # of the namespace-scope declaration being read
    for token in tokens(text):
        kind, value, line = token
        if kind == "ident" and previous not in ("::", ".", "->"):
            # Only an unqualified name can find another source's
            # declaration: X::name, x.name and p->name cannot.
            facts.names.add(value)
        previous = value
        at_namespace_scope = all(k in ("ns", "anon") for k, _ in stack)
        if at_namespace_scope and value in ("{", "}", ";") and open_parens > 0:
            # Braces inside a declaration's parentheses: an initialiser
            # list, a default argument.
            head.append(token)
            continue
        if at_namespace_scope and value in ("(", ")"):
            open_parens += 1 if value == "(" else -1
        if stack and stack[-1][0] == "enum" and all(k in ("ns", "anon") for k, _ in stack[:-1]):
            # An unscoped enumeration's enumerators are names of the
            # enclosing scope.
            if kind == "ident" and enum_expect_name:
                facts.declare(value)
            enum_expect_name = value == ","
            if value == "}":
                stack.pop()
                head = []
            continue
        if value == "{":
            if not at_namespace_scope:
                stack.append(("other", None))
                continue
            reason = _namespace_scope_head(facts, head, opens_block=True)
            if reason:
                facts.alone = reason
                return facts
            words = [v for _, v, _ in drop_macro_calls(head)]
            if words[:1] == ["inline"]:
                words = words[1:]
            if words[:1] == ["namespace"]:
                stack.append(("ns", "".join(words[1:])) if len(words) > 1 else ("anon", None))
            elif words[:1] == ["extern"] and len(words) == 2:
                stack.append(("ns", None))
            elif words[:1] == ["enum"] and "class" not in words[1:2] and "struct" not in words[1:2]:
                stack.append(("enum", None))
                enum_expect_name = True
            else:
                stack.append(("other", None))
            head = []
            open_parens = 0
        elif value == "}":
            if stack:
                stack.pop()
            if all(k in ("ns", "anon") for k, _ in stack):
                head = []
        elif value == ";":
            if at_namespace_scope:
                reason = _namespace_scope_head(facts, head, opens_block=False)
                if reason:
                    facts.alone = reason
                    return facts
                head = []
                open_parens = 0
        elif at_namespace_scope:
            head.append(token)
    if stack:
        facts.alone = "unbalanced braces"
    return facts


def _macro_calls(head):
    """The leading macro invocations of a head, and the rest of it."""
    calls = []
    while (len(head) >= 2 and head[0][0] == "ident" and re.fullmatch(r"[A-Z][A-Z0-9_]+", head[0][1])
           and head[1][1] == "("):
        end = skip_balanced(head, 1, "(", ")")
        calls.append(head[:end])
        head = head[end:]
    return calls, head


def _namespace_scope_head(facts, head, opens_block):
    """Records what one namespace-scope declaration (its tokens up to '{' or
    ';') declares; returns why the source must compile alone, or None."""
    calls, head = _macro_calls(head)
    while len(head) >= 2 and head[0][1] == "[" and head[1][1] == "[":
        head = head[skip_balanced(head, 0, "[", "]"):]  # [[noreturn]] and the like
    for call in calls:
        # Q_DECLARE_METATYPE(Orbel::X) and the like: the same call twice is
        # a redefinition, and a source that uses the type may rely on it.
        words = [v for _, v, _ in call]
        if words[0].startswith("Q_DECLARE_"):
            facts.specialising.add(words[0])
        facts.declare(" ".join(words))
        facts.names.add(" ".join(words))
        # A source that relies on the call spells every name of the type:
        # any one of them finds it, so the one that fewest sources spell
        # for other reasons (QMimeData, not QString, in
        # std::function<QMimeData*(const QString&)>).
        idents = [v for k, v, _ in call[1:] if k == "ident" and v not in TYPE_WORDS]
        rare = [v for v in idents if v not in COMMON_TYPE_NAMES]
        if rare or idents:
            facts.declare((rare or idents)[-1])
    words = [v for _, v, _ in head]
    if not words:
        return None
    text = " ".join(words)
    if words[0] == "template":
        if words[1:3] == ["<", ">"]:
            return "an explicit specialisation"
        if len(words) > 1 and words[1] == "<":
            end = skip_balanced(head, 1, "<", ">")
            head = head[end:]
            words = words[end:]
    if "operator" in words:
        return "an operator at namespace scope"
    if words[:1] == ["inline"]:
        words = words[1:]
        head = head[1:]
    if words[:1] == ["namespace"]:
        if opens_block:
            return None
        if "=" in words:
            facts.declare(words[1], text)  # an alias: the same alias twice is allowed
            return None
        return "an unexpected namespace declaration"
    if words[:1] == ["using"]:
        if words[1:2] == ["namespace"]:
            facts.directives.add(text)
        elif "=" in words:
            facts.declare(words[1], text)
        else:
            idents = [v for k, v, _ in head if k == "ident" and v != "typename"]
            if idents:
                facts.declare(idents[-1], text)
        return None
    if words[:1] in (["static_assert"],):
        return None
    if words[:1] == ["extern"] and len(words) == 2:
        return None
    if words[0] in CLASS_KEYS or words[0] == "enum" or words[0] == "typedef":
        idents = [v for k, v, _ in head if k == "ident"
                  and v not in CLASS_KEYS and v not in ("enum", "final", "typedef", "alignas")]
        # class X, class X : Base, enum class X : int, typedef ... X
        if words[0] == "typedef":
            if idents:
                facts.declare(idents[-1])
            return None
        stop = len(head)
        for i, (_, value, _) in enumerate(head):
            if value == ":" and i > 0:
                stop = i
                break
        named = [v for k, v, _ in head[:stop] if k == "ident"
                 and v not in CLASS_KEYS and v not in ("enum", "final")]
        if named:
            facts.declare(named[-1])
        elif not opens_block:
            return None
        if not opens_block and "(" not in words and "=" not in words:
            return None  # a forward declaration: declares the name above
        if opens_block:
            return None
        # class X x; or struct X* p = ...: a variable of a class type
    # A function or a variable: the last name before its parameters,
    # initialiser or end.
    end = len(head)
    for i, (_, value, _) in enumerate(head):
        if value in ("(", "=", "[", "{"):
            end = i
            break
    idents = [v for k, v, _ in head[:end] if k == "ident"]
    if not idents:
        return "a declaration this reader does not follow"
    if end >= 2 and head[end - 2][1] == "::":
        return None  # X::name(...): defines a member or a name declared elsewhere
    if end >= 3 and head[end - 2][1] == "~" and head[end - 3][1] == "::":
        return None  # X::~X(): a destructor
    facts.declare(idents[-1])
    return None


def test_name(path):
    """A test source's name: its file name without the extension."""
    return os.path.splitext(os.path.basename(path))[0]


def units(sources, size, alone=(), parts=None, name_of=test_name):
    """Groups of the sources that may share a unit, in the order of their
    names (name_of); the sources named in alone compile alone, and only
    sources of one part (a dictionary by name) share a unit."""
    parts = parts or {}
    groups = []
    for path in sorted(sources, key=name_of):
        facts = unit_facts(path)
        name = name_of(path)
        facts.part = parts.get(name)
        if name in alone:
            facts.alone = "compile settings of its own"
        if facts.alone:
            groups.append([facts])
            continue
        for group in groups:
            if (len(group) < size and not group[0].alone and group[0].part == facts.part
                    and not any(facts.clashes_with(member) for member in group)):
                group.append(facts)
                break
        else:
            groups.append([facts])
    # Fewer using-directives first (each group's are a chain of subsets); the
    # order of the names otherwise.
    return [[facts.path for facts in sorted(group, key=lambda facts: len(facts.directives))] for group in groups]


def c_identifier(name):
    """CMake's string(MAKE_C_IDENTIFIER)."""
    name = re.sub(r"[^A-Za-z0-9_]", "_", name)
    return "_" + name if name[:1].isdigit() else name


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_units(directory, sources, size, alone=(), parts=None, root=None):
    """Writes the unit files of the test sources, or with root, of a
    library's sources (each named by its path below root, the folders kept)."""
    os.makedirs(directory, exist_ok=True)
    if root:
        def name_of(path):
            return os.path.splitext(os.path.relpath(path, root))[0]
        kind = "source"
        grouped = [path for path in sources if path.endswith(".cpp")]
    else:
        name_of = test_name
        kind = "test source"
        grouped = [path for path in sources if re.match(r"tst_.*\.cpp$", os.path.basename(path))]
    for group in units(grouped, size, alone, parts, name_of):
        first = name_of(group[0])
        count = f"one {kind}" if len(group) == 1 else f"{len(group)} {kind}s"
        lines = [f"// Generated by tools/check-test-names.py: {count} in one unit."]
        for path in group:
            if root:
                lines.append(f"#include \"{os.path.abspath(path)}\"")
            else:
                lines += [f"#define main orbel_test_main_{c_identifier(name_of(path))}",
                          f"#include \"{os.path.abspath(path)}\"",
                          "#undef main"]
        unit = os.path.join(directory, first + ".cpp")
        os.makedirs(os.path.dirname(unit), exist_ok=True)
        write_if_changed(unit, "\n".join(lines) + "\n")
        for path in group[1:]:
            name = name_of(path)
            unit = os.path.join(directory, name + ".cpp")
            os.makedirs(os.path.dirname(unit), exist_ok=True)
            write_if_changed(unit, f"// Generated by tools/check-test-names.py: {name} compiles in {first}'s unit.\n")


def main(argv):
    stamp = None
    unit_dir = None
    root = None
    size = 8
    alone = set()
    parts = {}
    files = []
    args = iter(argv)
    for arg in args:
        if arg == "--stamp":
            stamp = next(args)
        elif arg == "--units":
            unit_dir = next(args)
        elif arg == "--library":
            root = next(args)
        elif arg == "--size":
            size = int(next(args))
        elif arg == "--alone":
            with open(next(args), encoding="utf-8") as f:
                alone = set(f.read().split())
        elif arg == "--parts":
            with open(next(args), encoding="utf-8") as f:
                parts = dict(line.split(None, 1) for line in f.read().splitlines() if line.strip())
        else:
            files.append(arg)
    where = {}
    # Only a test executable's sources are checked for names; a library's
    # are only grouped.
    for path in files if not root else []:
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
    if unit_dir:
        write_units(unit_dir, files, size, alone, parts, root)
    if stamp:
        os.makedirs(os.path.dirname(stamp) or ".", exist_ok=True)
        with open(stamp, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(where)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
