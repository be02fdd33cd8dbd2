#!/usr/bin/env python3
"""Puts each target's C++ sources into unity groups (files compiled as one
translation unit) that never hold two files whose file-local names would
meet.

A unity build compiles a group's files one after another, so what each file
keeps to itself (its anonymous namespace, its static functions and
constants, its macros) is seen by the files after it. Two files with the
same constant fail to compile; two with a helper of the same name but other
parameters compile and may call each other's helper. So a file joins a
group only where no member declares, or names unqualified, a name that it
keeps to itself (the member means another entity by it, which would now
stand beside this one), no member's using directive brings in such a name,
and no member uses a macro it leaves defined. A file is compiled on its own
where it keeps to itself a name that a header of the tree declares too (the
headers the files after it include would find both) or includes a system
header that defines macros of everyday words.

    unity_groups.py MANIFEST OUT.cmake BATCH [SOURCE_ROOT]

MANIFEST has a line per target: "name<TAB>folder<TAB>source;source;..."
(absolute paths; the folder is the one the target is made in). OUT.cmake
sets UNITY_GROUP on each grouped source through its target's folder. The
headers under SOURCE_ROOT (default: the folder above this script's) are
those of the tree.
"""
import os
import re
import sys

CPP = ('.cpp', '.cc', '.cxx')

# Comments, string and character literals and preprocessor lines, in one
# pass; raw strings first, since they may hold anything.
SKIP = re.compile(
    r'(?P<raw>\bR"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")'
    r'|(?P<line>//[^\n]*)'
    r'|(?P<block>/\*.*?\*/)'
    r'|(?P<str>"(?:\\.|[^"\\\n])*")'
    r"|(?P<chr>(?<![\w'])'(?:\\.|[^'\\\n])+')"
    r'|(?P<pre>^[ \t]*#(?:\\\n|[^\n])*)', re.M | re.S)
NAMESPACE = re.compile(r'\bnamespace\s+((?:\w+\s*::\s*)*\w+)\s*\{')
TOKEN = re.compile(r'[A-Za-z_]\w*|::|->|[{}()\[\];=<>,.:]')
WORD = re.compile(r'[A-Za-z_]\w*$')
MACRO = re.compile(r'[A-Z][A-Z0-9_]*$')
# System headers that define macros of everyday words (X11's Status, None,
# Bool, True...), which would rewrite the files after them: a file that
# includes one is compiled on its own.
FLOODING = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"](X11/|SDL_syswm\.h|EGL/|GL/glx\.h|wpe/|wayland-)', re.M)
DEFINE = re.compile(r'^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)', re.M)
UNDEF = re.compile(r'^[ \t]*#[ \t]*undef[ \t]+([A-Za-z_]\w*)', re.M)

NOT_NAMES = set("""alignas alignof auto bool char char16_t char32_t class const constexpr decltype double enum
explicit extern float friend inline int long mutable namespace noexcept operator register short signed static
struct template thread_local typedef typename union unsigned using virtual void volatile wchar_t""".split())


class Source:
    """What one file declares at namespace scope and what it uses."""

    def __init__(self, path):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        defined = DEFINE.findall(text)
        undone = set(UNDEF.findall(text))
        self.macros = {m for m in defined if m not in undone}
        self.floods = bool(FLOODING.search(text))
        code = SKIP.sub(lambda m: '""' if m.group('str') or m.group('raw') else ' ', text)
        tokens = TOKEN.findall(code)
        self.words = set()
        self.bare = set()   # names not after '::', '.' or '->'
        self.directives = set()  # namespaces named by a using directive
        self.own = {}        # (namespace, name) -> (kind, what an alias names), for names only this file sees
        self.declared = {}   # (namespace, name) -> the set of its (kind, alias) at namespace scope
        self._walk(tokens)
        self.names = {name for _, name in self.declared}

    def _walk(self, tokens):
        scopes = []   # 'ns:<name>', 'anon', 'linkage' or 'block'
        statement = []
        depth = 0     # parentheses and brackets
        previous = ''
        for t in tokens:
            if WORD.match(t):
                self.words.add(t)
                if previous not in ('::', '.', '->'):
                    self.bare.add(t)
            previous = t
            at_namespace = 'block' not in scopes
            if t in ('(', '['):
                depth += 1
            elif t in (')', ']'):
                depth = max(0, depth - 1)
            if t == '{' and depth == 0:
                if at_namespace:
                    kind = self._opening(statement)
                    if kind is None:
                        self._declare(scopes, statement)
                        kind = 'block'
                    scopes.append(kind)
                else:
                    scopes.append('block')
                statement = []
            elif t == '}' and depth == 0:
                if scopes:
                    scopes.pop()
                statement = []
            elif t == ';' and depth == 0:
                if at_namespace:
                    self._declare(scopes, statement)
                statement = []
            elif at_namespace:
                statement.append(t)

    @staticmethod
    def _opening(statement):
        """The scope a '{' opens when it opens a namespace or a linkage block."""
        if statement in (['namespace'], ['inline', 'namespace']):
            return 'anon'
        if statement[:1] == ['namespace'] or statement[:2] == ['inline', 'namespace']:
            names = [t for t in statement if WORD.match(t) and t not in ('namespace', 'inline')]
            return 'ns:' + '::'.join(names)
        if statement in (['extern'], ['extern', '""']):
            return 'linkage'
        return None

    def _declare(self, scopes, statement):
        if not statement:
            return
        namespace = '::'.join(s[3:] for s in scopes if s.startswith('ns:'))
        hidden = 'anon' in scopes
        while statement[:1] == ['template']:
            statement = self._after_angles(statement[1:])
        # (A ',' or ':' starts the rest of a constructor's initialiser list.)
        if not statement or statement[0] in ('friend', 'static_assert', 'public', 'private', 'protected', ',', ':'):
            return
        # An alias may be declared again for the same thing; a using
        # directive brings a namespace's names to the files after it.
        if statement[0] in ('using', 'namespace'):
            if len(statement) > 2 and statement[2] == '=':
                self._add(namespace, statement[1], 'alias', hidden, ' '.join(statement[3:]))
            elif statement[:2] == ['using', 'namespace']:
                self.directives.add(''.join(statement[2:]).lstrip(':'))
            elif statement[0] == 'using' and WORD.match(statement[-1]):
                self._add(namespace, statement[-1], 'using', hidden)
            return
        static = 'static' in statement[:3]
        if statement[0] == 'typedef':
            names = [t for t in statement if WORD.match(t) and t not in NOT_NAMES]
            if names:
                self._add(namespace, names[-1], 'alias', hidden, ' '.join(statement[1:]))
            return
        for k, t in enumerate(statement[:3]):
            if t in ('struct', 'class', 'union', 'enum'):
                rest = [x for x in statement[k + 1:] if x not in ('class', 'struct')]
                if rest and WORD.match(rest[0]) and (len(rest) == 1 or rest[1] in (':', 'final')):
                    self._add(namespace, rest[0], 'type', hidden)
                    return
                break
        # A function: the name before the first parenthesis outside template
        # arguments.
        angles = 0
        for k, t in enumerate(statement):
            if t == '<':
                angles += 1
            elif t == '>':
                angles = max(0, angles - 1)
            if angles:
                continue
            if t == '(':
                if k == 0 or statement[k - 1] in NOT_NAMES:
                    return
                if k > 1 and statement[k - 2] == '::':
                    return  # a member or a qualified name defined out of line
                name = statement[k - 1]
                if k > 1 and statement[k - 2] == 'operator':
                    name = 'operator' + name
                # (A name in capitals is a macro's, such as a test's.)
                if WORD.match(name) and not MACRO.match(name):
                    self._add(namespace, name, 'function', hidden or static)
                return
            if t in ('=', '{', '['):
                break
        # A variable: the last name before its initialiser.
        names = []
        angles = 0
        for t in statement:
            if t == '<':
                angles += 1
            elif t == '>':
                angles = max(0, angles - 1)
            if angles or t == '>':
                continue
            if t in ('=', '[', '{', '('):
                break
            if t == '::':
                names = names[:-1]
            elif WORD.match(t) and t not in NOT_NAMES:
                names.append(t)
        if names:
            const = 'const' in statement or 'constexpr' in statement
            self._add(namespace, names[-1], 'variable', hidden or static or const)

    @staticmethod
    def _after_angles(tokens):
        level = 0
        for k, t in enumerate(tokens):
            if t == '<':
                level += 1
            elif t == '>':
                level -= 1
                if level <= 0:
                    return tokens[k + 1:]
        return []

    def _add(self, namespace, name, kind, hidden, alias=''):
        key = (namespace, name)
        self.declared.setdefault(key, set()).add((kind, alias))
        if hidden:
            self.own[key] = (kind, alias)

    def hides(self, namespaces):
        """Whether a name it keeps to itself is also a header's: the headers
        the files after it include first would find both."""
        return any(name in namespaces.names(namespace) for namespace, name in self.own)

    def meets(self, other, namespaces):
        """Whether the two files may not share a translation unit."""
        return self._reaches(other, namespaces) or other._reaches(self, namespaces)

    def _reaches(self, other, namespaces):
        for namespace in other.directives:
            if any(name in namespaces.names(namespace) for _, name in self.own):
                return True
        for key, own in self.own.items():
            if own[0] == 'alias' and other.declared.get(key) == {own}:
                continue
            # Declared there too, or named there unqualified for an entity
            # of a header (not one of its own namespaces'), which this one
            # would now stand beside.
            if key in other.declared or key[1] in other.bare and key[1] not in other.names:
                return True
        return bool(self.macros & other.words)


class Namespaces:
    """The names the headers of the source tree declare in each namespace,
    found when a using directive asks for them."""

    def __init__(self, root):
        self.root = root
        self.texts = None   # header -> the last names of the namespaces it opens
        self.headers = {}
        self.found = {}

    def names(self, namespace):
        if namespace not in self.found:
            if self.texts is None:
                self.texts = {}
                for folder, children, files in os.walk(self.root):
                    children[:] = [c for c in children if not c.startswith(('.', 'build'))]
                    for f in files:
                        if f.endswith(('.h', '.hpp')):
                            path = os.path.join(folder, f)
                            with open(path, encoding='utf-8', errors='replace') as h:
                                self.texts[path] = {re.split(r'\s*::\s*', n)[-1]
                                                    for n in NAMESPACE.findall(h.read())}
            last = namespace.split('::')[-1]
            names = set()
            for path, mentioned in self.texts.items():
                if not namespace or last in mentioned:
                    if path not in self.headers:
                        self.headers[path] = Source(path)
                    names |= {n for q, n in self.headers[path].declared if q == namespace}
            self.found[namespace] = names
        return self.found[namespace]


def groups(paths, batch, sources, namespaces):
    """Greedy, in the target's order: each file joins the first group that
    has room and holds nothing it meets."""
    found = []
    for path in paths:
        source = sources[path]
        if source.floods or source.hides(namespaces):
            continue
        for group in found:
            if len(group) < batch and not any(source.meets(sources[p], namespaces) for p in group):
                group.append(path)
                break
        else:
            found.append([path])
    return [g for g in found if len(g) > 1]


def main():
    manifest, out, batch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    root = sys.argv[4] if len(sys.argv) > 4 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    namespaces = Namespaces(root)
    targets = []
    for line in open(manifest, encoding='utf-8'):
        line = line.rstrip('\n')
        if line:
            name, folder, files = line.split('\t')
            targets.append((name, folder, list(dict.fromkeys(f for f in files.split(';') if f))))
    # A source's group is a property of its folder, the same for every
    # target of the folder that compiles it: files are grouped only with
    # files that exactly the same targets compile.
    owners = {}
    for name, folder, files in targets:
        for f in files:
            owners.setdefault((folder, f), []).append(name)
    kinds = {}
    for name, folder, files in targets:
        for f in files:
            if f.endswith(CPP) and os.path.isfile(f):
                kinds.setdefault((folder, tuple(owners[folder, f])), []).append(f)
    sources = {}
    lines = ['# Written by cmake/unity_groups.py at configure time.']
    numbers = {}  # folder -> groups named so far: a name is the folder's own
    for (folder, names), files in kinds.items():
        files = list(dict.fromkeys(files))
        for f in files:
            if f not in sources:
                sources[f] = Source(f)
        for group in groups(files, batch, sources, namespaces):
            numbers[folder] = numbers.get(folder, 0) + 1
            quoted = ' '.join('"%s"' % f for f in group)
            lines.append('set_source_files_properties(%s TARGET_DIRECTORY %s PROPERTIES UNITY_GROUP %s_%d)'
                         % (quoted, names[0], names[0], numbers[folder]))
    with open(out + '.new', 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(out + '.new', out)


if __name__ == '__main__':
    main()
