#!/usr/bin/env python3
"""Shows a form and reads what the user submits: XML format (3), parsed
with ElementTree, values decoded as the browser encoded them.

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
    output = subprocess.run([program, url, "420", "560", "-", "-", "3"],
                            stdout=subprocess.PIPE, check=True).stdout
    table = ET.fromstring(output)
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
    action = dict(fields).get("_ACTION_")
    if action in ("_WARNING_", "_ERROR_"):
        sys.exit("No submission: " + action)
    for name, value in fields:
        print(f"{name}: {value}")


if __name__ == "__main__":
    main()
