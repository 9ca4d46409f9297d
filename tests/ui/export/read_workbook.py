"""Reads a workbook file with openpyxl and prints what the export tests check, as JSON.

Usage: read_workbook.py FILE
Prints {"sheets": [...], "max_row": n, "max_column": n,
        "cells": {"A1": {"value": v, "type": "s" | "n", "format": "..."}, ...},
        "widths": {"A": w, ...}} for the first worksheet. Any warning of the reader fails.
"""
import json
import sys
import warnings

warnings.simplefilter("error")
import openpyxl  # noqa: E402

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        cells[cell.coordinate] = {
            "value": cell.value,
            "type": cell.data_type,
            "format": cell.number_format,
        }
widths = {}
for letter, dimension in sheet.column_dimensions.items():
    if dimension.customWidth:
        widths[letter] = dimension.width
print(json.dumps({
    "sheets": book.sheetnames,
    "max_row": sheet.max_row,
    "max_column": sheet.max_column,
    "cells": cells,
    "widths": widths,
}, ensure_ascii=False))
