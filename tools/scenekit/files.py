"""Writing generated files, or checking that the committed ones are what a generator writes.

Every generator builds a map {path relative to the repository: text} and hands it to
write_or_check(): with no arguments the files that differ are written; with --check nothing is
written and the stale files are named (exit 1), which is what the build's tests run."""
import json
import os
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def pretty(doc):
    """Files people read and tune: one key a line."""
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def unindented(doc):
    """Long scenes of short objects: one value a line, nothing indented."""
    return json.dumps(doc, indent=0, ensure_ascii=False) + "\n"


def compact(doc):
    """Big files nobody reads by eye (meshes): no spaces at all."""
    return json.dumps(doc, separators=(",", ":"), ensure_ascii=False) + "\n"


def one_line(doc):
    """Small records (materials): the whole document on one line."""
    return json.dumps(doc, ensure_ascii=False) + "\n"


def read_or_none(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


def write_atomically(path, text):
    """Replaces the file in one step, so a failed run never leaves half a file behind."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    mode = os.stat(path).st_mode & 0o777 if os.path.exists(path) else 0o644
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-" + os.path.basename(path))
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(tmp, mode)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def stale_files(files, root=ROOT, owned=()):
    """The paths of `files` whose committed text differs (or is missing), and the files under the
    `owned` folders (which hold nothing but this generator's output) that it no longer writes."""
    stale = [rel for rel, text in files.items() if read_or_none(os.path.join(root, rel)) != text]
    return stale, leftovers(files, root, owned)


def leftovers(files, root, owned):
    wanted = {os.path.normpath(rel) for rel in files}
    out = []
    for top in owned:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                rel = os.path.relpath(os.path.join(folder, name), root)
                if rel not in wanted:
                    out.append(rel)
    return out


def write_or_check(command, files, argv, root=ROOT, owned=()):
    """The end of every generator's main: `argv` is its arguments (nothing, or --check).
    Returns the exit status: 0 up to date or written, 1 stale under --check, 2 bad arguments."""
    check = list(argv) == ["--check"]
    if argv and not check:
        print("usage: %s [--check]" % command, file=sys.stderr)
        return 2
    stale, extra = stale_files(files, root, owned)
    if not check:
        for rel in stale:
            write_atomically(os.path.join(root, rel), files[rel])
        for rel in extra:
            os.remove(os.path.join(root, rel))
        return 0
    named = sorted(stale) + sorted(rel + " (no longer written)" for rel in extra)
    if named:
        print("%s: out of date, run %s: %s" % (command, command, ", ".join(named)), file=sys.stderr)
        return 1
    return 0
