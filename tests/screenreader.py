"""What a screen reader hears of Дербаль: over the accessibility bus (AT-SPI), while keys are
typed into the tally panel and its journal, every message the window shows is in the tree and is
announced as a change of a name as it changes. Run by tests/screenreader.sh inside its own display and bus.
Usage: screenreader.py DISPLAY PROGRAM LOT"""
import subprocess
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

display, program_path, lot = sys.argv[1:4]
heard = []


def on_name_changed(event):
    try:
        heard.append(event.source.get_name() or '')
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_name_changed)
listener.register('object:property-change:accessible-name')


def pump(seconds):
    """Lets the bus deliver what it has for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or '').lower() == 'derbal':
            return app
    return None


def names(node, depth=0):
    if node is None or depth > 40:
        return []
    found = [node.get_name() or '']
    for i in range(node.get_child_count()):
        found += names(node.get_child_at_index(i), depth + 1)
    return found


def expect_shown(what, name, seconds=20):
    """Waits until the name stands in the tree."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.2)
        if name in names(program()):
            return
    sys.exit(f'FAIL: {what}: «{name}» not in the tree')


def keys(*args):
    subprocess.run(['xdotool', *args], env={'DISPLAY': display}, check=True)


def expect(what, name, seconds=20):
    """Waits until the name has been announced and stands in the tree."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.2)
        if name in heard and name in names(program()):
            return
    sys.exit(f'FAIL: {what}: «{name}» not heard; heard: {heard}')


# The program starts once the listener is registered, as it would under a running reader.
pump(0.5)
started = subprocess.Popen([program_path, lot], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
try:
    end = time.monotonic() + 30
    while program() is None:
        if time.monotonic() > end:
            sys.exit('FAIL: the program never showed up on the accessibility bus')
        pump(0.2)
    # The lot is open when its grand total stands in the window.
    opened = 'Итого по всем породам:     1.0500 м.куб.'
    end = time.monotonic() + 30
    while opened not in names(program()):
        if time.monotonic() > end:
            sys.exit('FAIL: the lot never showed up: ' + repr(names(program())))
        pump(0.2)
    expect_shown('the window named with its lot', 'Дербаль v. 2.0 — партия.tsv')
    keys('search', '--sync', '--name', '^Дербаль', 'windowfocus', '--sync')
    pump(0.5)
    keys('key', 'ctrl+t')
    pump(0.5)
    keys('type', '150')
    keys('key', 'Return')
    expect('a refused diameter', 'Диаметра 150 см нет в таблице (3–120 см)')
    keys('type', '24')
    keys('key', 'Return')
    expect('a log counted', 'Сосна 4.0 × 24 → 6 шт.')
    expect('the grand total after it', 'Итого по всем породам:     1.2600 м.куб.')
    expect('the lot\'s pieces after it', 'Всего 8 шт.')
    expect('the window\'s name with the unsaved mark', 'Дербаль v. 2.0 — партия.tsv*')
    # The journal of the tally: its newest log read, taken out of the lot by Delete.
    heard.clear()
    keys('key', 'ctrl+j')
    expect_shown('the newest log in the journal', '24.0 → 24')
    keys('key', 'Delete')
    expect('a log taken out in the journal', 'Убрана запись № 1: Сосна 4.0, 24.0 → 24')
    expect('the grand total after it', 'Итого по всем породам:     1.0500 м.куб.')
    expect('the lot\'s pieces after it', 'Всего 7 шт.')
    heard.clear()
    keys('key', 'ctrl+z')
    expect('the grand total after an undo in the journal',
           'Итого по всем породам:     1.2600 м.куб.')
    expect('what the undo took back', 'Отменено: убрана запись № 1: Сосна 4.0, 24.0 → 24')
    print('screen reader: OK')
finally:
    started.terminate()
    started.wait(10)
