"""What the scenario tests on Xvfb share: the X display and what a clerk does on it (key presses and clicks
through xdotool, pictures of the screen), the run folder of the demo plant with korvel.exe, the X11 wine
prefix, and the checks.  shell/tests/clerk_on_xvfb.py and shell/tests/day_on_xvfb.py use it."""
import argparse
import glob
import os
import shutil
import signal
import sqlite3
import subprocess
import time

SKIPPED = 77
MAIN_TITLE = "Korvel Feed Plant"
# korvel.exe takes the test hooks its environment names (KORVEL_CLOCK_FILE, KORVEL_PRINT_METAFILE) only when
# started with this switch (foundation/scriptedrun.h).
SCRIPTED_RUN = "--scripted-run"


class Failure(Exception):
    pass


# While a scenario runs its lines are held and written to its log file; they reach the output when it ends, its
# failure first: ctest shows a failing test's output from the start, and a report that keeps only the head of a
# long output would otherwise lose the line that says what went wrong.
_held = None


def log(text):
    if _held is None:
        print(text, flush=True)
        return
    elapsed = int(time.time() - _held["start"])
    text = f"[{elapsed // 60:02d}:{elapsed % 60:02d}] {text}"  # the time since the start shows a step that waited
    _held["lines"].append(text)
    _held["file"].write(text + "\n")
    _held["file"].flush()


def _hold_log(path):
    global _held
    _held = {"lines": [], "file": open(path, "w"), "path": path, "start": time.time()}


def _release_log(failure):
    global _held
    held, _held = _held, None
    held["file"].close()
    if failure:
        print(f"FAILED: {failure}\n(the whole log follows; it is also in {held['path']})", flush=True)
    print("\n".join(held["lines"]), flush=True)


def _on_deadline(signum, frame):
    raise Failure("the scenario did not end in the time it is given (--deadline)")


def run(command, **kwargs):
    return subprocess.run(command, check=False, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          **kwargs)


class Display:
    """The X server and what a clerk does on it."""

    def __init__(self, shots, prefix="clerk"):
        self.shots = shots
        self.prefix = prefix
        self.number = None
        self.server = None
        self.step = 0

    def start(self, width=1280, height=1024, default=True):
        """Starts an X server on a free display number.  The default display is the one of this process's
        environment (what wine and the tools started from here use); another is reached only through this
        object (a second desk's screen)."""
        for n in range(150, 200):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            # -noreset: by default the server resets whenever its last client leaves (korvel.exe exiting with
            # no browser open, or one xdotool call while no program runs yet), and a picture or a look for a
            # window that connects during that reset is refused ("unable to open X server"), the longer the
            # busier the machine.
            with self._server_log(n) as said:
                server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", f"{width}x{height}x24", "-nolisten",
                                           "tcp", "-noreset"], stdout=subprocess.DEVNULL, stderr=said)
            if self._started(server, n):
                self.number, self.server = n, server
                if default:
                    os.environ["DISPLAY"] = self.name
                return
        raise Failure("no free X display number")

    @staticmethod
    def _started(server, n):
        """Whether this Xvfb holds display n.  A test starting beside this one may have taken the number
        between the look at its lock file and the start: then one of the two servers ends, but on a loaded
        machine it can still be running when the other's socket appears, and both tests would drive one
        screen.  The lock file names the server that holds the number, so only that server's test takes it."""
        for _ in range(300):
            if server.poll() is not None:
                return False
            holder = Display._lock_holder(n) if os.path.exists(f"/tmp/.X11-unix/X{n}") else None
            if holder is not None:
                if holder == server.pid:
                    return True
                server.terminate()  # another server holds the number; this one ends by itself, or now
                server.wait(10)
                return False
            time.sleep(0.1)
        server.terminate()
        raise Failure("Xvfb did not start")

    def _server_log(self, n):
        """The X server's own messages (a refused client says why there), kept beside the test's scratch files."""
        self.server_log = os.path.join(os.environ.get("KORVEL_TEST_TMP", "/tmp"), f"xvfb-{self.prefix}-{n}.log")
        return open(self.server_log, "w")

    def server_said(self):
        """The last lines the X server wrote, for a failure's report."""
        try:
            with open(self.server_log, errors="replace") as said:
                return said.read().splitlines()[-15:]
        except (AttributeError, OSError):
            return []

    @staticmethod
    def _lock_holder(n):
        """The process id written in display n's lock file, None while the file is not there or not written."""
        try:
            with open(f"/tmp/.X{n}-lock") as lock:
                return int(lock.read().strip())
        except (OSError, ValueError):
            return None

    @property
    def name(self):
        return f":{self.number}"

    @property
    def env(self):
        """The environment of a program that works on this display."""
        return dict(os.environ, DISPLAY=self.name)

    def stop(self):
        if self.server:
            self.server.terminate()
            self.server.wait(10)

    def xdotool(self, *words):
        # Its complaints about windows that went meanwhile go to stderr, apart from what it answers.
        result = subprocess.run(["xdotool", *words], check=False, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, env=self.env)
        return result.stdout.strip()

    def windows(self, title):
        """The visible X windows whose title is exactly this, in no particular order."""
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$")
        return [int(w) for w in out.split() if w.isdigit()]

    def wait_window(self, title, seconds=30, gone=False):
        deadline = time.time() + seconds
        while time.time() < deadline:
            found = self.windows(title)
            if found and not gone:
                return found[0]
            if not found and gone:
                return None
            time.sleep(0.2)
        raise Failure(f"the window \"{title}\" {'stayed' if gone else 'did not appear'} within {seconds} s")

    def stacking(self):
        """Visible top-level windows' titles, the top one first."""
        out = run(["xwininfo", "-root", "-children"], env=self.env).stdout
        titles = []
        for line in out.splitlines():
            line = line.strip()
            if not line.startswith("0x") or '"' not in line:
                continue
            window = int(line.split()[0], 16)
            title = line.split('"')[1]
            attributes = run(["xwininfo", "-id", hex(window)], env=self.env).stdout
            if "Map State: IsViewable" in attributes:
                titles.append(title)
        return titles

    def focused(self):
        """The title of the top-level window that has the X server's keyboard focus ("" for none)."""
        window = self.xdotool("getwindowfocus")
        return self.xdotool("getwindowname", window) if window.isdigit() else ""

    def wait_focus(self, title, seconds=15, steady=1.0):
        """The title of the window the focus rests on: once it has stayed on this one for `steady` seconds, or
        where it is at the end of the wait.  The focus follows a window's appearance or going a moment later,
        and on a busy machine it can pass over another window on the way: a look at one moment may catch it
        there.  The answer is where it settled, also when that is another window (the check then fails)."""
        start = time.time()
        deadline = start + seconds
        last, since = self.focused(), start
        path = [f"{last or '(none)'} at 0.0 s"]
        while time.time() < deadline:
            if last == title and time.time() - since >= steady:
                break
            time.sleep(0.2)
            now = self.focused()
            if now != last:
                last, since = now, time.time()
                path.append(f"{last or '(none)'} at {since - start:.1f} s")
        log(f"the focus went to: {', '.join(path)}")
        return last

    def inside_screen(self, window):
        """Whether the window lies wholly on the screen."""
        x, y, width, height = self.geometry(window)
        size = self.xdotool("getdisplaygeometry").split()
        return x >= 0 and y >= 0 and x + width <= int(size[0]) and y + height <= int(size[1])

    def front(self, *titles):
        """The one of these titles that is highest on the screen."""
        for title in self.stacking():
            if title in titles:
                return title
        return None

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)
        time.sleep(0.4)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)
        time.sleep(0.3)

    def click(self, window, x, y):
        self.xdotool("mousemove", "--window", str(window), str(x), str(y), "click", "1")
        time.sleep(0.5)

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self, name):
        self.step += 1
        path = os.path.join(self.shots, f"{self.prefix}-{self.step:02d}-{name}.png")
        time.sleep(0.5)  # let the X server finish drawing
        # A connection made while korvel.exe and its wine processes go away can be refused on a busy machine
        # (seen right after File, Exit): a few tries before calling the picture failed.
        for attempt in range(5):
            result = run(["import", "-display", self.name, "-window", "root", path])
            if not result.returncode:
                break
            time.sleep(1 + attempt)
        if result.returncode:
            raise Failure(f"import failed: {result.stdout}")
        log(f"screenshot {path}")
        return path

    def count_colour(self, picture, area, colour):
        """How many pixels of the colour (r, g, b) the area (x, y, width, height) of the picture holds."""
        x, y, w, h = area
        raw = subprocess.run(["/usr/bin/convert", picture, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "rgb:-"],
                             check=True, stdout=subprocess.PIPE).stdout
        wanted = bytes(colour)
        return sum(1 for i in range(0, len(raw), 3) if raw[i:i + 3] == wanted)


class Plant:
    """The run folder: the program, its library, the model, the scripts and the database."""

    def __init__(self, build, demo, folder):
        self.build = build
        self.demo = demo
        self.folder = folder
        self.db = os.path.join(folder, "korvel.db")
        self.program = None

    def prepare(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        for name in ("korvel.sql", "utables.sql", "menu.ini", "korvel.ini"):
            shutil.copy(os.path.join(self.demo, name), self.folder)
        for path in ("shell/korvel.exe", "reportlib/report.dll", "demo/korvel.dmd"):
            shutil.copy(os.path.join(self.build, path), self.folder)
        result = run(["wine", os.path.join(self.build, "demo/demodata.exe"), "--scale", "1", "--scripts",
                      "Z:" + self.folder, "--logs", "Z:" + self.folder, self.connection_string()])
        if result.returncode:
            raise Failure(f"demodata failed:\n{result.stdout}")
        # Pages open in the browser as `./korvel run` sets the prefix up.
        result = run([os.path.join(self.demo, "korvel-browser.sh"), "--register"])
        if result.returncode:
            raise Failure(f"korvel-browser.sh --register failed:\n{result.stdout}")

    def connection_string(self):
        """What the demo plant's database is reached by (its tables are made and filled through it)."""
        return f"DRIVER={{SQLite3}};Database={self.db}"

    def query(self, sql, *values):
        """The rows of a query with `?` markers for the values."""
        with sqlite3.connect(self.db, timeout=10) as connection:
            return connection.execute(sql, values).fetchall()

    def columns(self, table):
        """The table's column names, spelt as its script spells them."""
        with sqlite3.connect(self.db, timeout=10) as connection:
            return [d[0] for d in connection.execute(f"SELECT * FROM {table} LIMIT 0").description]

    def list_view(self, screen, title, env=None):
        """What the list view of the program's window with this title shows, as a clerk reads it: its column
        headings and its rows, each a list of cell texts (read by testing/tools/listviewtext_win.cpp in the
        program's wine; `env` names that wine's prefix when it is not this process's)."""
        tool = os.path.join(self.build, "testing", "listviewtext.exe")
        result = subprocess.run(["wine", tool, title], check=False, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=dict(env or os.environ, DISPLAY=screen.name),
                                timeout=60)
        text = result.stdout.decode("utf-8", errors="replace").replace("\r", "")
        if result.returncode:
            raise Failure(f"the list view of \"{title}\" could not be read: {result.stderr.decode(errors='replace')}")
        lines = [line.split("\t") for line in text.split("\n") if line]
        log(f"the list view of \"{title}\": {lines}")
        return lines[0], lines[1:]

    def start(self, env=None):
        self.program = subprocess.Popen(["wine", "korvel.exe", SCRIPTED_RUN], cwd=self.folder, stdout=open(
            os.path.join(self.folder, "korvel-stdout.log"), "w"), stderr=subprocess.STDOUT, env=env)

    def stop(self):
        if self.program and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()


def check(condition, text):
    if not condition:
        raise Failure(text)
    log(f"ok: {text}")


def menu(screen, keys):
    """A menu command of the main window: its caption is clicked first, so the keys reach its menu bar."""
    main = screen.windows(MAIN_TITLE)[0]
    x, y, width, _ = screen.geometry(main)
    screen.xdotool("mousemove", str(x + width - 120), str(y + 10), "click", "1")
    time.sleep(0.5)
    for key in keys:
        screen.key(key)


def exit_korvel(screen, plant):
    """File, Exit: the program ends by itself, with status 0."""
    menu(screen, ["alt+f", "x"])
    try:
        status = plant.program.wait(30)
    except subprocess.TimeoutExpired:
        raise Failure("korvel did not end after File, Exit")
    screen.screenshot("ended")
    check(status == 0, f"korvel ended with status {status}")


def close_browser(plant):
    """Ends the browser the page opened in: the processes of the run's own chromium profile."""
    profile = os.path.join(plant.folder, "chromium")
    out = run(["pgrep", "-f", f"user-data-dir={profile}"]).stdout.split()
    for pid in out:
        try:
            os.kill(int(pid), signal.SIGTERM)
        except (ProcessLookupError, ValueError):
            pass


def prepare_prefix(prefix, env=None):
    """Makes the X11 wine prefix when it is not there yet; `env` (default: this process's) names it as
    WINEPREFIX."""
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        log(f"making the X11 wine prefix {prefix}")
        run(["wineboot", "-i"], env=env)
        run(["wineserver", "-w"], env=env)
        for key, name, value in ((r"HKCU\Software\Wine\WineDbg", "ShowCrashDialog", None),
                                 (r"HKCU\Software\Wine\X11 Driver", "Managed", "N"),
                                 (r"HKCU\Software\Wine\Drivers", "Graphics", "x11")):
            if value is None:
                run(["wine", "reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", "0", "/f"], env=env)
            else:
                run(["wine", "reg", "add", key, "/v", name, "/d", value, "/f"], env=env)
        run(["wineserver", "-w"], env=env)
    marlett = os.path.join(prefix, "drive_c/windows/Fonts/marlett.ttf")
    if os.path.exists("/usr/share/wine/fonts/marlett.ttf") and not os.path.exists(marlett):
        shutil.copy("/usr/share/wine/fonts/marlett.ttf", marlett)




def clear_screenshots(shots, prefix):
    """Pictures of an earlier run would read as steps of this one."""
    os.makedirs(shots, exist_ok=True)
    for old in glob.glob(os.path.join(shots, f"{prefix}-*.png")):
        os.remove(old)


def missing_tools():
    """The first tool the scenarios need that is not installed, said as the Debian package to install; None when
    all are there."""
    for tool, package in (("xdotool", "xdotool"), ("/usr/bin/convert", "imagemagick"), ("import", "imagemagick"),
                          ("xwininfo", "x11-utils")):
        if not shutil.which(tool):
            return f"{tool} is missing (Debian package {package}; ./korvel test installs it)"
    return None


def run_scenario(name, make_plant, work, extra_arguments=()):
    """The scenario's command line, display, prefix and run folder; `work(screen, plant)` does the day's work.
    Every failure ends the same way: said, pictured, cleaned up.  Returns the exit status."""
    parser = argparse.ArgumentParser()
    for argument in ("--build", "--demo", "--prefix", "--shots", *extra_arguments):
        parser.add_argument(argument, required=True)
    parser.add_argument("--keep", action="store_true", help="leave the display and the program running")
    parser.add_argument("--deadline", type=int, default=0,
                        help="seconds after which the scenario fails by itself, short of ctest's timeout, so that "
                        "its log and a picture are kept")
    options = parser.parse_args()
    if not shutil.which("Xvfb"):
        log("Xvfb is not installed: skipped")
        return SKIPPED
    missing = missing_tools()
    if missing:
        log(missing)
        return 1
    clear_screenshots(options.shots, name)
    os.environ["WINEPREFIX"] = options.prefix
    os.environ["WINEDEBUG"] = "-all"
    screen = Display(options.shots, name)
    plant = make_plant(options)
    os.environ["KORVEL_BROWSER_LOG"] = os.path.join(plant.folder, "browser.log")
    os.environ["KORVEL_BROWSER_OUTPUT"] = os.path.join(plant.folder, "browser-output.log")
    os.environ["KORVEL_BROWSER_OPTIONS"] = (f"--user-data-dir={plant.folder}/chromium --no-first-run "
                                            "--no-default-browser-check --disable-gpu --window-position=40,40 "
                                            "--window-size=1000,800")
    status = 0
    failure_text = None
    _hold_log(os.path.join(options.build, f"{name}-scenario.log"))
    if options.deadline:
        signal.signal(signal.SIGALRM, _on_deadline)
        signal.alarm(options.deadline)
    try:
        screen.start()
        prepare_prefix(options.prefix)
        plant.prepare()
        work(screen, plant)
    except Exception as failure:  # every failure ends the same way: said, pictured, cleaned up
        signal.alarm(0)
        failure_text = f"{failure!r}" if not isinstance(failure, Failure) else f"{failure}"
        log(f"FAILED: {failure_text}")
        for line in screen.server_said():
            log(f"the X server said: {line}")
        try:
            screen.screenshot("failure")
        except Exception:  # the picture of a failure is a help, not a must
            pass
        status = 1
    finally:
        signal.alarm(0)
        if not options.keep:
            plant.stop()
            run(["wineserver", "-k"])
            screen.stop()
        _release_log(failure_text)
    return status
