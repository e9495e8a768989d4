"""What Orca, the screen reader, says of Дербаль: it runs on the test's own display and
accessibility bus and writes every utterance into its debug file ("SPEECH OUTPUT: '…'"); keys
typed into the tally, its journal and the window must be answered by the words a forester needs,
in order, and a tally entry by nothing of the grid. Run by tests/screenreader.sh.
Usage: orca.py DISPLAY PROGRAM LOT"""
import os
import re
import subprocess
import sys
import time

display, program_path, lot = sys.argv[1:4]
debug_file = os.path.join(os.path.dirname(lot), 'orca-debug.out')
utterance = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{'established'")

# Orca writes its debug file through Python's block buffer; the test reads it as it grows, so
# the file is opened line by line buffered.
LINE_BUFFERED_ORCA = '''
import builtins, runpy, sys
debug_file = sys.argv[1]
plain_open = builtins.open
def line_buffered_open(file, mode='r', *args, **kwargs):
    if file == debug_file and mode == 'w':
        return plain_open(file, mode, 1, **kwargs)
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_buffered_open
sys.argv = ['orca', '--debug-file=' + debug_file]
runpy.run_path('/usr/bin/orca', run_name='__main__')
'''


def said():
    try:
        with open(debug_file, encoding='utf-8', errors='replace') as f:
            return [m.group(1) for m in map(utterance.search, f) if m]
    except FileNotFoundError:
        return []


def keys(*args):
    subprocess.run(['xdotool', *args], env={'DISPLAY': display}, check=True)


def expect(what, words, action, seconds=20, never=()):
    """Does the action and waits until Orca says the words; fails if it says any of never
    meanwhile. Returns what it said."""
    before = len(said())
    action()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        now = said()[before:]
        for line in now:
            for wrong in never:
                if wrong in line:
                    sys.exit(f'FAIL: {what}: Orca said «{line}»; all: {now}')
        if any(words in line for line in now):
            time.sleep(0.3)  # what follows at once belongs to this step
            return now
        time.sleep(0.1)
    sys.exit(f'FAIL: {what}: Orca did not say «{words}»; it said: {said()[before:]}')


# Orca stops any other Orca of the user (or refuses to start beside one): a user's own screen
# reader is never taken away for a test.
if subprocess.run(['pgrep', '-u', str(os.getuid()), '-x', 'orca'],
                  stdout=subprocess.DEVNULL).returncode == 0:
    print('SKIP: an Orca of this user is running; the test does not replace it')
    sys.exit(77)
# Orca's own words ("notification", "frame") in English, whatever the session's language.
orca = subprocess.Popen(['/usr/bin/python3', '-c', LINE_BUFFERED_ORCA, debug_file],
                        env=dict(os.environ, LANG='C.UTF-8', LC_ALL='C.UTF-8', LANGUAGE=''),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
started = None
try:
    end = time.monotonic() + 40
    while 'Screen reader on.' not in said():
        if time.monotonic() > end or orca.poll() is not None:
            sys.exit('FAIL: Orca did not start')
        time.sleep(0.2)
    started = subprocess.Popen([program_path, lot], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    expect('the window named with its lot', 'Дербаль v. 2.0 — партия.tsv',
           lambda: keys('search', '--sync', '--name', '^Дербаль', 'windowfocus', '--sync'), 40)
    expect('the tally\'s input with its hint', '24*5 — пять', lambda: keys('key', 'ctrl+t'))
    # A grid row read aloud joins its cells with full stops: "Сосна. 4.0. 24. 6. …".
    grid = ('Сосна. ', '. 4.0.', 'table')

    def entry(text):
        return lambda: (keys('type', text), keys('key', 'Return'))

    expect('a log counted', 'notification Сосна 4.0 × 24 → 6 шт.', entry('24'), never=grid)
    expect('a refusal', 'notification Диаметра 150 см нет в таблице (3–120 см)', entry('150'),
           never=grid)
    # Typed keys stay ASCII: the display's keyboard has no Cyrillic, and xdotool's borrowed key
    # for a letter can be lost on a busy machine.
    expect('a length chosen in the input', 'notification Длина 6.0', entry('/6'), never=grid)
    expect('a log that adds a row', 'notification Сосна 6.0 × 30 → 1 шт.', entry('30'),
           never=grid)
    expect('an undo', 'notification Отменено: Сосна 6.0 × 30, 1 шт.',
           lambda: keys('key', 'ctrl+z'), never=grid)
    expect('the lot\'s total asked for', 'Итого по всем породам: 1.2600 м.куб. Всего 8 шт.',
           lambda: keys('key', 'Insert+KP_Enter', 'Insert+KP_Enter'))
    expect('the journal opened on its newest log', '24.0 → 24', lambda: keys('key', 'ctrl+j'))
    expect('a log taken out in the journal',
           'notification Убрана запись № 1: Сосна 4.0, 24.0 → 24',
           lambda: keys('key', 'Delete'))
    # The test's display has no window manager to give the window back its focus: the test
    # does, as a desktop would.
    expect('the journal closed', 'Дербаль v. 2.0 — партия.tsv',
           lambda: (keys('key', 'Escape'),
                    keys('search', '--name', '^Дербаль', 'windowfocus', '--sync')))
    expect('a save', 'Партия сохранена в файл «партия.tsv»',
           lambda: keys('key', 'ctrl+s'))
    print('Orca: OK')
finally:
    if started is not None:
        started.terminate()
        started.wait(10)
    orca.terminate()
    try:
        orca.wait(10)
    except subprocess.TimeoutExpired:
        orca.kill()
