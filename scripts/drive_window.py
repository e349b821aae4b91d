#!/usr/bin/python3
"""Drives a running ondrel window from outside through the accessibility bus (AT-SPI), as a
screen reader or a test robot would: types a keyword, presses the search button, waits, and
prints the shown list's first rows (every column, the magnet link too) and the status texts.
After the search it can also change how the combined list shows its rows, as a user would:
--group ticks "合并相同资源", --filter TEXT types into the filter box, --sort N clicks the
heading of column N (give it twice for descending), --hover ROW rests the mouse on a row so
that its tooltip shows.

usage: drive_window.py KEYWORD [SECONDS] [--group] [--filter TEXT] [--sort N]... [--hover ROW]
"""
import argparse
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def find(root, roles, name):
    for node in walk(root):
        if node.get_role_name() in roles and node.get_name() == name:
            return node
    raise SystemExit(f"no {roles[0]} named {name!r} on the bus")


def application(name, seconds=10.0):
    desktop = Atspi.get_desktop(0)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    raise SystemExit(f"{name} is not on the accessibility bus")


def centre(node):
    box = node.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("keyword")
    parser.add_argument("seconds", nargs="?", type=float, default=4.0)
    parser.add_argument("--group", action="store_true")
    parser.add_argument("--filter")
    parser.add_argument("--sort", type=int, action="append", default=[])
    parser.add_argument("--hover", type=int)
    args = parser.parse_args()
    app = application("ondrel")
    find(app, ("text",), "关键字").get_editable_text_iface().set_text_contents(args.keyword)
    find(app, ("push button",), "搜索").get_action_iface().do_action(0)
    time.sleep(args.seconds)
    # A report list is a tree to the bus, with the table interface: rows of cells.
    tree = find(app, ("tree", "tree table", "table"), "搜索结果: 综合搜索")
    table = tree.get_table_iface()
    if args.group:
        find(app, ("check box",), "合并相同资源").get_action_iface().do_action(0)
    if args.filter:
        find(app, ("text",), "筛选").get_editable_text_iface().set_text_contents(args.filter)
    for column in args.sort:
        x, y = centre(table.get_column_header(column))
        Atspi.generate_mouse_event(x, y, "b1c")
        time.sleep(0.8)  # two clicks in quick succession would be a double click
    print(f"combined list: {table.get_n_rows()} rows")
    for row in range(min(3, table.get_n_rows())):
        cells = [table.get_accessible_at(row, column).get_name() for column in range(table.get_n_columns())]
        print(" | ".join(cell.replace("\r\n", " / ") for cell in cells))
    for node in walk(app):
        if node.get_role_name() == "label" and (node.get_name() or "").startswith(("搜索", "显示")):
            print(node.get_name())
    if args.hover is not None:
        x, y = centre(table.get_accessible_at(args.hover, 0))
        Atspi.generate_mouse_event(x, y, "abs")
        time.sleep(0.2)
        Atspi.generate_mouse_event(x + 3, y, "abs")
        time.sleep(1.5)


if __name__ == "__main__":
    main()
