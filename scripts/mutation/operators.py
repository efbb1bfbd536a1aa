"""The mutants of a file: one-line faults made from its text alone, so that
two runs make the same ones in the same order."""
import re

from mutation.source import brace_kinds, mask, matching, squash


class Mutant:
    def __init__(self, path, start, end, replacement, operator, text):
        self.path, self.start, self.end, self.replacement, self.operator = path, start, end, replacement, operator
        self.line = text.count('\n', 0, start) + 1
        line_start = text.rfind('\n', 0, start) + 1
        line_end = text.find('\n', end)
        line_end = len(text) if line_end < 0 else line_end
        self.before = text[line_start:line_end]
        self.after = text[line_start:start] + replacement + text[end:line_end]
        self.number = 0
        self.occurrence = 1
        self.glue = False

    def key(self):
        return (self.path, squash(self.before), squash(self.after))

    def name(self):
        """How reports and --only name it: the glue's mutants carry a g."""
        return ('g%d' if self.glue else '%d') % self.number

    def apply(self, text):
        return text[:self.start] + self.replacement + text[self.end:]

    def diff(self):
        return '--- %s:%d (%s)\n-%s\n+%s' % (self.path, self.line, self.operator, self.before, self.after)


ARITHMETIC = re.compile(r'\s[-+*/%]\s')


def top_level_arithmetic(segment):
    """True when the segment has a binary arithmetic operator outside any brackets."""
    depth = 0
    flat = []
    for c in segment:
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        flat.append(c if depth == 0 else '_')
    return ARITHMETIC.search(''.join(flat)) is not None


RELATIONAL = {'<': '<=', '<=': '<', '>': '>=', '>=': '>', '==': '!=', '!=': '=='}
DECLARATION = re.compile(r'^\s*(?:const\s+|constexpr\s+|static\s+|auto\s+)*[\w:<>,*&]+[\s*&]+\w+\s*(?:=|;|\{|\()')
NOT_A_STATEMENT = re.compile(r'^\s*(?:return|using|case|default|break|continue|typedef|struct|class|namespace|enum|'
                             r'friend|template|public|private|protected|if|else|for|while|switch|do)\b')
RETURNS = re.compile(r'^(?:(?:static|inline|constexpr)\s+)*(void|bool|Reaction)\s+[\w:]+\(')


def mutants_of(path, text):
    """The operators every file gets: relational, +-1, constants, negated
    conditions, removed statements and early returns."""
    code = mask(text)
    found = []

    def add(start, end, replacement, operator):
        found.append(Mutant(path, start, end, replacement, operator, text))

    # Relational and equality operators, at their boundary or negated. In
    # this code they stand between spaces; template brackets never do.
    for m in re.finditer(r'(?<=\s)(<=|>=|==|!=|<|>)(?=\s)', code):
        before = code[:m.start()].rstrip()
        if before.endswith('template') or before.endswith('operator'):
            continue
        add(m.start(), m.end(), RELATIONAL[m.group(1)], 'relational')

    # "+ 1" and "- 1" dropped.
    for m in re.finditer(r'\s[-+] 1(?![\w.])', code):
        add(m.start(), m.end(), '', 'drop +-1')

    # "+ 1" and "- 1" added at the end of an arithmetic expression: a
    # bracketed one, and the value of an assignment or a return.
    for m in re.finditer(r'\(', code):
        close = matching(code, m.start())
        inner = code[m.start() + 1:close] if close > 0 else ''
        if close > 0 and top_level_arithmetic(inner) and not re.search(r'\s[-+] 1\s*$', inner):
            for sign in '+-':
                add(close, close, ' %s 1' % sign, 'add +-1')
    for m in re.finditer(r'(?:\breturn\s|[^=!<>+\-*/]=\s)', code):
        end = code.find(';', m.end())
        segment = code[m.end():end]
        if end > 0 and '\n\n' not in segment and '{' not in segment and top_level_arithmetic(segment) \
                and not re.search(r'\s[-+] 1\s*$', segment):
            for sign in '+-':
                add(end, end, ' %s 1' % sign, 'add +-1')

    # Integer constants changed by one; but not the defaults of a plain
    # struct's members nor an enumeration's values: every place that needs a
    # member's value gives it, and enumerators are only ever compared by
    # name, so those mutants could change nothing.
    kinds = brace_kinds(code)
    for m in re.finditer(r'(?<![\w.])(\d+)([uUlL]*)(?![\w.])', code):
        if kinds[code.count('\n', 0, m.start())][-1:] == ['data']:
            continue
        # "= 0" after a declaration's brackets makes a function pure virtual: no value.
        if re.search(r'\)\s*(?:const\s*)?=\s*$', code[max(0, m.start() - 40):m.start()]):
            continue
        value = int(m.group(1))
        for changed in (value + 1, value - 1):
            if changed >= 0:
                add(m.start(1), m.end(1), str(changed), 'constant')

    # Conditions negated.
    for m in re.finditer(r'\b(?:if|while)\s*\(', code):
        open_at = m.end() - 1
        close = matching(code, open_at)
        if close > 0 and not code[open_at + 1:close].lstrip().startswith(('const ', 'auto ')):
            found.append(Mutant(path, open_at + 1, close, '!(' + text[open_at + 1:close] + ')', 'negate', text))

    # Statements removed: whole one-line statements in a function body that declare nothing.
    offset = 0
    for number, line in enumerate(code.split('\n')):
        stripped = line.strip()
        if stripped.endswith(';') and stripped.count('(') == stripped.count(')') and not stripped.startswith(('}', '{')) \
                and not NOT_A_STATEMENT.match(line) and not DECLARATION.match(line) and 'code' in kinds[number]:
            start = offset + len(line) - len(line.lstrip())
            add(start, offset + len(line), '', 'remove statement')
        offset += len(line) + 1

    # The statement of a one-line "if (...) statement;" removed.
    for m in re.finditer(r'\bif\s*\(', code):
        close = matching(code, m.end() - 1)
        line_end = code.find('\n', close)
        body = code[close + 1:line_end]
        if close > 0 and body.strip().endswith(';') and body.strip() and '{' not in body:
            start = close + 1 + len(body) - len(body.lstrip())
            add(start, line_end, '{}', 'remove statement')

    # Early returns added at the start of a function body.
    lines = code.split('\n')
    offset = 0
    starts = []
    for line in lines:
        starts.append(offset)
        offset += len(line) + 1
    for i, line in enumerate(lines):
        m = RETURNS.match(line)
        if not m:
            continue
        j = i
        while j < len(lines) and not lines[j].rstrip().endswith(('{', ';')):
            j += 1
        if j >= len(lines) or not lines[j].rstrip().endswith('{'):
            continue
        kind = m.group(1)
        body = starts[j] + len(lines[j])
        if kind == 'void':
            add(body, body, ' return;', 'early return')
        elif kind == 'bool':
            for value in ('true', 'false'):
                add(body, body, ' return %s;' % value, 'early return')
        elif j + 1 < len(lines) and lines[j + 1].strip() == 'Reaction r;':
            after = starts[j + 1] + len(lines[j + 1])
            add(after, after, ' return r;', 'early return')
    return found


def unique(found):
    """In source order, each change once."""
    found.sort(key=lambda mu: (mu.start, mu.end, mu.operator, mu.replacement))
    kept, seen = [], set()
    for mu in found:
        if (mu.start, mu.end, mu.replacement) not in seen:
            seen.add((mu.start, mu.end, mu.replacement))
            kept.append(mu)
    return kept
