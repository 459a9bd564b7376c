#!/usr/bin/python3
"""Checks a JSON instance against a JSON Schema with a standard validator
(Debian's python3-jsonschema, draft 2020-12, formats checked too): prints
each error and exits 1 when it is not valid. Arguments: SCHEMA INSTANCE
[DOCUMENT...], the documents being those the schema's references name,
known by their "$id" (nothing is fetched).
Decimals are read as decimals, so that multipleOf is exact, as JSON Schema
means it (0.3 is a multiple of 0.1; as binary fractions it is not)."""
import datetime
import decimal
import json
import pathlib
import re
import sys

import jsonschema

# RFC 3339's date-time and full-time (Debian has no rfc3339-validator, with
# which the validator would check them itself).
FULL_TIME = r"\d\d:\d\d:\d\d(\.\d+)?([zZ]|[+-]\d\d:\d\d)"
FORMATS = jsonschema.Draft202012Validator.FORMAT_CHECKER


def rfc3339(text):
    try:
        datetime.datetime.fromisoformat(text.upper().replace("Z", "+00:00"))
        return True
    except ValueError:
        return False


@FORMATS.checks("date-time")
def is_date_time(instance):
    return not isinstance(instance, str) or (
        re.fullmatch(r"\d{4}-\d\d-\d\d[tT]" + FULL_TIME, instance) is not None and rfc3339(instance))


@FORMATS.checks("time")
def is_time(instance):
    return not isinstance(instance, str) or (
        re.fullmatch(FULL_TIME, instance) is not None and rfc3339("1970-01-01T" + instance))


def main():
    with open(sys.argv[1], encoding="utf-8") as schema_file:
        schema = json.load(schema_file, parse_float=decimal.Decimal)
    with open(sys.argv[2], encoding="utf-8") as instance_file:
        instance = json.load(instance_file, parse_float=decimal.Decimal)
    store = {}
    for name in sys.argv[3:]:
        with open(name, encoding="utf-8") as document_file:
            document = json.load(document_file, parse_float=decimal.Decimal)
        store[document.get("$id", pathlib.Path(name).resolve().as_uri())] = document
    resolver = jsonschema.RefResolver(
        schema.get("$id", pathlib.Path(sys.argv[1]).resolve().as_uri()), schema, store=store)
    validator = jsonschema.Draft202012Validator(schema, format_checker=FORMATS, resolver=resolver)
    errors = list(validator.iter_errors(instance))
    for error in errors:
        print(f"{'/'.join(map(str, error.absolute_path))}: {error.message}")
    sys.exit(1 if errors else 0)


main()
