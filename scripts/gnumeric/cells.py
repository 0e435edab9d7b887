#!/usr/bin/env python3
"""Prints the cells of Gnumeric's clipboard XML (read from standard input),
one line each: row and column from the copied range's first cell, kind
(float, string, error, ...) and value."""
import sys
import xml.etree.ElementTree as ET

KINDS = {"10": "empty", "20": "boolean", "30": "integer", "40": "float", "50": "error", "60": "string"}
root = ET.fromstring(sys.stdin.buffer.read())
base_row, base_col = int(root.get("BaseRow", "0")), int(root.get("BaseCol", "0"))
for cell in root.iter("{http://www.gnumeric.org/v10.dtd}Cell"):
    kind = KINDS.get(cell.get("ValueType", ""), "formula")
    value = cell.get("Value") or cell.text or ""
    print(int(cell.get("Row")) - base_row, int(cell.get("Col")) - base_col, kind, value)
