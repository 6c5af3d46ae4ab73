#!/usr/bin/env python3
"""Works the built litomer on a real X server (Xvfb) from outside, as a user
would: xdotool clicks and keys, xclip for the clipboard. Checks the first
start and its box, the import of add.ini, one search of each kind, a stop in
the middle of a long import and closing the window; then reads the base file.

Usage: litomer_e2e.py LITOMER [--screenshot OUT.png] [--scale F] [--screen WxH]
                        [--look-only]
  --look-only: start, close the first box, take the screenshot, close.
Every wait polls with a deadline; nothing relies on a sleep alone.
"""
import argparse
import collections
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60.0  # seconds for any one wait; the machine may be busy
MAIN_TITLE = "-=ЛИТОМЕР=-"
BOX_TITLE = "Литомер"
SEEDS = ["тровил", "пример", "кузмент", "программист"]

# Places (window client coordinates) of the controls the test clicks: the
# middle of each control, from the window's fixed layout.
EDIT2 = (112, 39)      # anagram letters
BUTTON2 = (249, 37)    # anagram "Найти"
EDIT5 = (377, 39)      # known letters
BUTTON4 = (482, 37)    # known letters "Найти"
EDIT6 = (100, 95)      # incomplete word
BUTTON5 = (249, 93)    # incomplete word "Найти"
CHECKBOX4 = (311, 499)  # "скопировать в буфер обмена", on its box
BUTTON6 = (409, 328)   # import / "Стоп"
BUTTON28 = (148, 532)  # query


class Failure(Exception):
    pass


def poll(what, test, timeout=TIMEOUT, every=0.05):
    """Calls test until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(every)


class X:
    """An Xvfb server of its own on a free display, and the tools on it."""

    def __init__(self, scale, screen):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen + "x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as r:
            number = r.readline().strip()  # Xvfb writes it once it listens
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode()
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        for k in ("QT_SCALE_FACTOR", "QT_AUTO_SCREEN_SCALE_FACTOR", "WAYLAND_DISPLAY"):
            self.env.pop(k, None)
        if scale:
            self.env["QT_SCALE_FACTOR"] = scale
        self.clip_owners = []
        self.xlib = None
        self.pointer = None

    def close(self):
        for p in self.clip_owners:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()

    def run(self, *args, check=True):
        r = subprocess.run(list(args), env=self.env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=TIMEOUT)
        if check and r.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), r.stderr.decode(errors="replace")))
        return r.stdout.decode(errors="replace")

    def xdo(self, *args):
        return self.run("xdotool", *args)

    def find_windows(self, title):
        out = self.run("xdotool", "search", "--onlyvisible", "--name",
                       "^" + title + "$", check=False)
        return [w for w in out.split() if w]

    def window_name(self, win):
        return self.run("xdotool", "getwindowname", win, check=False).rstrip("\n")

    def click(self, win, place):
        # xdotool's --sync waits for the pointer to move, which it never does
        # when it is already there.
        if (win, place) != self.pointer:
            self.xdo("mousemove", "--sync", "--window", win, str(place[0]), str(place[1]))
            self.pointer = (win, place)
        self.xdo("click", "1")

    def focus(self, win):
        self.xdo("windowfocus", "--sync", win)

    def key(self, *keys):
        self.xdo("key", "--delay", "30", *keys)

    # The clipboard. xclip in the foreground owns it until another program
    # takes it: its exit says that Litomer has put something there.
    def set_clipboard(self, text):
        p = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"],
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=self.env)
        p.stdin.write(text.encode())
        p.stdin.close()
        self.clip_owners.append(p)
        poll("xclip to own the clipboard", lambda: self.clipboard() == text)
        return p

    def clipboard(self):
        r = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                           env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           timeout=TIMEOUT)
        return r.stdout.decode(errors="replace") if r.returncode == 0 else None

    def screenshot(self, win, path):
        self.run("import", "-window", win, path)

    def _open_xlib(self):
        if self.xlib is None:
            self.xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
            self.xlib.XOpenDisplay.restype = ctypes.c_void_p
            self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            self.xlib.XInternAtom.restype = ctypes.c_ulong
            self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
            self.xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                             ctypes.c_long, ctypes.c_void_p]
            self.xlib.XGetWindowProperty.argtypes = [
                ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
            self.xlib.XFree.argtypes = [ctypes.c_void_p]
            self.xlib.XFlush.argtypes = [ctypes.c_void_p]
            self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        dpy = self.xlib.XOpenDisplay(self.display.encode())
        if not dpy:
            raise Failure("cannot open " + self.display)
        return dpy

    def icon_size(self, win):
        """Width and height of the first image in the window's _NET_WM_ICON,
        or None when it has none."""
        dpy = self._open_xlib()
        try:
            atom = self.xlib.XInternAtom(dpy, b"_NET_WM_ICON", 0)
            kind, fmt = ctypes.c_ulong(), ctypes.c_int()
            count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            status = self.xlib.XGetWindowProperty(
                dpy, int(win), atom, 0, 2, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
            if status != 0 or fmt.value != 32 or count.value < 2:
                return None
            longs = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))
            size = (longs[0], longs[1])
            self.xlib.XFree(data)
            return size
        finally:
            self.xlib.XCloseDisplay(dpy)

    def send_close(self, win):
        """Asks the window to close, as a window manager's close button does
        (WM_DELETE_WINDOW); there is no window manager on this server."""

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        dpy = self._open_xlib()
        ev = Event()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = int(win)
        ev.xclient.message_type = self.xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.l[0] = self.xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        ev.xclient.l[1] = 0  # CurrentTime
        self.xlib.XSendEvent(dpy, int(win), 0, 0, ctypes.byref(ev))
        self.xlib.XFlush(dpy)
        self.xlib.XCloseDisplay(dpy)


def cp1251_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1251").splitlines()


def read_base(path):
    """The words of the base file, upper-case, by letter key; the about section."""
    words, about, section = [], {}, None
    for line in cp1251_lines(path):
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line:
            key, value = line.split("=", 1)
            if section == "0_0":
                about[key] = value
            else:
                if "".join(sorted(key)) != key:
                    raise Failure("key %r is not sorted" % key)
                for w in value.split("|"):
                    if "".join(sorted(w)) != key:
                        raise Failure("word %r filed under %r" % (w, key))
                    words.append(w)
    return words, about


def small_list():
    """A few hundred words: some real ones with anagrams among them, and
    made-up ones from syllables."""
    real = ["лето", "тело", "отел", "кот", "ток", "сталь", "пример", "примета",
            "приманка", "премия", "лотос", "слово", "слон", "колесо", "молоко", "ветер",
            "вектор", "корова", "ворона", "рота", "тора", "автор", "товар", "отвар",
            "клоун", "уклон", "кулон", "марка", "рамка", "карма", "атлет", "лента"]
    syll = ["ба", "ве", "ди", "ко", "лу", "ма", "но", "пе", "ри", "су", "та", "хо"]
    made = []
    for a in syll:
        for b in syll:
            made.append(a + b)
    for a in syll[:6]:
        for b in syll[6:]:
            for c in syll[:3]:
                made.append(a + b + c)
    seen, out = set(), []
    for w in real + made:
        if w not in seen:
            seen.add(w)
            out.append(w)
    return out


def big_list(n):
    """n made-up words of six letters, all new: long enough that an import
    can be stopped half way."""
    letters = "абвгдежзиклмнопрстуфхцчшщыэюя"
    out = []
    for i in range(n):
        w = ""
        for _ in range(5):
            w += letters[i % len(letters)]
            i //= len(letters)
        out.append("ъ" + w)
    return out


def write_list(path, words):
    with open(path, "wb") as f:
        f.write("".join(w + "\r\n" for w in words).encode("cp1251"))


def contains_letters(word, letters):
    have = collections.Counter(word.upper())
    need = collections.Counter(letters.upper())
    return all(have[c] >= n for c, n in need.items())


class Session:
    def __init__(self, x, exe, work):
        self.x, self.exe, self.work = x, exe, work
        self.proc = None
        self.win = None

    def start(self):
        self.proc = subprocess.Popen([self.exe], cwd=self.work, env=self.x.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def alive(self):
        if self.proc.poll() is not None:
            out = self.proc.stdout.read().decode(errors="replace")
            raise Failure("litomer ended (code %s): %s" % (self.proc.returncode, out))
        return True

    def box(self, timeout=TIMEOUT):
        return poll("a message box", lambda: self.alive() and self.x.find_windows(BOX_TITLE),
                    timeout)[0]

    def close_box(self, box):
        """Closes a message box with Enter, as a user does. Its text cannot be
        read from outside on this platform; its title and the moment it shows
        are what the test checks."""
        name = self.x.window_name(box)
        if name != BOX_TITLE:
            raise Failure("box title is %r" % name)
        self.x.focus(box)
        self.x.key("Return")
        poll("the box to close", lambda: box not in self.x.find_windows(BOX_TITLE))
        if self.win:
            self.x.focus(self.win)

    def main_window(self):
        self.win = poll("the main window",
                        lambda: self.alive() and self.x.find_windows(MAIN_TITLE))[0]
        name = self.x.window_name(self.win)
        if name != MAIN_TITLE:
            raise Failure("window title is %r" % name)
        # The window carries the program's icon, the one of its menu entry.
        size = self.x.icon_size(self.win)
        if size != (256, 256):
            raise Failure("the window's icon is %r, not the program's 256 px icon" % (size,))
        return self.win

    def type_into(self, place, text):
        """Puts text into a field: click, select all, paste."""
        self.x.set_clipboard(text)
        self.x.click(self.win, place)
        self.x.key("ctrl+a", "ctrl+v")

    def run_and_read(self, button):
        """Clicks a run button and returns the result list the run copied to
        the clipboard at its end."""
        owner = self.x.set_clipboard("(no result yet)")
        self.x.click(self.win, button)
        poll("the run to end and copy its result", lambda: self.alive() and owner.poll() is not None)
        text = self.x.clipboard()
        if text is None:
            raise Failure("clipboard unreadable")
        if text and not text.endswith("\r\n"):
            raise Failure("result text does not end in CR LF: %r" % text[-20:])
        return [w for w in text.split("\r\n")][:-1] if text else []

    def close(self):
        self.x.send_close(self.win)
        try:
            code = self.proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("litomer did not end after its window was closed")
        if code != 0:
            raise Failure("litomer ended with code %d" % code)

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def russian_dictionary_found(env):
    """Whether the program finds a Russian hunspell dictionary, in the folders
    it looks in: then its first start asks whether to fill the base."""
    folders = [d for d in env.get("DICPATH", "").split(":") if d]
    home = env.get("XDG_DATA_HOME") or os.path.join(env.get("HOME", ""), ".local/share")
    folders.append(os.path.join(home, "hunspell"))
    folders.append("/usr/share/hunspell")
    data_dirs = env.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
    folders += [os.path.join(d, "hunspell") for d in data_dirs.split(":") if d]
    return any(os.path.isfile(os.path.join(f, "ru_RU.aff")) and
               os.path.isfile(os.path.join(f, "ru_RU.dic")) for f in folders)


def first_start_boxes(x, s):
    """The first start's boxes: the base is made; then, with a dictionary,
    the offer to fill the base, which Return answers with "nothing"."""
    s.close_box(s.box())  # "База готова) неломай ее ^_^"
    if russian_dictionary_found(x.env):
        s.close_box(s.box())


def expect_words(what, got, expected):
    if collections.Counter(got) != collections.Counter(expected):
        raise Failure("%s: got %s, expected %s" % (what, sorted(got), sorted(expected)))
    print("ok: %s (%d words)" % (what, len(got)))


def scenario(x, s, tmp, screenshot):
    words = small_list()
    write_list(os.path.join(s.work, "add.ini"), words)
    stored = list(dict.fromkeys(SEEDS + words))  # each word is stored once

    # First start: the box that says the base is made, then the window.
    s.start()
    first_start_boxes(x, s)
    s.main_window()
    s.x.focus(s.win)
    print("ok: first start, its box, the window's title and icon")

    # Results go to the clipboard from now on; ticking copies the memo now.
    owner = x.set_clipboard("-")
    x.click(s.win, CHECKBOX4)
    poll("the memo on the clipboard", lambda: owner.poll() is not None)
    if x.clipboard() != "Двойной клик выделит \r\nвсе":
        raise Failure("ticking the copy box put %r on the clipboard" % x.clipboard())

    # The import of add.ini: its box at the end, an empty result.
    if s.run_and_read(BUTTON6) != []:
        raise Failure("the import left a result")
    s.close_box(s.box())  # "Заливка слов из фила add.ini выполнена"
    print("ok: import of %d words" % len(words))

    # One search of each kind.
    s.type_into(EDIT2, "ОЛЕТ")
    expect_words("anagram search", s.run_and_read(BUTTON2),
                 [w for w in stored if sorted(w) == sorted("лето")])
    if screenshot:
        x.screenshot(s.win, screenshot)

    s.type_into(EDIT5, "ЛТ")
    expect_words("known-letters search", s.run_and_read(BUTTON4),
                 [w for w in stored if contains_letters(w, "лт")])

    s.type_into(EDIT6, "+е+о")
    expect_words("incomplete-word search", s.run_and_read(BUTTON5),
                 [w for w in stored if len(w) == 4 and w[1] == "е" and w[3] == "о"])

    # The query on the page shown at start, "Количество": the letter group
    # "прим" once. A click on the query button with no switch on starts
    # nothing and leaves the focus there; the page's controls are reached
    # with the keyboard from it.
    x.click(s.win, BUTTON28)
    x.key(*(["shift+Tab"] * 8))  # back to the page's switch
    x.key("space")  # switch on
    x.key(*(["Tab"] * 4))  # letter group, from, to, "+"
    x.key("space")  # add "прим" 1..1 to the list
    expect_words("query search", s.run_and_read(BUTTON28),
                 [w for w in stored if w.count("прим") == 1])

    # A stop in the middle of a long import.
    big = big_list(1_000_000)
    write_list(os.path.join(s.work, "add.ini"), big)
    base = os.path.join(os.path.dirname(s.exe), "litomer.INI")
    before = os.stat(base)
    owner = x.set_clipboard("(import running)")
    x.click(s.win, BUTTON6)

    def writing():
        # A checkpoint writes a temporary file beside the base, then puts it
        # in the base's place.
        st = os.stat(base)
        return (len(os.listdir(os.path.dirname(base))) > 2
                or (st.st_ino, st.st_size) != (before.st_ino, before.st_size))

    poll("the import to write its first words", lambda: s.alive() and writing(), every=0.005)
    if owner.poll() is not None:
        raise Failure("the import ended before it could be stopped")
    x.click(s.win, BUTTON6)  # "Стоп"
    poll("the stopped import to end", lambda: s.alive() and owner.poll() is not None)
    if x.clipboard() != "":
        raise Failure("a stopped import put %r on the clipboard" % x.clipboard())
    try:
        box = s.box(timeout=1.5)
    except Failure:
        box = None
    if box:
        path = os.path.join(tempfile.gettempdir(), "litomer-e2e-box.png")
        x.screenshot(box, path)
        raise Failure("a stopped import showed a box (see %s)" % path)
    print("ok: stop during the import")

    # Closing the window ends the program.
    s.close()
    print("ok: window closed, program ended with 0")

    # The base holds the seeds, the list, and the first part of the long list.
    stored_words, about = read_base(base)
    if about.get("about") != "Программа литомер полезна всем))":
        raise Failure("about section: %r" % about)
    got = collections.Counter(stored_words)
    for w in stored:
        if got[w.upper()] != 1:
            raise Failure("%s is in the base %d times" % (w, got[w.upper()]))
    done = 0
    while done < len(big) and got[big[done].upper()] == 1:
        done += 1
    rest = sum(1 for w in big[done:] if got[w.upper()])
    if not 0 < done < len(big) or rest:
        raise Failure("the stopped import stored %d words in order and %d after a gap"
                      % (done, rest))
    if len(stored_words) != len(stored) + done:
        raise Failure("the base holds %d words, expected %d"
                      % (len(stored_words), len(stored) + done))
    print("ok: base file holds %d words, %d of %d from the stopped import"
          % (len(stored_words), done, len(big)))


def look(x, s, screenshot):
    s.start()
    first_start_boxes(x, s)
    s.main_window()
    x.screenshot(s.win, screenshot)
    s.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("litomer")
    ap.add_argument("--screenshot")
    ap.add_argument("--scale")
    ap.add_argument("--look-only", action="store_true")
    ap.add_argument("--screen", default="1280x1024", help="size of the X screen")
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "xclip", "import"):
        if not shutil.which(tool):
            print("missing tool: %s (scripts/deps.sh installs it)" % tool)
            return 1
    tmp = tempfile.mkdtemp(prefix="litomer-e2e-")
    x = s = None
    try:
        # The program runs from a folder of its own, so its base is made there.
        bindir, work = os.path.join(tmp, "bin"), os.path.join(tmp, "work")
        os.mkdir(bindir)
        os.mkdir(work)
        exe = os.path.join(bindir, "litomer")
        shutil.copy2(args.litomer, exe)
        x = X(args.scale, args.screen)
        x.env["HOME"] = tmp
        x.env["XDG_RUNTIME_DIR"] = tmp
        s = Session(x, exe, work)
        shot = os.path.abspath(args.screenshot) if args.screenshot else None
        if args.look_only:
            look(x, s, shot or os.path.join(tmp, "window.png"))
        else:
            scenario(x, s, tmp, shot)
        print("PASS")
        return 0
    except Failure as e:
        print("FAIL:", e)
        if x and s and s.win:
            try:
                x.screenshot(s.win, os.path.join(tempfile.gettempdir(), "litomer-e2e-failure.png"))
                print("screenshot of the failure:", os.path.join(tempfile.gettempdir(),
                                                                 "litomer-e2e-failure.png"))
            except Failure:
                pass
        return 1
    finally:
        if s:
            s.kill()
        if x:
            x.close()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
