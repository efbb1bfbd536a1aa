"""Running commands with a time-out, and keeping a copy of the tree in step
with the working tree."""
import contextlib
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import threading
import time


def run(cmd, timeout, log, env=None, cwd=None):
    """Runs cmd; returns ('passed' | 'failed' | 'timeout', seconds) and keeps its output in log.
    On a time-out the whole process group goes, a test program that loops
    for ever included."""
    began = time.time()
    with open(log, 'w') as out:
        process = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, start_new_session=True, env=env,
                                   cwd=cwd)
        try:
            status = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            return 'timeout', time.time() - began
    return ('passed' if status == 0 else 'failed'), time.time() - began


@contextlib.contextmanager
def planted(path, text, mutated):
    """The file at `path` holds `mutated` inside the block, and `text` again after it."""
    with open(path, 'w', encoding='utf-8') as out:
        out.write(mutated)
    try:
        yield
    finally:
        with open(path, 'w', encoding='utf-8') as out:
            out.write(text)


def drain(items, workers, handle, stop=lambda: False):
    """Hands each of `items`, in order, to handle(item, worker) on one thread
    per worker id in `workers`, side by side, until none is left or stop()
    says so. Returns once every thread has ended."""
    pending = list(items)
    lock = threading.Lock()

    def worker(number):
        while True:
            with lock:
                if not pending or stop():
                    return
                item = pending.pop(0)
            handle(item, number)

    threads = [threading.Thread(target=worker, args=(n,)) for n in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def tracked_files(top):
    out = subprocess.run(['git', '-C', top, 'ls-files', '--cached', '--others', '--exclude-standard', '-z'],
                         check=True, capture_output=True).stdout.decode()
    return [f for f in out.split('\0') if f and os.path.isfile(os.path.join(top, f))]


def write_if_changed(path, content):
    """Writes `content` (bytes) unless the file already holds it, so the build sees no change where there is none."""
    if os.path.exists(path) and open(path, 'rb').read() == content:
        return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(content)
    return True


def sync_copy(top, src, overrides=None):
    """Brings the copy up to date with the working tree, with the texts in
    `overrides` (path -> text) in place of those files; touches only files
    that differ."""
    overrides = overrides or {}
    os.makedirs(src, exist_ok=True)
    files = tracked_files(top)
    for f in files:
        a, b = os.path.join(top, f), os.path.join(src, f)
        if f in overrides:
            write_if_changed(b, overrides[f].encode('utf-8'))
            continue
        if write_if_changed(b, open(a, 'rb').read()):
            shutil.copymode(a, b)
    manifest = os.path.join(src, '.mutate-files')
    if os.path.exists(manifest):
        for f in set(open(manifest).read().split('\n')) - set(files):
            if f and os.path.exists(os.path.join(src, f)):
                os.remove(os.path.join(src, f))
    with open(manifest, 'w') as out:
        out.write('\n'.join(files))


def lock(work):
    """One run at a time in a work folder: two would build each other's mutants."""
    os.makedirs(work, exist_ok=True)
    held = open(os.path.join(work, 'lock'), 'w')
    try:
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit('Another scripts/mutate is running in %s; give this one another --work.' % work)
    return held


def generator():
    return ['-G', 'Ninja'] if shutil.which('ninja') else []


def keep_going():
    """The build tool's flag to go on past a failed file, so that one build shows every error."""
    return ['--', '-k', '0'] if shutil.which('ninja') else ['--', '-k']
