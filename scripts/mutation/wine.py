"""Judging the Win32 glue's mutants: the glue cross-built for 64-bit Windows
(all its mutants in one schema build where they fit), each mutant judged by
the Windows tests tests/mutation/glue-tests.txt names for its file, run
under Wine in test lanes of the copy's own (scripts/wine-run), the quickest
test first, until one fails or all have passed.

Several mutants are judged side by side, one lane each (--lanes N);
--spread instead runs one mutant's tests at once over all lanes."""
import json
import os
import re
import subprocess
import sys
import threading
import time

from mutation import lists, process
from mutation.report import report
from mutation.schema import SELECTOR, TRACE, build_schema, read_trace


class CrossCopy:
    """A copy of the tree and its 64-bit Windows build, the product's flags and its Windows tests."""

    def __init__(self, top, folder, jobs):
        self.top, self.folder, self.jobs = top, folder, jobs
        self.src = os.path.join(folder, 'src')
        self.build = os.path.join(folder, 'build')
        self.lanes = os.path.join(folder, 'wine-lanes')
        self.log = os.path.join(folder, 'build.log')

    def configure(self):
        if os.path.exists(os.path.join(self.build, 'CMakeCache.txt')):
            return
        subprocess.run(['cmake', '-S', self.src, '-B', self.build] + process.generator() +
                       ['-DCMAKE_TOOLCHAIN_FILE=%s/cmake/mingw-w64.cmake' % self.src, '-DCMAKE_BUILD_TYPE=Release',
                        '-DBUILD_TESTING=ON', '-DVELMORA_LANES_DIR=%s' % self.lanes, '-DVELMORA_LINT=OFF'],
                       check=True, stdout=subprocess.DEVNULL)

    def compile(self, keep_going=False):
        cmd = ['cmake', '--build', self.build, '-j%d' % self.jobs]
        return process.run(cmd + (process.keep_going() if keep_going else []), 3600, self.log)[0]

    def tests(self):
        """name -> (command, environment, working directory)."""
        listing = subprocess.run(['ctest', '--test-dir', self.build, '--show-only=json-v1'], check=True,
                                 capture_output=True).stdout
        tests = {}
        for t in json.loads(listing)['tests']:
            props = {p['name']: p['value'] for p in t.get('properties', [])}
            env = dict(v.split('=', 1) for v in props.get('ENVIRONMENT', []))
            tests[t['name']] = (t['command'], env, props.get('WORKING_DIRECTORY'))
        return tests

    def stop_lanes(self):
        subprocess.run([os.path.join(self.src, 'scripts', 'wine-run'), '--stop-lanes'],
                       env=dict(os.environ, VELMORA_LANES_DIR=self.lanes), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def first_failure(log, test):
    content = open(log, encoding='utf-8', errors='replace').read()
    failed = re.search(r'\[  FAILED  \] (\S+)', content)
    if failed:
        return '%s: %s' % (test, failed.group(1))
    return test


class WineBench:
    def __init__(self, top, work, jobs, lanes, mapped):
        self.top, self.work, self.lanes_count, self.mapped = top, work, lanes, mapped
        self.schema = CrossCopy(top, os.path.join(work, 'schema'), jobs)
        self.classic = None
        self.jobs = jobs
        self.figures = {}
        self.times = {}
        self.reach = {}

    def prepare(self, mutants, texts):
        began = time.time()
        self.lock = process.lock(self.work)
        built = build_schema(self.top, self.schema, mutants, texts, True,
                             os.path.join(self.work, 'left-out-of-schema.txt'))
        self.in_schema, self.not_built, self.function_of = built.placed, built.not_built, built.function_of
        self.figures['schema build'] = time.time() - began
        self.figures['schema build rounds'] = built.rounds
        self.tests = self.schema.tests()
        for path in {mu.path for mu in mutants}:
            for name in self.mapped.get(path, []):
                if name not in self.tests:
                    sys.exit('%s names %s for %s, and the 64-bit build has no such test' % (lists.GLUE_MAP, name, path))
        began = time.time()
        names = sorted({n for mu in mutants for n in self.mapped.get(mu.path, [])})
        self._baseline(names)
        self.figures['unchanged program, its tests in the lanes'] = time.time() - began

    def run_test(self, name, lane, mutant, log, timeout, build=None, trace=None):
        command, env, cwd = self.tests[name]
        environment = dict(os.environ, **env)
        environment.pop(TRACE, None)
        if trace:
            # A path Wine's programs can open: the Unix root is drive Z:.
            environment[TRACE] = 'Z:' + trace
        environment.update({'VELMORA_LANE': str(lane), 'VELMORA_LANES_DIR': self.schema.lanes})
        environment.pop('CTEST_RESOURCE_GROUP_COUNT', None)
        if mutant is None:
            environment.pop(SELECTOR, None)
        else:
            environment[SELECTOR] = str(mutant)
        if build:
            command = [c.replace(self.schema.build, build) for c in command]
            environment = {k: v.replace(self.schema.build, build) for k, v in environment.items()}
            cwd = cwd.replace(self.schema.build, build) if cwd else None
        return process.run(command, timeout, log, environment, cwd)

    def _baseline(self, names):
        """Every test the chosen mutants need passes on the unchanged program; its time sets the time-out."""
        lock = threading.Lock()
        failures = []

        def run(name, lane):
            log = os.path.join(self.work, 'baseline-%s.log' % name)
            trace = os.path.join(self.work, 'reach-%s.txt' % name)
            if os.path.exists(trace):
                os.remove(trace)
            status, seconds = self.run_test(name, lane, None, log, 900, trace=trace)
            with lock:
                self.times[name] = seconds
                self.reach[name] = read_trace(trace)
                if status != 'passed':
                    failures.append('%s (%s, see %s)' % (name, status, log))

        process.drain(names, self.lane_numbers(), run)
        if failures:
            sys.exit('The unchanged program fails its Windows tests: ' + ', '.join(failures))

    def lane_numbers(self):
        return range(1, self.lanes_count + 1)

    def timeout(self, name):
        # Generous beside the unchanged program's time: the lanes share two cores.
        return min(900, 3 * self.times[name] + 60)

    def order(self, mu):
        """The tests that judge `mu`: its file's tests that reach its function on the unchanged
        program (all of them for a value), the quickest first. A test that never runs the
        function cannot tell the mutant from the unchanged program."""
        function = self.function_of.get((mu.path, mu.number))
        tests = [n for n in self.mapped.get(mu.path, []) if function is None or function in self.reach.get(n, ())]
        return sorted(tests, key=lambda n: self.times[n])

    def judge_side_by_side(self, mutants, told, build=None):
        """Each lane judges one mutant at a time, its tests one after the other."""
        lock = threading.Lock()

        def judge(mu, lane):
            tests = self.order(mu)
            outcome, by = 'survived', '' if tests else 'none of its tests runs it'
            log = os.path.join(self.work, 'lane-%d.log' % lane)
            for name in tests:
                status, _ = self.run_test(name, lane, None if build else mu.number, log, self.timeout(name), build)
                if status == 'timeout':
                    outcome, by = 'timed out', name
                    break
                if status == 'failed':
                    outcome, by = 'killed', first_failure(log, name)
                    break
            with lock:
                told(mu, outcome, by, 'own build' if build else 'schema')

        process.drain(mutants, self.lane_numbers(), judge)

    def judge_spread(self, mutants, told):
        """One mutant at a time, its tests side by side over the lanes; the first failure decides."""
        for mu in mutants:
            lock = threading.Lock()
            verdict = []

            def run(name, lane):
                log = os.path.join(self.work, 'lane-%d.log' % lane)
                status, _ = self.run_test(name, lane, mu.number, log, self.timeout(name))
                with lock:
                    if status == 'timeout':
                        verdict.append(('timed out', name))
                    elif status == 'failed':
                        verdict.append(('killed', first_failure(log, name)))

            process.drain(self.order(mu), self.lane_numbers(), run, stop=lambda: bool(verdict))
            told(mu, *(verdict[0] if verdict else ('survived', '')), 'schema')

    def judge_alone(self, mu, text, told):
        """A mutant the schema could not hold: built on its own in a second copy, then judged in one lane."""
        if not self.classic:
            self.classic = CrossCopy(self.top, os.path.join(self.work, 'classic'), self.jobs)
            process.sync_copy(self.top, self.classic.src)
            self.classic.configure()
            if self.classic.compile() != 'passed':
                sys.exit('The unchanged tree does not cross-build; see ' + self.classic.log)
        with process.planted(os.path.join(self.classic.src, mu.path), text, mu.apply(text)):
            if self.classic.compile() != 'passed':
                told(mu, 'not built', '', 'own build')
                return
            self.judge_side_by_side([mu], told, build=self.classic.build)

    def finish(self):
        if self.classic:
            self.classic.compile()
        self.schema.stop_lanes()


def run_glue(args, files, all_glue, numbered, select):
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    every = numbered(all_glue, True)
    mutants = [mu for mu in every if mu.path in files]
    equivalent = lists.equivalent_list(top)
    chosen, sample = select(mutants, args)
    if set(files) != set(all_glue):
        sample.append('only the files %s' % ' '.join(files))
    mapped = lists.read_glue_map(top)
    began = time.time()
    texts = {f: open(os.path.join(top, f), encoding='utf-8').read() for f in files}
    results, pending = [], []
    chosen_ids = set(id(mu) for mu in chosen)
    for mu in mutants:
        why = lists.why_equivalent(mu, equivalent)
        if why is not None:
            results.append((mu, 'equivalent', why, ''))
        elif id(mu) not in chosen_ids:
            results.append((mu, 'not judged', '', ''))
        elif not mapped.get(mu.path):
            results.append((mu, 'not judged', 'no Windows test for its file in ' + lists.GLUE_MAP, ''))
        else:
            pending.append(mu)
    bench = WineBench(top, os.path.join(args.work, 'glue'), args.jobs, args.lanes, mapped)
    try:
        bench.prepare(pending, texts)
        print('Built %d of %d glue mutants into the schema; %d do not compile; %d to build one by one.' % (
            len(bench.in_schema), len(pending), len(bench.not_built),
            len(pending) - len(bench.in_schema) - len(bench.not_built)), flush=True)

        def told(mu, outcome, by, how):
            results.append((mu, outcome, by, how))
            print('#%-6s %-9s %s:%d %s%s%s' % (mu.name(), outcome, mu.path, mu.line, mu.operator,
                                               ('  [%s]' % by) if by else '',
                                               '  (own build)' if how == 'own build' else ''), flush=True)

        for mu in pending:
            if (mu.path, mu.number) in bench.not_built:
                results.append((mu, 'not built', bench.not_built[(mu.path, mu.number)], 'schema'))
        in_schema = [mu for mu in pending if (mu.path, mu.number) in bench.in_schema]
        judging = time.time()
        if args.spread:
            bench.judge_spread(in_schema, told)
        else:
            bench.judge_side_by_side(in_schema, told)
        bench.figures['judging in the lanes (%s, %d lanes)' % ('spread' if args.spread else 'side by side',
                                                                args.lanes)] = time.time() - judging
        for mu in pending:
            if (mu.path, mu.number) not in bench.in_schema and (mu.path, mu.number) not in bench.not_built:
                bench.judge_alone(mu, texts[mu.path], told)
    finally:
        bench.finish()
    bench.figures['baseline times'] = ', '.join('%s %.0f s' % kv for kv in sorted(bench.times.items()))
    report('The Win32 glue', files, results, time.time() - began, 'the Windows tests of %s' % lists.GLUE_MAP,
           '; '.join(sample), bench.figures)
    return 0
