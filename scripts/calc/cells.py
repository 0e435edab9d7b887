#!/usr/bin/env python3
"""Prints the stored cells of one column, rows FIRST to LAST, of a flat ODF
spreadsheet (.fods) as 'type value', one per line.
Usage: cells.py FILE COLUMN FIRST LAST   (COLUMN: A, B, C, ...)"""
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
}
OFFICE = "{%s}" % NS["office"]
TABLE = "{%s}" % NS["table"]


def cell_in(row, column):
    """The cell of a row at a 1-based column, or None."""
    number = 0
    for cell in row:
        if cell.tag not in (TABLE + "table-cell", TABLE + "covered-table-cell"):
            continue
        number += int(cell.get(TABLE + "number-columns-repeated", "1"))
        if number >= column:
            return cell
    return None


path, letter, first, last = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
column = ord(letter.upper()) - ord("A") + 1
table = ET.parse(path).getroot().find(".//table:table", NS)
row_number = 0
for row in table.findall("table:table-row", NS):
    repeat = int(row.get(TABLE + "number-rows-repeated", "1"))
    for _ in range(repeat):
        row_number += 1
        if first <= row_number <= last:
            cell = cell_in(row, column)
            kind = cell.get(OFFICE + "value-type", "empty") if cell is not None else "empty"
            value = cell.get(OFFICE + "value", "") if cell is not None else ""
            if kind == "string":
                value = "".join(cell.itertext()).strip()
            print(kind, value)
    if row_number >= last:
        break
