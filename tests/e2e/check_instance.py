#!/usr/bin/python3
"""Checks a JSON instance against a JSON Schema with a standard validator
(Debian's python3-jsonschema, draft 2020-12, formats checked too): prints
each error and exits 1 when it is not valid. Arguments: SCHEMA INSTANCE.
Decimals are read as decimals, so that multipleOf is exact, as JSON Schema
means it (0.3 is a multiple of 0.1; as binary fractions it is not)."""
import decimal
import json
import sys

import jsonschema


def main():
    with open(sys.argv[1], encoding="utf-8") as schema_file:
        schema = json.load(schema_file, parse_float=decimal.Decimal)
    with open(sys.argv[2], encoding="utf-8") as instance_file:
        instance = json.load(instance_file, parse_float=decimal.Decimal)
    validator = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())
    errors = list(validator.iter_errors(instance))
    for error in errors:
        print(f"{'/'.join(map(str, error.absolute_path))}: {error.message}")
    sys.exit(1 if errors else 0)


main()
