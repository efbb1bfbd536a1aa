"""The report of a run: per file and in all, what was judged and how it
ended, what was not judged, and whether the run was a sample."""

KINDS = ['killed', 'timed out', 'survived', 'not built', 'fuzz build failed', 'equivalent', 'not judged']
HEADINGS = ['killed', 'timed out', 'survived', 'not built', 'fuzz b.f.', 'equivalent', 'not judged']


def score(counts):
    judged = counts['killed'] + counts['timed out'] + counts['survived']
    return '%.1f%%' % (100.0 * (counts['killed'] + counts['timed out']) / judged) if judged else '-'


def minutes(seconds):
    return '%d min %02d s' % (seconds // 60, seconds % 60)


def report(title, files, results, seconds, judged_by, sample, figures):
    """`results`: (mutant, outcome, by, how) for every mutant of `files`, the unjudged included."""
    print('\n%s. Judged by: %s. Time: %s.' % (title, judged_by, minutes(seconds)))
    if sample:
        print('A SAMPLE, not the whole: %s. The score below is of the mutants judged, not of the code.' % sample)
    width = max([len(f) for f in files] + [10])
    print('%-*s %7s %s %7s' % (width, 'file', 'mutants', ' '.join('%10s' % h for h in HEADINGS), 'score'))
    totals = {k: 0 for k in KINDS}
    for path in files:
        counts = {k: 0 for k in KINDS}
        for mu, outcome, _, _ in results:
            if mu.path == path:
                counts[outcome] += 1
        if not sum(counts.values()):
            continue
        for k in KINDS:
            totals[k] += counts[k]
        print('%-*s %7d %s %7s' % (width, path, sum(counts.values()), ' '.join('%10d' % counts[k] for k in KINDS),
                                   score(counts)))
    print('%-*s %7d %s %7s' % (width, 'all', sum(totals.values()), ' '.join('%10d' % totals[k] for k in KINDS),
                               score(totals)))
    judged = totals['killed'] + totals['timed out'] + totals['survived']
    print('Judged: %d of the %d mutants that are not on the equivalent list; not judged: %d; built for no judge: %d.'
          % (judged, sum(totals.values()) - totals['equivalent'], totals['not judged'],
             totals['not built'] + totals['fuzz build failed']))
    print('Score: killed and timed out, of the mutants judged (built, not equivalent).')
    schema = sum(1 for _, o, _, how in results if how == 'schema')
    alone = sum(1 for _, o, _, how in results if how == 'own build')
    print('Judged in the schema build: %d; in a build of their own: %d.' % (schema, alone))
    for name, value in figures.items():
        print('  %s: %s' % (name, minutes(value) if isinstance(value, float) else value))
    for kind, heading in (('survived', 'Survivors'), ('timed out', 'Timed out'),
                          ('fuzz build failed', 'Built for the unit tests but not for the fuzz target')):
        chosen = [(mu, by) for mu, outcome, by, _ in results if outcome == kind]
        if chosen:
            print('\n%s:' % heading)
            for mu, by in chosen:
                print('#%s %s%s' % (mu.name(), mu.diff(), ('\n  (%s)' % by) if by else ''))
    return totals
