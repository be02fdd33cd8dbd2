"""What a journey drives: the local service, the client in a window of its
own X server, and the user's real X input.

The client draws a design of 1920 x 1080 points, scaled whole into its
1280 x 720 window (2/3 of a point per pixel), with the design's origin at the
bottom left: a design point (x, y) is the window pixel (x * 2/3, (1080 - y) * 2/3).
Every place below is given in design points, as the pages place their widgets,
and turned into screen pixels at the last moment (`Window.pixel`).

Nothing here sleeps for a fixed time to wait for the client. A road waits for what it needs
next, each wait with a deadline that is only a last guard (generous, and longer where the
programs run slower): a line of the client's log (`Log.wait`: a scene entered, a dialog opened
or closed, a web page loaded, an answer of the service), a picture that changed
(`Window.changed`) or that came to rest (`Window.settled`), or any condition (`wait_until`).
The only fixed pauses are the short gaps between the parts of one gesture (a press and its
release, the steps of a drag), as a hand leaves them; they never stand for a wait.
"""

import json
import os
import re
import signal
import ssl
import socket
import struct
import subprocess
import sys
import time
import urllib.request
import zlib

DESIGN_WIDTH = 1920
DESIGN_HEIGHT = 1080
WINDOW_WIDTH = 1280
WINDOW_HEIGHT = 720
SCALE = WINDOW_WIDTH / DESIGN_WIDTH


class JourneyFailure(Exception):
    """A step of the road did not come out as a user expects."""


# How much slower the programs run here (the sanitizer build a few times): a hand's pace and
# the quiet span of a picture at rest grow by it, since both are counted in frames drawn.
PATIENCE = float(os.environ.get("ZERVA_JOURNEY_PATIENCE", "1") or 1)
# The deadlines are last guards only, the same in every build: long enough for the slowest
# build on a busy machine, while a wait whose condition holds ends at once.
LAST_GUARD = 3


def pause(seconds):
    """A fixed rest, kept only for the roads not yet moved onto waits for what they need (a
    scene, dialog or log line, a picture that changed or came to rest); new roads wait instead."""
    time.sleep(seconds * PATIENCE)


def wait_until(condition, timeout, what, interval=0.2):
    """The condition's first true value within the deadline, else a failure naming `what`.
    The deadline is a last guard only: a condition that holds ends the wait at once."""
    timeout *= LAST_GUARD
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise JourneyFailure("waited %.0f s for %s" % (timeout, what))
        time.sleep(interval)


# ----------------------------------------------------------------------------
# Pictures of the screen


class Picture:
    """One grab of the screen as rows of RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def region_mean(self, x0, y0, x1, y1):
        """The mean colour of the screen rectangle [x0, x1) x [y0, y1)."""
        total = [0, 0, 0]
        count = 0
        for y in range(max(0, y0), min(self.height, y1)):
            row = y * self.width * 3
            for x in range(max(0, x0), min(self.width, x1)):
                at = row + x * 3
                total[0] += self.rgb[at]
                total[1] += self.rgb[at + 1]
                total[2] += self.rgb[at + 2]
                count += 1
        return tuple(c // max(1, count) for c in total)

    def difference(self, other, x0, y0, x1, y1, step=4):
        """The mean absolute difference of two grabs over a rectangle (sampled every `step` pixels)."""
        total = 0
        count = 0
        for y in range(max(0, y0), min(self.height, y1), step):
            for x in range(max(0, x0), min(self.width, x1), step):
                a = self.pixel(x, y)
                b = other.pixel(x, y)
                total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
                count += 3
        return total / max(1, count)

    def bright_difference(self, other, x0, y0, x1, y1, step=2):
        """The share of pixels of a rectangle (sampled every `step` pixels) that are bright (white
        text, every channel over 200) in one grab and not in the other: how far text moved, with
        what moves under a see-through panel left out."""
        changed = 0
        count = 0
        for y in range(max(0, y0), min(self.height, y1), step):
            for x in range(max(0, x0), min(self.width, x1), step):
                count += 1
                if (min(self.pixel(x, y)) > 200) != (min(other.pixel(x, y)) > 200):
                    changed += 1
        return changed / max(1, count)

    def save_png(self, path):
        raw = bytearray()
        stride = self.width * 3
        for y in range(self.height):
            raw.append(0)
            raw += self.rgb[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def near(colour, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


# ----------------------------------------------------------------------------
# The window and the user's hands


class Window:
    """The client's window on the X server of this journey, driven by XTEST through xdotool."""

    def __init__(self, window_id):
        self.id = window_id
        self.left, self.top = self._origin()

    @staticmethod
    def find(timeout=60, pid=None):
        """The client's window: the one visible window of its class on this journey's X server, or,
        with a second client on it, the one of that process."""
        def search():
            # Every condition at once: by default xdotool takes a window that meets any of them,
            # and the first client's window would do for the second's.
            command = ["xdotool", "search", "--all", "--onlyvisible"]
            if pid is not None:
                command += ["--pid", str(pid)]
            found = subprocess.run(command + ["--class", "ZervaClient"], capture_output=True, text=True)
            ids = found.stdout.split()
            return ids[-1] if ids else None

        window_id = wait_until(search, timeout, "the client's window")
        return Window(window_id)

    def bring_forward(self, timeout=20):
        """Raises the window over the others and gives it the keys: the pointer's clicks and the
        screen's grabs then meet it. A game that has confined the pointer to its window raises
        that window again until it has lost the keyboard, so the raise is repeated until no other
        client window stands over this one."""
        def forward():
            self._xdotool("windowraise", self.id)
            self.focus()
            return self.on_top()

        wait_until(forward, timeout, "the window %s to come forward" % self.id, interval=0.2)

    def on_top(self):
        """Whether no other visible client window stands over this one: the first of them in the
        root's children as xwininfo lists them, the topmost first."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "ZervaClient"],
                               capture_output=True, text=True).stdout.split()
        clients = set(int(window) for window in found)
        tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
        for window in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M):
            if int(window, 16) in clients:
                return int(window, 16) == int(self.id)
        return True

    def _origin(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.id],
                             capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values.get("X", 0)), int(values.get("Y", 0))

    def pixel(self, x, y):
        """Screen pixel of the design point (x, y), y counted up from the bottom."""
        return (self.left + round(x * SCALE), self.top + round((DESIGN_HEIGHT - y) * SCALE))

    def grab(self):
        """The window's picture now."""
        out = subprocess.run(["import", "-silent", "-window", "root", "-crop",
                              "%dx%d+%d+%d" % (WINDOW_WIDTH, WINDOW_HEIGHT, self.left, self.top),
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        if len(out) < WINDOW_WIDTH * WINDOW_HEIGHT * 3:
            raise JourneyFailure("a screen grab came back short (%d bytes)" % len(out))
        return Picture(WINDOW_WIDTH, WINDOW_HEIGHT, out[:WINDOW_WIDTH * WINDOW_HEIGHT * 3])

    def whole(self):
        """The window's own pixel box (x0, y0, x1, y1)."""
        return (0, 0, WINDOW_WIDTH, WINDOW_HEIGHT)

    def changed(self, before, box=None, timeout=30, what=None, threshold=2.0):
        """The first picture whose box (window pixels; the whole window by default) differs from
        `before` by more than `threshold`: what a key, a click or a page's answer changed."""
        box = box or self.whole()

        def different():
            picture = self.grab()
            return picture if picture.difference(before, *box) > threshold else None

        return wait_until(different, timeout, what or "the window's picture to change", interval=0.1)

    def settled(self, box=None, timeout=30, what=None, quiet=1.0, tolerance=0.3, text_only=False):
        """The picture once the box (window pixels; the whole window by default) has come to rest:
        unchanged, within `tolerance`, over `quiet` seconds of grabs. For the end of what leaves
        no line in the log: a list scrolled to its place, a dialog grown to its size, a page's
        pictures drawn. A busy machine draws fewer frames, so the quiet span grows with the
        patience; a wait for a change (`changed`) or for a log line comes first where there
        is one, so a client that has not begun to draw is not taken for one at rest. With
        `text_only`, only the bright text counts (a panel over a moving stream: its text comes to
        rest while the stream moves on under it); the tolerance is then a share of the pixels."""
        box = box or self.whole()
        quiet *= PATIENCE
        state = {"last": self.grab(), "since": time.monotonic()}
        if text_only and tolerance == 0.3:
            tolerance = 0.002

        def moved(picture):
            if text_only:
                return picture.bright_difference(state["last"], *box) > tolerance
            return picture.difference(state["last"], *box, step=2) > tolerance

        def at_rest():
            picture = self.grab()
            if moved(picture):
                state["last"], state["since"] = picture, time.monotonic()
                return None
            return picture if time.monotonic() - state["since"] >= quiet else None

        return wait_until(at_rest, timeout, what or "the window to come to rest", interval=0.1)

    def box(self, left, bottom, right, top):
        """Window pixel box (x0, y0, x1, y1) of a design rectangle given by its edges."""
        x0, y0 = self.pixel(left, top)
        x1, y1 = self.pixel(right, bottom)
        return (x0 - self.left, y0 - self.top, x1 - self.left, y1 - self.top)

    def read_text(self, left, bottom, right, top, charset="0123456789-", picture=None, sparse=False):
        """What Tesseract reads in a design rectangle of the window, limited to `charset`.

        The rectangle is cut out, grown four times and turned light-on-dark into dark-on-light,
        which is how Tesseract reads the interface's small light figures best."""
        picture = picture or self.grab()
        x0, y0, x1, y1 = self.box(left, bottom, right, top)
        rows = bytearray()
        for y in range(y0, y1):
            rows += picture.rgb[(y * picture.width + x0) * 3:(y * picture.width + x1) * 3]
        crop = Picture(x1 - x0, y1 - y0, bytes(rows))
        scratch = os.path.join(os.environ.get("TMPDIR", "/tmp"), "journey-ocr-%d.png" % os.getpid())
        crop.save_png(scratch)
        try:
            subprocess.run(["convert", scratch, "-colorspace", "Gray", "-resize", "200%" if sparse else "400%",
                            "-negate", scratch], check=True)
            command = ["tesseract", scratch, "-", "--psm", "11" if sparse else "7"]
            if charset:
                command += ["-c", "tessedit_char_whitelist=" + charset]
            # One thread: Tesseract's OpenMP threads spin against each other on a busy machine
            # (a small figure took 50 s that way, 0.2 s on one thread).
            out = subprocess.run(command, capture_output=True, text=True,
                                 env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
        finally:
            os.remove(scratch)
        return out.strip()

    def read_qr(self):
        """The text of the QR code on the screen, read as a phone's camera reads it; empty when none."""
        scratch = os.path.join(os.environ.get("TMPDIR", "/tmp"), "journey-qr-%d.png" % os.getpid())
        self.grab().save_png(scratch)
        try:
            out = subprocess.run(["zbarimg", "--quiet", "--raw", scratch], capture_output=True, text=True).stdout
        finally:
            os.remove(scratch)
        return out.strip()

    def _xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True)

    def focus(self):
        self._xdotool("windowfocus", "--sync", self.id)

    def key(self, *names, gap_ms=120):
        """Presses and releases each key in turn (X key names: Right, Return, Escape, ctrl+alt)."""
        for name in names:
            self._xdotool("key", "--clearmodifiers", "--delay", gap_ms, name)
            time.sleep(gap_ms / 1000.0)

    def type_text(self, text):
        self._xdotool("type", "--delay", 60, text)

    def move_to(self, x, y):
        px, py = self.pixel(x, y)
        self._xdotool("mousemove", px, py)

    def click(self, x, y):
        """A click as a hand makes it: the pointer comes to rest over the place first."""
        self.move_to(x, y)
        time.sleep(0.3)
        self._xdotool("mousedown", 1)
        time.sleep(0.1)
        self._xdotool("mouseup", 1)
        time.sleep(0.2)

    def wheel(self, x, y, notches):
        """Turns the wheel over (x, y): positive notches scroll down (away from the user), negative up."""
        self.move_to(x, y)
        button = 5 if notches > 0 else 4
        for _ in range(abs(notches)):
            self._xdotool("click", button)
            time.sleep(0.08)

    def drag(self, start, end, steps=12, step_ms=30):
        """Presses at `start`, moves to `end` in even steps and lets go."""
        self.move_to(*start)
        self._xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.move_to(x, y)
            # A slower build draws fewer frames: the hand moves slower, so the program sees
            # the same drag.
            time.sleep(step_ms * PATIENCE / 1000.0)
        self._xdotool("mouseup", 1)
        time.sleep(0.15)


# ----------------------------------------------------------------------------
# Logs that grow while the road goes on


class Log:
    """A log file written by another process, read up to a mark."""

    def __init__(self, path):
        self.path = path
        self.mark = 0

    def text(self, since=None):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.mark if since is None else since)
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def size(self):
        try:
            return os.path.getsize(self.path)
        except FileNotFoundError:
            return 0

    def set_mark(self):
        """Later waits look only at what is written from now on."""
        self.mark = self.size()

    def find(self, pattern, since=None):
        return re.search(pattern, self.text(since))

    def wait(self, pattern, timeout, what=None, since=None):
        """The first match of `pattern` written since the mark; moves the mark past it."""
        start = self.mark if since is None else since

        def seen():
            return self.find(pattern, start)

        match = wait_until(seen, timeout, what or ("the log line /%s/ in %s" % (pattern, self.path)))
        self.mark = start + len(self.text(start)[:match.end()].encode("utf-8"))
        return match


# ----------------------------------------------------------------------------
# The local service


class Service:
    """`zerva-local-service` as its own process, on the ports it prints as one JSON line.

    With a state folder the service keeps its ports and its CA file there, so a
    restart on the same folder comes back on the same addresses."""

    def __init__(self, program, settings_path, log_path, state_folder=None):
        self.program = program
        self.settings_path = settings_path
        self.log = Log(log_path)
        self.state_folder = state_folder
        self.data_folder = None  # the demo data's own folder unless a journey gives another
        self.process = None
        self.ports = None
        # Settings of the service's own a journey asks for (`--queue-seconds N`).
        self.extra_args = []

    def supports_state_folder(self):
        usage = subprocess.run([self.program, "--usage-please"], capture_output=True, text=True)
        return "--state" in usage.stderr

    def start(self, timeout=60):
        args = [self.program, "--until-stdin-closes", "--log-calls", "--settings", self.settings_path]
        if self.state_folder:
            args += ["--state", self.state_folder]
        if self.data_folder:
            args += ["--data", self.data_folder]
        args += self.extra_args
        log = open(self.log.path, "ab")
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log)
        log.close()
        line = self.process.stdout.readline()
        if not line:
            raise JourneyFailure("the local service did not start:\n" + self.log.text(0)[-2000:])
        self.ports = json.loads(line)
        return self.ports

    def stop(self, timeout=20):
        """Closes the service's standard input (its lifeline) and waits for its end."""
        if not self.process:
            return
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait(5)
        self.process = None

    def get(self, address, timeout=10, headers=None):
        """An HTTP GET, as the phone's browser sends it (with `headers` besides): status and body."""
        request = urllib.request.Request(address, headers=headers or {})
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return answer.status, answer.read().decode("utf-8", "replace")

    def settings(self):
        with open(self.settings_path, encoding="utf-8") as f:
            return json.load(f)


class ImPeer:
    """An account of the service's instant messaging, signed in over its TLS frames as another
    device of that account would be: four bytes of length, then one JSON object."""

    def __init__(self, port, ca_file, user):
        context = ssl.create_default_context(cafile=ca_file)
        context.check_hostname = False
        raw = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.sock = context.wrap_socket(raw)
        self.next_id = 1
        self.call({"op": "login", "user": user, "sig": "journey"})

    def call(self, frame):
        frame = dict(frame, id=self.next_id)
        self.next_id += 1
        body = json.dumps(frame).encode("utf-8")
        self.sock.sendall(struct.pack(">I", len(body)) + body)
        while True:
            answer = self._read()
            if answer.get("op") == "result" and answer.get("id") == frame["id"]:
                if answer.get("code") != 0:
                    raise JourneyFailure("IM %s refused: %s" % (frame["op"], answer))
                return answer

    def _read(self):
        size = struct.unpack(">I", self._exactly(4))[0]
        return json.loads(self._exactly(size).decode("utf-8"))

    def _exactly(self, count):
        data = b""
        while len(data) < count:
            part = self.sock.recv(count - len(data))
            if not part:
                raise JourneyFailure("the IM server closed the connection")
            data += part
        return data

    def texts_from(self, peer):
        """Texts of the conversation with `peer`, newest first."""
        for conversation in self.call({"op": "conversations", "count": 50}).get("list", []):
            if conversation.get("peer") == peer:
                return [e.get("text", "") for m in conversation.get("msgs", []) for e in m.get("elems", [])]
        return []

    def close(self):
        self.sock.close()


# ----------------------------------------------------------------------------
# The client


class Client:
    """The built client in a scratch home, as `scripts/run-local` lays it out: the demo device,
    the demo player's login token, the debug log on, the welcome pages already seen."""

    def __init__(self, program, home, device="demo-device-1", token="demo-token-1"):
        self.program = os.path.abspath(program)
        self.home = home
        self.device = device
        self.token = token
        self.config = os.path.join(home, "config")
        self.settings_path = os.path.join(self.config, "ZervaClient", "settings.json")
        self.log = Log(os.path.join(home, "client.log"))
        self.process = None
        self.window = None
        # What a bench adds to the client's environment alone (a preloaded counter, say).
        self.extra_env = {}

    def lay_out_home(self, token=True):
        for folder in (os.path.join(self.config, "ZervaClient"), os.path.join(self.home, "data")):
            os.makedirs(folder, exist_ok=True)
        runtime = os.path.join(self.home, "run")
        os.makedirs(runtime, exist_ok=True)
        os.chmod(runtime, 0o700)
        # Test values of the demo data (tests/data/demo/accounts.json). The journeys read the
        # client's whole log, which ZERVA_VERBOSE_LOG keeps (without the frame statistics of the
        # debug option).
        lines = ["UserPreFile_DeviceId=" + self.device]
        if token:
            lines.append("UserProfile_AccountLoginToken=" + self.token)
        version = self.version_name()
        if version:
            lines.append("UserPreFile_CustomPreVersionName=" + version)
        with open(os.path.join(self.config, "ZervaClient", "UserDefault.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")

    def version_name(self):
        path = os.path.join(os.path.dirname(self.program), "..", "generated-res", "version", "version.xml")
        try:
            with open(path, encoding="utf-8") as f:
                found = re.search(r"<versionname>(.*?)</versionname>", f.read())
                return found.group(1) if found else ""
        except OSError:
            return ""

    def start(self):
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.config,
                   XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_RUNTIME_DIR=os.path.join(self.home, "run"),
                   SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1", ZERVA_VERBOSE_LOG="1")
        env.update(self.extra_env)
        log = open(self.log.path, "ab")
        self.process = subprocess.Popen([self.program], cwd=os.path.dirname(self.program),
                                        env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.window = Window.find(pid=self.process.pid)
        self.window.focus()
        return self.window

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self, timeout=30):
        """Ends the client as the system asks a program to end (SIGTERM) and waits for it."""
        if not self.running():
            return self.process.returncode if self.process else None
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait(5)

    def answered_field(self, key, value, field):
        """`field` of the last record with `key` == `value` in the service's answers, as the client
        logs them; None when none has one."""
        found = None

        def walk(node):
            nonlocal found
            if isinstance(node, dict):
                if node.get(key) == value and field in node:
                    found = node[field]
                for child in node.values():
                    walk(child)
            elif isinstance(node, list):
                for child in node:
                    walk(child)

        for line in re.findall(r"HTTPGETRESULT:0, (\{.*)", self.log.text(0)):
            try:
                walk(json.loads(line))
            except ValueError:
                continue
        return found

    def wait_scene(self, name, timeout=60):
        """Waits for the scene's entry, as the client logs it."""
        return self.log.wait(r"Scene onEnter\[%s\]" % re.escape(name), timeout, "the scene %s to open" % name)

    def open_dialogs(self):
        """The dialogs that stand now, the oldest first, as the client logs their entries and exits."""
        standing = []
        for kind, name in re.findall(r"Dialog (onEnter|onExit)\[(\w+)\]", self.log.text(0)):
            if kind == "onEnter":
                standing.append(name)
            elif name in standing:
                del standing[len(standing) - 1 - standing[::-1].index(name)]
        return standing

    def wait_dialog(self, name, timeout=30, since=None):
        """Waits for a dialog of the class to open (since the log's mark); moves the mark past it."""
        return self.log.wait(r"Dialog onEnter\[%s\]" % re.escape(name), timeout, "the dialog %s to open" % name,
                             since=since)

    def wait_no_dialog(self, name=None, timeout=60):
        """Waits until no dialog of the class (of any class, without one) stands."""
        def gone():
            standing = self.open_dialogs()
            return not (name in standing if name else standing)

        wait_until(gone, timeout, "the dialog %s to close" % name if name else "every dialog to close")

    def wait_quiet(self, timeout=60):
        """Waits until no waiting dialog stands: the requests and pages a step started have ended."""
        self.wait_no_dialog("DialogWaiting", timeout)


# ----------------------------------------------------------------------------
# The road itself


class Road:
    """A numbered list of steps, each ending with a picture of the window in the output folder.

    A step is what the road cannot go on without (a page that must open); a check is what a
    user sees on the way (a figure, a picture, a message): a failed check is written down with
    its picture and the road goes on, so one run shows every fault on it. The road fails when
    a step or a check failed."""

    def __init__(self, name, out):
        self.name = name
        self.out = out
        self.number = 0
        self.window = None
        self.failures = []
        self.began = time.monotonic()
        os.makedirs(out, exist_ok=True)

    def say(self, text):
        print("journey %s [%5.1f s]: %s" % (self.name, time.monotonic() - self.began, text), flush=True)

    def _label(self, title):
        self.number += 1
        return "%02d-%s" % (self.number, re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")[:60])

    def step(self, title, action, shot=True):
        """Runs one step; a failure is reported with its picture and ends the road."""
        label = self._label(title)
        self.say("step %d: %s" % (self.number, title))
        try:
            result = action()
        except Exception as failure:  # the picture of a failed step is what a reader wants first
            self.picture(label + "-FAILED")
            self.failures.append("step %d, %s: %s" % (self.number, title, failure))
            self.say("step %d FAILED: %s" % (self.number, failure))
            raise
        if shot:
            self.picture(label)
        return result

    def check(self, title, action, picture=None):
        """Runs one check; a failure is written down with its picture, and the road goes on.
        Answers whether the check held. `picture` gives the grab the check looked at, where
        that is not the screen of the moment (a short video has ended by then)."""
        label = self._label(title)
        self.say("check %d: %s" % (self.number, title))
        held = True
        try:
            action()
        except (JourneyFailure, AssertionError) as failure:
            self.failures.append("check %d, %s: %s" % (self.number, title, failure))
            self.say("check %d FAILED: %s" % (self.number, failure))
            label += "-FAILED"
            held = False
        self.picture(label, picture() if picture else None)
        return held

    def picture(self, label, picture=None):
        if self.window is None:
            return
        try:
            (picture or self.window.grab()).save_png(os.path.join(self.out, label + ".png"))
        except (subprocess.CalledProcessError, JourneyFailure, OSError) as problem:
            print("journey %s: no picture for %s: %s" % (self.name, label, problem), flush=True)


def expect(condition, message):
    """A check's condition: fails with the message when it does not hold."""
    if not condition:
        raise JourneyFailure(message)


def die(message):
    print(message, file=sys.stderr, flush=True)
    sys.exit(1)
