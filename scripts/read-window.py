#!/usr/bin/python3
"""Reads the running Corvelantine through the accessibility bus, as a screen
reader would: closes the About box with its Ok button, then prints what the
File menu lists, or opens the help and prints its first heading.

    read-window.py recent "1 party.LST"   waits until File lists that recent item
    read-window.py totals                 prints the totals panel: Guests=3 Tables=2 ...
    read-window.py list "Guest List"      prints that list's lines, one a line, as they are read out
    read-window.py help                   Help > Help, prints the help window's heading
    read-window.py quit                   File > Quit
"""
import sys
import time

import pyatspi

TIMEOUT = 30


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def wait_for(what, find):
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit("read-window: no " + what + " within %d s" % TIMEOUT)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Corvelantine":
            return app
    return None


def first(app, test):
    for node in walk(app):
        try:
            if test(node):
                return node
        except Exception:
            pass
    return None


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return node.name


def press(node):
    node.queryAction().doAction(0)


def main():
    mode = sys.argv[1]
    app = wait_for("Corvelantine on the accessibility bus", application)
    window = wait_for("main window", lambda: first(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME
                                                  and n.name == "Corvelantine v2.0"))
    ok = first(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.replace("&", "") == "Ok")
    if ok is not None:
        press(ok)
    wait_for("closed About box", lambda: None if first(
        app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.replace("&", "") == "Ok"
        and n.getState().contains(pyatspi.STATE_SHOWING)) else True)
    if mode == "recent":
        # A list enters the File menu's recent items only once it was read whole.
        expected = sys.argv[2]
        item = wait_for("recent item " + expected, lambda: first(
            app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name.replace("&", "") == expected))
        print("recent:", item.name.replace("&", ""))
    elif mode == "totals":
        shown = []
        for caption in ("Guests", "Tables", "Meals", "Reserve", "No Table", "No Meal"):
            label = first(window, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == caption
                          and any(r.getRelationType() == pyatspi.RELATION_LABEL_FOR for r in n.getRelationSet()))
            value = "?"
            if label is not None:
                for r in label.getRelationSet():
                    if r.getRelationType() == pyatspi.RELATION_LABEL_FOR:
                        value = r.getTarget(0).name
            shown.append("%s=%s" % (caption.replace(" ", ""), value))
        print(" ".join(shown))
    elif mode == "list":
        box = wait_for("list " + sys.argv[2], lambda: first(window, lambda n: n.getRole() == pyatspi.ROLE_LIST
                                                           and n.name == sys.argv[2]))
        for i in range(box.childCount):
            row = box.getChildAtIndex(i)
            print(row.name if row is not None and row.getRole() == pyatspi.ROLE_LIST_ITEM else "?")
    elif mode == "help":
        def help_item():
            menu = first(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name.replace("&", "") == "Help")
            return menu and first(menu, lambda n: n != menu and n.getRole() == pyatspi.ROLE_MENU_ITEM
                                  and n.name.replace("&", "") == "Help")
        press(wait_for("Help > Help", help_item))
        body = wait_for("help text", lambda: first(application(), lambda n: n.getRole() != pyatspi.ROLE_MENU_ITEM
                                                   and text_of(n).strip().startswith("Corvelantine v2.0 Help")))
        print("help:", text_of(body).strip().splitlines()[0])
    elif mode == "quit":
        item = wait_for("File > Quit", lambda: first(app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM
                                                     and n.name.replace("&", "") == "Quit"))
        press(item)


main()
