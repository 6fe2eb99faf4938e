"""The game as the balance bot drives it: one zedway process run headless through the automation
harness (`--play -`, docs/automation.md), steps on its stdin, answers to queries on its stdout."""
import json
import subprocess

SETTLE = 60          # frames to let a freshly loaded scene lay out before clicking


class BotError(Exception):
    pass


class Game:
    """One zedway process driven through `--play -`: steps go to its stdin, each query's answer
    comes back on its stdout."""

    def __init__(self, exe, data_dir, log_path, scene=None, window=False):
        self.log_path = log_path
        self.sent = []  # every step but the queries, in order: a script that plays the same frames again
        self.log = open(log_path, "w")
        try:
            # In a window the frame time is fixed too, so a run is the same frames as headless.
            extra = (["--scene", scene] if scene else []) + (["--dt", "0.016667"] if window else ["--headless"])
            self.proc = subprocess.Popen([exe, "--data-dir", data_dir, "--play", "-"] + extra,
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                         text=True, bufsize=1)
        except OSError as e:
            raise BotError("cannot start %s: %s" % (exe, e))

    def _gone(self):
        """The game stopped: its last own line says why."""
        self.proc.wait()
        self.log.flush()
        why = ""
        with open(self.log_path) as f:
            for line in f:
                if line.startswith("zedway:"):
                    why = line.strip()
        return BotError("the game stopped (status %d): %s" % (self.proc.returncode, why or "see " + self.log_path))

    def send(self, *steps):
        try:
            for s in steps:
                if not (isinstance(s, dict) and "query" in s):
                    self.sent.append(s)
                self.proc.stdin.write(json.dumps(s) + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise self._gone()

    def query(self, names=(), tags=(), components=(), statics=()):
        q = {}
        if names:
            q["names"] = list(names)
        if tags:
            q["tags"] = list(tags)
        if components:
            q["components"] = list(components)
        if statics:
            q["statics"] = list(statics)
        self.send({"query": q})
        line = self.proc.stdout.readline()
        if not line:
            raise self._gone()
        return json.loads(line)

    def player(self):
        return self.query(statics=["PlayerInfo"])["statics"]["PlayerInfo"]

    def active(self, name):
        return any(o["name"] == name for o in self.query(names=[name])["objects"])

    def finish(self):
        self.send("end")
        self.proc.stdin.close()
        status = self.proc.wait()
        self.log.close()
        if status != 0:
            raise self._gone()


