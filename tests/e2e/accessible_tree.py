#!/usr/bin/python3
"""Prints the accessible tree of every application on the AT-SPI bus, one
node a line, indented by depth: role|name|text (a line break in it written
"\\n"), then " [description]" for a node that has one, and " focused" for
the node that has the focus. Needs Debian's python3-gi and
gir1.2-atspi-2.0."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def describe(node):
    role, name, text, focused = node.get_role_name(), node.get_name() or "", "", ""
    description = node.get_description() or ""
    try:
        if "Text" in node.get_interfaces():
            text = Atspi.Text.get_text(node, 0, -1).replace("\n", "\\n")
    except Exception:  # a node that went away, or no text after all
        pass
    states = node.get_state_set()
    if states.contains(Atspi.StateType.FOCUSED):
        focused = " focused"
    if states.contains(Atspi.StateType.INVALID_ENTRY):
        focused += " invalid"
    described = f" [{description}]" if description else ""
    return f"{role}|{name}|{text}{described}{focused}"


def walk(node, depth, lines):
    try:
        lines.append("  " * depth + describe(node))
        count = node.get_child_count()
    except Exception:  # nodes come and go while the page loads
        return
    for index in range(count):
        try:
            walk(node.get_child_at_index(index), depth + 1, lines)
        except Exception:
            pass


def main():
    desktop = Atspi.get_desktop(0)
    lines = []
    for index in range(desktop.get_child_count()):
        walk(desktop.get_child_at_index(index), 0, lines)
    print("\n".join(lines))


main()
