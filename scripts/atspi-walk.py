#!/usr/bin/env python3
"""What a screen reader finds in the running program, through AT-SPI: the
controls with their roles, names and states, the grids as tables, then the
events after "Demo" and "Löse >".  Run by scripts/atspi-walk."""
import sys
import time

import pyatspi
from gi.repository import GLib


def find_app():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name in ('Zivavudirarariv', 'vektoria'):
                return app
        time.sleep(0.1)
    sys.exit('the program did not appear on the accessibility bus')


def states(acc):
    s = acc.getState()
    wanted = [pyatspi.STATE_FOCUSED, pyatspi.STATE_EDITABLE, pyatspi.STATE_READ_ONLY,
              pyatspi.STATE_ENABLED]
    return ','.join(pyatspi.stateToString(x) for x in wanted if s.contains(x))


def walk(acc, depth=0, out=None):
    role = acc.getRoleName()
    line = f'{"  " * depth}{role} "{acc.name}" [{states(acc)}]'
    try:
        table = acc.queryTable()
        line += f' table {table.nRows}x{table.nColumns}'
    except NotImplementedError:
        pass
    if role == 'table cell' and acc.parent is not None:
        try:
            table = acc.parent.queryTable()
            idx = acc.getIndexInParent()
            line += f' row {table.getRowAtIndex(idx)} col {table.getColumnAtIndex(idx)}'
        except NotImplementedError:
            pass
        try:
            text = acc.queryText()
            line += f' text "{text.getText(0, -1)}"'
        except NotImplementedError:
            pass
    # Only the first row of a grid's cells, to keep the listing short.
    if role == 'table cell' and acc.getIndexInParent() >= (acc.parent.queryTable().nColumns):
        return
    print(line)
    for child in acc:
        if child is not None:
            walk(child, depth + 1)


def click(app, name):
    for acc in pyatspi.findAllDescendants(app, lambda a: a.name == name):
        if acc.getRoleName() == 'push button':
            acc.queryAction().doAction(0)
            return
    sys.exit(f'no button "{name}"')


def main():
    app = find_app()
    walk(app)
    events = []

    def listener(event):
        source = event.source
        name = source.name if source is not None else ''
        if source is not None and (source.getRoleName() == 'table' or 'Ergebnis' in name):
            events.append(f'{event.type} on {source.getRoleName()} "{name}": '
                          f'description "{source.description}"')

    pyatspi.Registry.registerEventListener(listener, 'object:model-changed',
                                           'object:property-change:accessible-description')
    click(app, 'Demo')
    click(app, 'Lösen')
    loop = GLib.MainLoop()
    GLib.timeout_add(1500, loop.quit)
    loop.run()
    print('events after Demo and Lösen:')
    for e in events:
        print('  ' + e)


main()
