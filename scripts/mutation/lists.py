"""The lists kept in tests/mutation/: equivalent mutants, the guard's
mutants, and the map from each glue file to the Windows tests that judge it."""
import glob
import os
import re
import subprocess
import sys

from mutation.operators import Mutant
from mutation.source import squash

EQUIVALENT = 'tests/mutation/equivalent-mutants.txt'
GUARD = 'tests/mutation/guard-mutants.txt'
GLUE_MAP = 'tests/mutation/glue-tests.txt'


def read_blocks(top, path):
    """Blocks of a 'file:' line, '-' old lines, '+' new lines and 'name: value'
    lines, separated by blank lines."""
    blocks, current = [], {}
    full = os.path.join(top, path)
    if not os.path.exists(full):
        return blocks
    for raw in open(full, encoding='utf-8').read().split('\n') + ['']:
        if raw.startswith('#'):
            continue
        if not raw.strip():
            if current:
                blocks.append(current)
            current = {}
        elif raw.startswith('file:'):
            current['file'] = raw[5:].strip()
        elif raw[:1] in '-+':
            current.setdefault(raw[0], []).append(raw[1:])
        else:
            name, _, value = raw.partition(':')
            current[name.strip()] = value.strip()
    for b in blocks:
        if 'file' not in b or '-' not in b:
            sys.exit('%s: a block lacks its file: or - line: %s' % (path, b))
        b['before'] = squash(b['-'][0])
        b['after'] = squash(b['+'][0]) if '+' in b else ''
    return blocks


def equivalent_list(top):
    """The listed equivalent mutants: (file, line, mutant) -> [(occurrence or None for all, reason)]."""
    listed = {}
    for b in read_blocks(top, EQUIVALENT):
        occurrence = int(b['occurrence']) if 'occurrence' in b else None
        listed.setdefault((b['file'], b['before'], b['after']), []).append((occurrence, b.get('why', '')))
    return listed


def why_equivalent(mu, listed):
    for occurrence, why in listed.get(mu.key(), []):
        if occurrence in (None, mu.occurrence):
            return why
    return None


def hunk_mutant(path, text, block):
    """The mutant a guard block describes: its '-' lines, consecutive and found
    once in the file, replaced by its '+' lines."""
    old = [squash(l) for l in block['-']]
    lines = text.split('\n')
    starts = [i for i in range(len(lines) - len(old) + 1)
              if [squash(l) for l in lines[i:i + len(old)]] == old]
    if len(starts) != 1:
        return None
    i = starts[0]
    start = sum(len(l) + 1 for l in lines[:i])
    end = start + sum(len(l) + 1 for l in lines[i:i + len(old)]) - 1
    indent = lines[i][:len(lines[i]) - len(lines[i].lstrip())]
    new = '\n'.join(indent + l.strip() for l in block.get('+', []))
    return Mutant(path, start, end, new, 'guard', text)


def read_glue_map(top):
    """glue file -> the ctest names (of the 64-bit build) that judge its mutants, in the map's order."""
    tests = {}
    full = os.path.join(top, GLUE_MAP)
    if not os.path.exists(full):
        return tests
    for number, raw in enumerate(open(full, encoding='utf-8'), 1):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        path, colon, names = line.partition(':')
        if not colon:
            sys.exit('%s:%d: write "glue file: test test ..."' % (GLUE_MAP, number))
        tests.setdefault(path.strip(), []).extend(names.split())
    return tests


def windows_test_patterns(top):
    """The names the Windows test programs are registered under in tests/windows (64-bit build), as
    patterns: a name made in a loop (window_placement_${size}) matches any value."""
    patterns = []
    for cmake in glob.glob(os.path.join(top, 'tests', 'windows', '**', 'CMakeLists.txt'), recursive=True):
        text = open(cmake, encoding='utf-8').read()
        for m in re.finditer(r'velmora_windows_test\(([^)]*)\)', text):
            args = m.group(1).split()
            name = args[args.index('NAME') + 1]
            shards = int(args[args.index('SHARDS') + 1]) if 'SHARDS' in args else 1
            names = ['%s_%dof%d' % (name, k, shards) for k in range(1, shards + 1)] if shards > 1 else [name]
            for n in names:
                patterns.append(re.compile('.+'.join(re.escape(piece) for piece in re.split(r'\$\{\w+\}', n)) + '$'))
    return patterns


def glue_files(top):
    """The Win32 glue: every C++ file under a win32/ folder of the product."""
    out = subprocess.run(['git', '-C', top, 'ls-files', '--cached', '--others', '--exclude-standard'],
                         check=True, capture_output=True).stdout.decode()
    return sorted(f for f in out.split('\n')
                  if re.match(r'(?:launcher|servicebar|links|common|resources)/win32/.+\.(?:cpp|h)$', f)
                  and os.path.isfile(os.path.join(top, f)))


def core_files(top):
    """The pure code: every C++ file under a core/ folder of the product."""
    out = subprocess.run(['git', '-C', top, 'ls-files', '--cached', '--others', '--exclude-standard'],
                         check=True, capture_output=True).stdout.decode()
    return [f for f in out.split('\n') if re.match(r'(?:launcher|servicebar|links)/core/.+\.(?:cpp|h)$', f)
            and os.path.isfile(os.path.join(top, f))]


def check_glue_map(top):
    """What is wrong with the map: a glue file without tests, an entry for no
    glue file, a test that no CMakeLists.txt under tests/windows registers."""
    problems = []
    mapped = read_glue_map(top)
    patterns = windows_test_patterns(top)
    for path in glue_files(top):
        if not mapped.get(path):
            problems.append('%s: no Windows test judges its mutants; add a line "%s: <ctest names>" to %s'
                            % (path, path, GLUE_MAP))
    for path, names in sorted(mapped.items()):
        if not os.path.isfile(os.path.join(top, path)):
            problems.append('%s: %s is no file (moved or gone?)' % (GLUE_MAP, path))
        for name in names:
            if not any(p.match(name) for p in patterns):
                problems.append('%s: %s: no Windows test is called %s' % (GLUE_MAP, path, name))
    return problems
