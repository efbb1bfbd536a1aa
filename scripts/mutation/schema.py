"""Mutant schemata: every mutant of a file compiled into one copy of it, the
one that runs chosen when the program starts, by the number in the
environment variable SELECTOR (0 or unset: none, the code as it is).

A function with mutants becomes a switch over its mutated copies, each a
lambda holding the whole body with that one mutant, in front of the body as
it is. A constant or a member's default with mutants gets its value from a
choice among the mutated values. Only the copy of the tree that scripts/mutate
builds ever holds this; the product's own build never does (the check
`--check-product` looks for SELECTOR in the built programs).

A mutant that cannot take this form (a value needed while compiling, a
member's initialiser list) is left out of the schema, and judged by a build
of its own."""
import os
import re

from mutation.source import mask, matching

SELECTOR = 'VELMORA_MUTANT'

# The chosen mutant is read once per run of the program, and each function
# of the schema notes once per run, in the file TRACE names, that it ran:
# the unchanged program's tests then say which tests reach which function.
# Neither uses a guard variable or the C runtime on Windows: the program's
# entry runs before the runtime is set up.
TRACE = 'VELMORA_MUTANT_TRACE'
_NATIVE = '''#ifndef VELMORA_MUTANT_SCHEMA
#define VELMORA_MUTANT_SCHEMA
#include <cstdio>
#include <cstdlib>
namespace velmora_mutant_schema {
inline int Chosen() {
    static int chosen = -1;
    if (chosen < 0) {
        const char* value = std::getenv("%(name)s");
        chosen = value ? std::atoi(value) : 0;
    }
    return chosen;
}
inline void Reached(int function) {
    static unsigned char seen[8192];
    if (function < 0 || function >= 65536 || (seen[function >> 3] & (1 << (function & 7)))) return;
    seen[function >> 3] |= static_cast<unsigned char>(1 << (function & 7));
    const char* path = std::getenv("%(trace)s");
    if (!path) return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%%d\\n", function);
        std::fclose(file);
    }
}
}
#endif
'''
_WINDOWS = '''#ifndef VELMORA_MUTANT_SCHEMA
#define VELMORA_MUTANT_SCHEMA
#include <windows.h>
namespace velmora_mutant_schema {
inline int Chosen() {
    static int chosen = -1;
    if (chosen < 0) {
        char value[16] = {};
        const DWORD length = GetEnvironmentVariableA("%(name)s", value, sizeof value);
        int number = 0;
        for (DWORD i = 0; i < length && i < sizeof value && value[i] >= '0' && value[i] <= '9'; ++i)
            number = number * 10 + (value[i] - '0');
        chosen = number;
    }
    return chosen;
}
inline void Reached(int function) {
    static unsigned char seen[8192];
    if (function < 0 || function >= 65536 || (seen[function >> 3] & (1 << (function & 7)))) return;
    seen[function >> 3] |= static_cast<unsigned char>(1 << (function & 7));
    char path[1024];
    const DWORD length = GetEnvironmentVariableA("%(trace)s", path, sizeof path);
    if (length == 0 || length >= sizeof path) return;
    const HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char line[16];
    int size = 0;
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + function %% 10);
        function /= 10;
    } while (function > 0);
    while (count > 0) line[size++] = digits[--count];
    line[size++] = '\\n';
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}
}
#endif
'''


def preamble(windows):
    return (_WINDOWS if windows else _NATIVE) % {'name': SELECTOR, 'trace': TRACE}


CONTROL = re.compile(r'^(?:if|for|while|switch|catch|do|else|return|sizeof|decltype|alignof|noexcept)\b')
SPECIFIERS = re.compile(r'\b(?:static|inline|virtual|explicit|friend|extern|CALLBACK|WINAPI|APIENTRY|'
                        r'STDMETHODCALLTYPE|__stdcall|\[\[\w+\]\])\s*')
ACCESS = re.compile(r'^\s*(?:(?:public|private|protected)\s*:\s*)+')


class Function:
    """A function definition: its body's braces and what it returns."""

    def __init__(self, open_at, close_at, returns, constexpr):
        self.open_at, self.close_at, self.returns, self.constexpr = open_at, close_at, returns, constexpr


def _signature_start(code, at):
    """Where the declaration that ends at `at` begins: after the previous ';',
    '{' or '}' outside brackets."""
    depth = 0
    k = at - 1
    while k >= 0:
        c = code[k]
        if c in ')]':
            depth += 1
        elif c in '([':
            depth -= 1
        elif depth == 0 and c in ';{}':
            return k + 1
        k -= 1
    return 0


def _strip_template(sig):
    sig = sig.strip()
    while sig.startswith('template'):
        open_at = sig.find('<')
        depth = 0
        for k in range(open_at, len(sig)):
            depth += {'<': 1, '>': -1}.get(sig[k], 0)
            if depth == 0:
                sig = sig[k + 1:].strip()
                break
        else:
            return sig
    return sig


def _parse_signature(sig):
    """(return type, constexpr) of a function's signature, or None when it is no function."""
    sig = _strip_template(ACCESS.sub('', sig)).strip()
    if not sig or CONTROL.match(sig) or '=' in re.sub(r'\boperator\s*\S+?\s*\(', '(', sig).split('(')[0] or \
            sig.startswith(('[', 'namespace', 'class ',
                                                                                    'struct ', 'enum', 'union')):
        return None
    paren = sig.find('(')
    if paren < 0:
        return None
    head = sig[:paren]
    if head.rstrip().endswith('operator') and sig[paren:paren + 2] == '()':
        head = sig[:paren + 2]
    constexpr = re.search(r'\bconstexpr\b', head) is not None
    head = re.sub(r'\bconstexpr\s*', '', SPECIFIERS.sub('', head)).strip()
    operator = re.search(r'\boperator\b', head)
    if operator:
        name_start = operator.start()
        while name_start > 0 and (head[name_start - 1].isalnum() or head[name_start - 1] in '_:~'):
            name_start -= 1
        returns = head[:name_start].strip()
        symbol = head[operator.end():].strip()
        if not returns and re.match(r'[A-Za-z_]', symbol):
            returns = symbol  # a conversion operator returns its type
    else:
        m = re.search(r'(~?[A-Za-z_][\w:~]*)\s*$', head)
        if not m:
            return None
        returns = head[:m.start()].strip()
    tail = sig[matching(sig, paren) + 1:] if matching(sig, paren) > 0 else ''
    if returns == 'auto' and '->' in tail:
        returns = tail.split('->', 1)[1].strip()
        returns = re.sub(r'\s*(?:const|override|noexcept|final)\s*$', '', returns)
    return (returns or 'void'), constexpr


SCOPE = re.compile(r'(?:\bnamespace\b[^;{}]*|\b(?:class|struct|union)\s+\w+[^;{}()]*|\benum\b[^;{}]*|\bextern\s*)$')


def _is_scope(signature):
    """True for the opening of a namespace, a class, an enumeration or an extern block."""
    return SCOPE.search(signature.strip()) is not None


def functions_of(code):
    """Every function definition of the (masked) code whose body is not inside another function's."""
    found = []
    stack = []  # for each open brace: 'function', 'code' (inside a function), 'scope' or 'value'
    for k, c in enumerate(code):
        if c == '{':
            if any(kind in ('function', 'code', 'value') for kind in stack):
                stack.append('code')
                continue
            before = code[:k].rstrip()
            start = _signature_start(code, k)
            parsed = None
            if re.search(r'(?:\)|\bconst|\boverride|\bnoexcept|\bfinal|\)\s*->\s*[\w:<>&*\s]+)$', before) or \
                    re.search(r'\)\s*:[^;{}]*\)$', before):
                parsed = _parse_signature(code[start:k])
            if parsed:
                close = matching(code, k)
                found.append(Function(k, close, parsed[0], parsed[1]))
                stack.append('function')
            elif _is_scope(code[start:k]):
                stack.append('scope')
            else:
                stack.append('value')
        elif c == '}' and stack:
            stack.pop()
    return found


DECLARATION = re.compile(r'^(?P<pre>(?:(?:inline|static|constexpr|const)\s+)*)(?P<type>[^=(){};]+?)\s*\b'
                         r'(?P<name>[A-Za-z_]\w*)\s*(?:=\s*(?P<expr>.+)|\{(?P<args>.*)\})\s*;$', re.S)


def _declaration(code, at):
    """(start, end) of the declaration at namespace or class scope that holds `at`."""
    scope_open, scope_close = -1, len(code)
    stack = []
    for k, c in enumerate(code[:at]):
        if c == '{':
            stack.append(k)
        elif c == '}' and stack:
            stack.pop()
    # The innermost brace around `at` that opens a namespace or a class.
    for open_at in reversed(stack):
        if _is_scope(code[_signature_start(code, open_at):open_at]):
            scope_open, scope_close = open_at, matching(code, open_at)
            break
    start, depth, k = scope_open + 1, 0, scope_open + 1
    while k < scope_close:
        c = code[k]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0 and c == '}' and not code[k + 1:].lstrip().startswith((';', ',', ')')):
                if start <= at <= k:
                    return None  # a function body or a nested scope, not a declaration
                start = k + 1
        elif c == ';' and depth == 0:
            if start <= at <= k:
                return start, k + 1
            start = k + 1
        k += 1
    return None


def _initialiser(masked_declaration, declaration):
    """('expr', text, match) for "T name = expr;", ('args', text, match) for
    "T name{args};", or None for anything else."""
    offset = len(masked_declaration) - len(masked_declaration.lstrip())
    access = ACCESS.match(masked_declaration[offset:])
    if access:
        offset += access.end()
    rest = masked_declaration[offset:]
    m = DECLARATION.match(rest.rstrip())
    if not m or re.match(r'\s*(?:using|typedef|friend|return)\b', rest):
        return None
    group = 'expr' if m.group('expr') is not None else 'args'
    a, b = m.span(group)
    return group, declaration[offset + a:offset + b].strip(), m, offset


class Schema:
    """The text of one file with its mutants in it, and which lines of it belong to which mutant."""

    def __init__(self, path):
        self.path = path
        self.text = ''
        self.regions = []  # (first line, last line, [mutants])
        self.placed = []
        self.left_out = []
        # Placed as a value chosen at run time (a constant, a member's default).
        self.values = []
        # Inside a function the compiler may evaluate: there the schema keeps the code as it is.
        self.compile_time = []
        # The trace's number of each function with mutants -> its mutants.
        self.functions = {}


def _choice(selector, mutants, values, original, wrap):
    parts = ['%s == %d ? %s : ' % (selector, mu.number, wrap(v)) for mu, v in zip(mutants, values)]
    return '(' + ''.join(parts) + wrap(original) + ')'


def make_schema(path, text, mutants, windows, excluded=(), first_function=1):
    """The schema of `path`: every mutant in `mutants` not in `excluded` placed, if it can be.
    Its functions are numbered for the trace from `first_function` on."""
    code = mask(text)
    schema = Schema(path)
    wanted = [mu for mu in mutants if (mu.path, mu.number) not in excluded]
    schema.left_out = [mu for mu in mutants if (mu.path, mu.number) in excluded]
    functions = functions_of(code)
    edits = []  # (start, end, pieces) where pieces is a list of (text, [mutants whose lines these are])
    by_function = {}
    globals_ = {}
    for mu in wanted:
        owner = next((f for f in functions if f.open_at < mu.start and mu.end <= f.close_at), None)
        if owner:
            by_function.setdefault(owner.open_at, (owner, []))[1].append(mu)
            continue
        span = _declaration(code, mu.start)
        if span and mu.end <= span[1]:
            globals_.setdefault(span, []).append(mu)
        else:
            schema.left_out.append(mu)

    selector = 'velmora_mutant_schema::Chosen()'
    for owner, group in by_function.values():
        body = text[owner.open_at + 1:owner.close_at]
        chosen = ('(__builtin_is_constant_evaluated() ? 0 : %s)' % selector) if owner.constexpr else selector
        function = first_function + len(schema.functions)
        schema.functions[function] = list(group)
        reached = 'velmora_mutant_schema::Reached(%d);' % function
        if owner.constexpr:
            reached = 'if (!__builtin_is_constant_evaluated()) %s' % reached
        pieces = [('{ %s switch (%s) {\n' % (reached, chosen), [])]
        for mu in group:
            local = mu.apply(text)[owner.open_at + 1:owner.close_at + len(mu.replacement) - (mu.end - mu.start)]
            if owner.returns == 'void':
                clone = 'case %d: { [&]() {%s}(); return; }\n' % (mu.number, local)
            elif owner.returns == 'auto':
                clone = 'case %d: return [&]() {%s}();\n' % (mu.number, local)
            else:
                clone = 'case %d: return [&]() -> %s {%s}();\n' % (mu.number, owner.returns, local)
            pieces.append((clone, [mu]))
            schema.placed.append(mu)
            if owner.constexpr:
                schema.compile_time.append(mu)
        pieces.append(('default: break;\n}\n', []))
        pieces.append((body + '}', []))
        edits.append((owner.open_at, owner.close_at + 1, pieces))

    for (start, end), group in globals_.items():
        declaration = text[start:end]
        parsed = _initialiser(code[start:end], declaration)
        values = []
        for mu in group:
            mutated = declaration[:mu.start - start] + mu.replacement + declaration[mu.end - start:]
            again = _initialiser(mask(mutated), mutated)
            # Only a change of the value fits: not one of the type or the name.
            same = parsed and again and again[0] == parsed[0] and \
                [again[2].group(g) for g in ('pre', 'type', 'name')] == [parsed[2].group(g) for g in ('pre', 'type', 'name')]
            values.append(again[1] if same else None)
        if not parsed or '(' in parsed[2].group('type'):
            schema.left_out.extend(group)
            continue
        schema.left_out.extend(mu for mu, v in zip(group, values) if v is None)
        group, values = [mu for mu, v in zip(group, values) if v is not None], [v for v in values if v is not None]
        if not group:
            continue
        kind, original, m, offset = parsed
        pre, type_, name = m.group('pre'), m.group('type').strip(), m.group('name')
        words = pre.split()
        constexpr = 'constexpr' in words
        words = [w for w in words if w != 'constexpr']
        if constexpr and 'inline' not in words:
            words.append('inline')
        wrap = (lambda v: '(%s)' % v) if kind == 'expr' else (lambda v, t=type_: '%s{%s}' % (t, v))
        new = '%s%s%s %s = %s;' % (' '.join(words) + (' ' if words else ''), type_, ' const' if constexpr else '',
                                   name, _choice(selector, group, values, original, wrap))
        # What stands in front (comments, an access label) stays as it is.
        edits.append((start, end, [(declaration[:offset] + new, list(group))]))
        schema.placed.extend(group)
        schema.values.extend(group)

    out, line, cursor = [], 1, 0
    head = preamble(windows)
    # After "#pragma once", so that the header stays guarded.
    first_line_end = text.find('\n') + 1
    if text.startswith('#pragma once'):
        out.append(text[:first_line_end])
        cursor = first_line_end
        line += 1
    out.append(head)
    line += head.count('\n')
    for start, end, pieces in sorted(edits, key=lambda e: e[0]):
        between = text[cursor:start]
        out.append(between)
        line += between.count('\n')
        for piece, owners in pieces:
            first = line
            out.append(piece)
            line += piece.count('\n')
            if owners:
                schema.regions.append((first, line, owners))
        cursor = end
    out.append(text[cursor:])
    schema.text = ''.join(out)
    return schema


ERROR = re.compile(r'^(?P<file>[^:\s][^:]*):(?P<line>\d+):(?:\d+:)? (?P<kind>error|fatal error|note|warning|'
                   r'required from[^:]*|In instantiation[^:]*)', re.M)


def blame(log, schemas, source_root):
    """The mutants a failed build's errors point at, each with its first
    error, and the errors that point at none: ({(path, number): error}, [error])."""
    by_path = {s.path: s for s in schemas}
    blamed, unexplained = {}, []
    blocks, current = [], []
    # A block starts at an error or a warning and holds the notes after it;
    # only an error's block points at mutants.
    for raw in log.split('\n'):
        m = ERROR.match(raw)
        if m and m.group('kind') in ('error', 'fatal error', 'warning') and current:
            blocks.append(current)
            current = []
        current.append(raw)
    blocks.append(current)
    for block in blocks:
        head = ERROR.match(block[0]) if block else None
        if not head or head.group('kind') not in ('error', 'fatal error'):
            continue
        errors = [block[0]]
        pointed = []
        for raw in block:
            m = ERROR.match(raw)
            if not m:
                continue
            path = m.group('file')
            if path.startswith(source_root):
                path = path[len(source_root):].lstrip('/')
            schema = by_path.get(path)
            if not schema:
                continue
            number = int(m.group('line'))
            for first, last, owners in schema.regions:
                if first <= number <= last:
                    pointed.extend((mu, mu in schema.values) for mu in owners)
        # A value the compiler needed, made at run time, is what broke the
        # code that uses it (a case label, say), not that code's own mutants.
        if any(is_value for _, is_value in pointed):
            pointed = [(mu, True) for mu, is_value in pointed if is_value]
        for mu, _ in pointed:
            blamed.setdefault((mu.path, mu.number), errors[0].split('error:', 1)[-1].strip()[:120])
        if not pointed:
            unexplained.append(errors[0])
    return blamed, unexplained


# Operators whose own copy failing to compile means the mutant itself does
# not compile (a swapped argument of another type, a flag the headers lack):
# the lambda around it changes nothing of that.
NEVER_COMPILES_IN_SCHEMA_ALONE = ('swap arguments', 'swap constant')


def build_schema(top, copy, mutants, texts, windows, state_file, rounds=6):
    """Builds `copy` with every mutant that fits into the schema, leaving out
    (for a build of their own) each one the compiler refuses there.
    Returns (placed, compile_time, not_built: {(path, number): error}, rounds)."""
    from mutation import process
    from mutation.source import squash
    key = lambda mu: '\t'.join((mu.path, squash(mu.before), squash(mu.after), str(mu.occurrence)))
    # What earlier runs learnt: a mutant the schema could not hold, and why.
    known = {}
    if os.path.exists(state_file):
        for line in open(state_file, encoding='utf-8').read().split('\n'):
            if line:
                k, _, why = line.rpartition('\t')
                known[k] = why
    by_file = {}
    for mu in mutants:
        by_file.setdefault(mu.path, []).append(mu)
    for round_ in range(1, rounds + 1):
        excluded = {(mu.path, mu.number) for mu in mutants if key(mu) in known}
        schemas, first = [], 1
        for path, group in by_file.items():
            schemas.append(make_schema(path, texts[path], group, windows, excluded, first))
            first += len(schemas[-1].functions)
        process.sync_copy(top, copy.src, {s.path: s.text for s in schemas})
        copy.configure()
        if copy.compile(keep_going=True) == 'passed':
            break
        log = open(copy.log, encoding='utf-8', errors='replace').read()
        blamed, unexplained = blame(log, schemas, copy.src)
        if unexplained and not blamed:
            # Nothing in the schema is pointed at: the values chosen at run
            # time (a constant some code needs while compiling) are the likely cause.
            blamed = {(mu.path, mu.number): 'a value needed while compiling' for s in schemas for mu in s.values}
        if not blamed or round_ == rounds:
            raise SystemExit('The schema copy does not build and no mutant is to blame (%s); see %s'
                             % ('; '.join(unexplained[:3]), copy.log))
        never = {k for k, why in blamed.items()
                 # A syntax error is the mutant's own, wherever its text stands.
                 if why.startswith('expected ') or
                 next(mu for mu in mutants if (mu.path, mu.number) == k).operator in NEVER_COMPILES_IN_SCHEMA_ALONE}
        for mu in mutants:
            k = (mu.path, mu.number)
            if k in never:
                known[key(mu)] = 'never compiles: ' + blamed[k]
            elif k in blamed and not never:
                # Only once no mutant that never compiles is left: a compiler
                # that lost its way after one blames the copies that follow.
                known[key(mu)] = 'left out: ' + blamed[k]
        with open(state_file, 'w', encoding='utf-8') as out:
            out.write('\n'.join('%s\t%s' % kv for kv in sorted(known.items())))
    return Built(schemas, mutants, known, key, round_)


class Built:
    """What a schema build holds: the mutants placed in it (those evaluated
    while compiling apart), those that never compile, and the function of
    the trace each placed mutant lies in (none for a value)."""

    def __init__(self, schemas, mutants, known, key, rounds):
        self.placed = {(mu.path, mu.number) for s in schemas for mu in s.placed}
        self.compile_time = {(mu.path, mu.number) for s in schemas for mu in s.compile_time}
        self.not_built = {(mu.path, mu.number): known[key(mu)][len('never compiles: '):] for mu in mutants
                          if known.get(key(mu), '').startswith('never compiles: ')}
        self.function_of = {(mu.path, mu.number): f for s in schemas for f, group in s.functions.items()
                            for mu in group}
        self.rounds = rounds


def read_trace(path):
    """The functions a traced run reached."""
    if not os.path.exists(path):
        return set()
    return {int(l) for l in open(path, encoding='ascii', errors='replace').read().split() if l.isdigit()}
