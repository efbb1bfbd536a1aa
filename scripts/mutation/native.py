"""Judging the pure code's mutants natively: the unit tests, then the fuzz
target's corpus alone, then its whole bounded run (what servicebar_fuzz
runs), each with a time-out.

Mutants that fit a schema are built once, all together (work/schema), and
each is judged by running the programs with its number in the selector;
several side by side. The rest, and the survivors of a function evaluated
while compiling (whose compile-time half the schema leaves as it is), are
built one by one in a second copy (work/classic), as a mutant always was."""
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time

from mutation import process
from mutation.schema import SELECTOR, build_schema
from mutation.source import mask, matching, squash

UNIT_TESTS = re.compile(r'_unit_tests$')
FUZZ_TEST = 'servicebar_fuzz'
# The targets each judge needs built.
JUDGE_TARGETS = {'units': ('launcher_unit_tests', 'servicebar_unit_tests', 'links_unit_tests'), 'fuzz': ('fuzz',)}
# Files whose static_asserts are checks meant to catch a fault: a mutant that
# makes one of them fail is caught by the build.
CHECK_FILES = ('links/core/LinkTable.h', 'tests/unit/')
SCHEMA_ROUNDS = 6


def killer(log, judge):
    """The first failed test or broken rule named in a test log."""
    content = open(log, encoding='utf-8', errors='replace').read()
    rule = re.search(r'bar rule broken: ([^\n]*)', content)
    if rule:
        return re.sub(r'-?\d+', 'N', rule.group(1))[:90]
    failed = re.search(r'\[  FAILED  \] (\w+(?:/\w+)?\.\w+(?:/\d+)?)', content)
    if failed:
        return failed.group(1)
    sanitizer = re.search(r'(runtime error|AddressSanitizer|libFuzzer: deadly signal)[^\n]{0,60}', content)
    if sanitizer:
        return 'sanitizer: ' + sanitizer.group(0)
    return judge


def static_checks(top):
    """(file, first line, last line) -> name of every static_assert that is a check."""
    checks = {}
    for root in CHECK_FILES:
        full = os.path.join(top, root)
        paths = [root] if os.path.isfile(full) else [
            os.path.relpath(os.path.join(d, f), top) for d, _, fs in os.walk(full) for f in fs
            if f.endswith(('.h', '.cpp'))]
        for path in paths:
            text = open(os.path.join(top, path), encoding='utf-8').read()
            code = mask(text)
            for m in re.finditer(r'\bstatic_assert\s*\(', code):
                close = matching(code, m.end() - 1)
                # Named by its message, or by its condition where it has none.
                depth, comma = 0, None
                for k in range(m.end(), close):
                    depth += {'(': 1, ')': -1}.get(code[k], 0)
                    if code[k] == ',' and depth == 0:
                        comma = k
                message = re.findall(r'"([^"]*)"', text[comma:close]) if comma else []
                name = (''.join(message) if message else squash(text[m.end():close]))[:80]
                checks[(path, text.count('\n', 0, m.start()) + 1, text.count('\n', 0, close) + 1)] = name
    return checks


def check_that_fired(log, checks, source_root):
    """The name of the check whose static_assert stopped the build, or None:
    only a static_assert error inside a check counts, not a word found in the log."""
    for m in re.finditer(r'^(\S+?):(\d+):\d+: error: (?:static assertion|non-constant condition for static assertion)',
                         log, re.M):
        path = os.path.relpath(m.group(1), source_root) if m.group(1).startswith('/') else m.group(1)
        line = int(m.group(2))
        for (file, first, last), name in checks.items():
            if file == path and first <= line <= last:
                return name
    return None


def fuzz_reach(top):
    """The product files the fuzz target compiles, and every file they include."""
    cmake = open(os.path.join(top, 'tests/fuzz/CMakeLists.txt'), encoding='utf-8').read()
    pending = re.findall(r'\$\{VELMORA_TOP\}/(\S+?\.cpp)', cmake)
    pending += ['tests/fuzz/' + f for f in re.findall(r'(?<![/\w])(servicebar/\w+\.cpp)', cmake)]
    reached = set()
    while pending:
        path = pending.pop()
        if path in reached or not os.path.isfile(os.path.join(top, path)):
            continue
        reached.add(path)
        text = open(os.path.join(top, path), encoding='utf-8').read()
        pending += re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M)
    return reached


class Copy:
    """A copy of the tree and its native build without debug information:
    a mutant of a header rebuilds every test that includes it, and the judges need none."""

    def __init__(self, top, folder, jobs, targets):
        self.top, self.folder, self.jobs, self.targets = top, folder, jobs, targets
        self.src = os.path.join(folder, 'src')
        self.build = os.path.join(folder, 'build')
        self.log = os.path.join(folder, 'build.log')

    def compile(self, targets=None, keep_going=False):
        cmd = ['cmake', '--build', self.build, '-j%d' % self.jobs] + (['--target'] + list(targets or self.targets))
        return process.run(cmd + (process.keep_going() if keep_going else []), 1800, self.log)[0]

    def configure(self):
        if os.path.exists(os.path.join(self.build, 'CMakeCache.txt')):
            return
        # Nor the lint: it judges no mutant.
        subprocess.run(['cmake', '-S', self.src, '-B', self.build] + process.generator() +
                       ['-DCMAKE_BUILD_TYPE=Debug', '-DCMAKE_CXX_FLAGS_DEBUG=-O0', '-DVELMORA_WITH_WINDOWS=OFF',
                        '-DVELMORA_LINT=OFF'],
                       check=True, stdout=subprocess.DEVNULL)

    def tests(self):
        """ctest's tests of the build: name -> (command, working directory)."""
        listing = subprocess.run(['ctest', '--test-dir', self.build, '--show-only=json-v1'], check=True,
                                 capture_output=True).stdout
        tests = {}
        for t in json.loads(listing)['tests']:
            cwd = next((p['value'] for p in t.get('properties', []) if p['name'] == 'WORKING_DIRECTORY'), None)
            if 'command' in t:
                tests[t['name']] = (t['command'], cwd)
        return tests


class NativeBench:
    def __init__(self, top, work, jobs, workers, judges, one_by_one=False):
        self.top, self.work, self.jobs, self.workers, self.judges = top, work, jobs, workers, judges
        self.one_by_one = one_by_one
        self.schema = Copy(top, os.path.join(work, 'schema'), jobs, self.targets())
        self.classic = None
        self.reach = fuzz_reach(top)
        self.checks = static_checks(top)
        self.in_schema, self.compile_time, self.not_built = set(), set(), {}
        self.figures = {}

    def targets(self):
        return [t for judge in self.judges for t in JUDGE_TARGETS[judge]]

    # ---- the schema ----

    def prepare(self, mutants, texts):
        """Builds every mutant that fits into the schema copy, then runs the unchanged program."""
        began = time.time()
        self.lock = process.lock(self.work)
        if self.one_by_one:
            # Every mutant built on its own, as before schemata: only to measure what they save.
            self._prepare_classic()
            self.schema = self.classic
            self._commands()
            self._baseline()
            return
        built = build_schema(self.top, self.schema, mutants, texts, False,
                             os.path.join(self.work, 'left-out-of-schema.txt'))
        self.in_schema, self.compile_time, self.not_built = built.placed, built.compile_time, built.not_built
        self.figures['schema build'] = time.time() - began
        self.figures['schema build rounds'] = built.rounds
        self._commands()
        self._baseline()

    def _commands(self):
        tests = self.schema.tests()
        self.units = [(name, cmd, cwd) for name, (cmd, cwd) in sorted(tests.items()) if UNIT_TESTS.search(name)]
        if FUZZ_TEST in tests:
            args = tests[FUZZ_TEST][0]
            self.fuzzer, self.fuzz_runs, self.corpus = args[-3], args[-2], args[-1]
        else:
            self.fuzzer = None

    def fuzz_command(self, runs, scratch):
        shutil.rmtree(scratch, ignore_errors=True)
        os.makedirs(scratch)
        return [self.fuzzer, '-runs=%s' % runs, '-seed=1', '-max_len=1024', '-print_final_stats=1',
                '-artifact_prefix=%s/' % scratch, scratch, self.corpus]

    def _baseline(self):
        """The unchanged program (no mutant chosen) passes every judge; their times set the time-outs.
        The fuzz target's whole run is timed only when a mutant first needs it."""
        self.times = {}
        self.timing = threading.Lock()
        for name, cmd, cwd in self.units if 'units' in self.judges else []:
            self.baseline_time(name, cmd, cwd)
        if 'fuzz' in self.judges and self.fuzzer:
            self.baseline_time('fuzz corpus')

    def baseline_time(self, stage, cmd=None, cwd=None):
        with self.timing:
            if stage not in self.times:
                log = os.path.join(self.work, 'baseline.log')
                env = dict(os.environ, **{SELECTOR: '0'})
                if cmd is None:
                    runs = '0' if stage == 'fuzz corpus' else self.fuzz_runs
                    cmd = self.fuzz_command(runs, os.path.join(self.work, 'scratch-baseline'))
                status, self.times[stage] = process.run(cmd, 1800, log, env, cwd)
                if status != 'passed':
                    sys.exit('The unchanged tree fails its %s; see %s' % (stage, log))
            return self.times[stage]

    def judge_schema(self, mu, worker):
        env = dict(os.environ, **{SELECTOR: str(mu.number)})
        log = os.path.join(self.work, 'worker-%d.log' % worker)
        if 'units' in self.judges:
            for name, cmd, cwd in self.units:
                status, _ = process.run(cmd, max(20, 10 * self.times[name]), log, env, cwd)
                if status == 'timeout':
                    return 'timed out', name
                if status == 'failed':
                    return 'killed', killer(log, name)
        if 'fuzz' in self.judges and self.fuzzer and mu.path in self.reach:
            verdict = self.judge_fuzz(self.fuzzer, os.path.join(self.work, 'scratch-%d' % worker), log, env)
            if verdict:
                return verdict
        return 'survived', ''

    def judge_fuzz(self, fuzzer, scratch, log, env):
        """The fuzz target's two stages, the corpus and then the bounded run; None when both pass."""
        for stage, runs in (('fuzz corpus', '0'), ('fuzz run', self.fuzz_runs)):
            cmd = self.fuzz_command(runs, scratch)
            cmd[0] = fuzzer
            status, _ = process.run(cmd, max(20, 10 * self.baseline_time(stage)), log, env)
            content = open(log, encoding='utf-8', errors='replace').read()
            if status == 'timeout' or 'libFuzzer: timeout' in content:
                return 'timed out', stage
            if status == 'failed':
                return 'killed', '%s: %s' % (stage, killer(log, stage))
        return None

    # ---- one build per mutant ----

    def _prepare_classic(self):
        if self.classic:
            return
        self.classic = Copy(self.top, os.path.join(self.work, 'classic'), self.jobs, self.targets())
        process.sync_copy(self.top, self.classic.src)
        self.classic.configure()
        if self.classic.compile() != 'passed':
            sys.exit('The unchanged tree does not build; see ' + self.classic.log)

    def judge_classic(self, mu, text):
        """Builds the mutant alone in the second copy and runs the judges on it, restoring the file after."""
        self._prepare_classic()
        path = os.path.join(self.classic.src, mu.path)
        log = os.path.join(self.work, 'classic.log')
        with process.planted(path, text, mu.apply(text)):
            for judge in self.judges:
                if judge == 'fuzz' and (mu.path not in self.reach or not self.fuzzer):
                    continue
                # Each judge's programs are built on its turn: most mutants
                # fall to the unit tests, and the fuzz build is then saved.
                if self.classic.compile(JUDGE_TARGETS[judge]) != 'passed':
                    build_log = open(self.classic.log, encoding='utf-8', errors='replace').read()
                    fired = check_that_fired(build_log, self.checks, self.classic.src)
                    if fired:
                        return 'killed', 'the build check "%s"' % fired
                    return ('fuzz build failed', '') if judge == 'fuzz' else ('not built', '')
                env = dict(os.environ)
                env.pop(SELECTOR, None)
                if judge == 'units':
                    for name, cmd, cwd in self.units:
                        cmd = [c.replace(self.schema.build, self.classic.build) for c in cmd]
                        cwd = cwd.replace(self.schema.build, self.classic.build) if cwd else None
                        status, _ = process.run(cmd, max(20, 10 * self.times[name]), log, env, cwd)
                        if status == 'timeout':
                            return 'timed out', name
                        if status == 'failed':
                            return 'killed', killer(log, name)
                else:
                    verdict = self.judge_fuzz(self.fuzzer.replace(self.schema.build, self.classic.build),
                                              os.path.join(self.work, 'scratch-classic'), log, env)
                    if verdict:
                        return verdict
            return 'survived', ''

    def finish(self):
        """Leaves the classic copy as the working tree has it, so its next build is a small one."""
        if self.classic:
            self.classic.compile()


def judge_all(bench, mutants, texts, constexpr_survivors_again, report):
    """Judges `mutants` (in the schema where they are, side by side; the rest one by one) and hands
    each (mutant, outcome, by, how) to `report` as it is decided."""
    queue = [mu for mu in mutants if (mu.path, mu.number) in bench.in_schema]
    for mu in mutants:
        if (mu.path, mu.number) in bench.not_built:
            report(mu, 'not built', bench.not_built[(mu.path, mu.number)], 'schema')
    alone = [mu for mu in mutants if (mu.path, mu.number) not in bench.in_schema | set(bench.not_built)]
    lock = threading.Lock()
    again = []

    def judge(mu, number):
        outcome, by = bench.judge_schema(mu, number)
        with lock:
            if outcome == 'survived' and constexpr_survivors_again(mu):
                again.append(mu)
            else:
                report(mu, outcome, by, 'schema')

    process.drain(queue, range(bench.workers), judge)
    for mu in alone + again:
        outcome, by = bench.judge_classic(mu, texts[mu.path])
        report(mu, outcome, by, 'own build')
    bench.finish()
