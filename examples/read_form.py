#!/usr/bin/env python3
"""Shows a form and reads what the user submits: XML format (3), parsed
with ElementTree, values decoded as the browser encoded them. Says what
happened when there is no submission: exit 2 when the user cancelled, 1 when
the window was closed, the page failed to load or the program did not run.

Usage: read_form.py URL
The program is taken from $FORMSNARE when set, else from the PATH.
"""
import os
import subprocess
import sys
import urllib.parse
import xml.etree.ElementTree as ET


def read_form(url):
    program = os.environ.get("FORMSNARE", "formsnare")
    run = subprocess.run([program, url, "420", "560", "-", "-", "3"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if run.returncode != 0:
        reason = run.stderr.decode(errors="replace").strip()
        sys.exit(f"formsnare did not run (exit {run.returncode}): {reason}")
    table = ET.fromstring(run.stdout)
    fields = []
    for submit in table.iter("submit"):
        # The program puts one blank on each side of a name and a value.
        name = submit.findtext("name")[1:-1]
        value = urllib.parse.unquote_plus(submit.findtext("value")[1:-1])
        fields.append((name, value))
    return fields


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: read_form.py URL")
    fields = read_form(sys.argv[1])
    found = dict(fields)
    action = found.get("_ACTION_", "").upper()
    if action == "CANCEL":
        print("Cancelled by the user.", file=sys.stderr)
        sys.exit(2)
    if action == "_WARNING_":
        sys.exit("No submission: " + found.get("_WARNING_DETAIL_", ""))
    if action == "_ERROR_":
        sys.exit("The form could not be loaded: " + found.get("_ERROR_DETAIL_", ""))
    for name, value in fields:
        print(f"{name}: {value}")


if __name__ == "__main__":
    main()
