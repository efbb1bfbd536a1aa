"""Reading C++ source text without a parser: comments, literals and
preprocessor lines blanked out, brackets matched, braces told apart."""
import re


def squash(line):
    return ' '.join(line.split())


def mask(text):
    """The text with comments, string and character literals and
    preprocessor lines blanked out, offsets unchanged."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and text[i:].lstrip(' ').startswith('#'):
            j = text.find('\n', i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = ' '
            i = j
            continue
        line_start = c == '\n'
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i) + 2
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            j += 1
        else:
            i += 1
            continue
        for k in range(i, j):
            if out[k] != '\n':
                out[k] = ' '
        i = j
    return ''.join(out)


def matching(code, open_at):
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] in '([{':
            depth += 1
        elif code[k] in ')]}':
            depth -= 1
            if depth == 0:
                return k
    return -1


PLAIN_DATA = re.compile(r'\s*(?:struct\s+\w+|enum\s+(?:class\s+)?\w+(?:\s*:\s*\w+)?)\s*\{')
SCOPE = re.compile(r'\s*(?:namespace\b|class\s+\w+|struct\s+\w+|enum\b|extern\b)[^;(]*\{')


def brace_kinds(code):
    """For each (0-based) line, the kinds of the braces it lies in, outermost
    first: 'data' for a struct or an enumeration, 'scope' for a namespace or
    a class, 'code' for anything else (a function body, a block)."""
    kinds, stack = [], []
    for line in code.split('\n'):
        kinds.append(list(stack))
        for c in line:
            if c == '{':
                one = line.count('{') == 1
                stack.append('data' if one and PLAIN_DATA.match(line) else
                             'scope' if one and SCOPE.match(line) else 'code')
            elif c == '}' and stack:
                stack.pop()
    return kinds


def line_starts(text):
    starts, offset = [], 0
    for line in text.split('\n'):
        starts.append(offset)
        offset += len(line) + 1
    return starts
