#!/usr/bin/env python3
"""Prints the stored cells of column A, rows FIRST to LAST, of a flat ODF
spreadsheet (.fods) as 'type value', one per line.
Usage: cells.py FILE FIRST LAST"""
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
}
OFFICE = "{%s}" % NS["office"]
TABLE = "{%s}" % NS["table"]

path, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
table = ET.parse(path).getroot().find(".//table:table", NS)
row_number = 0
for row in table.findall("table:table-row", NS):
    repeat = int(row.get(TABLE + "number-rows-repeated", "1"))
    for _ in range(repeat):
        row_number += 1
        if first <= row_number <= last:
            cell = row.find("table:table-cell", NS)
            kind = cell.get(OFFICE + "value-type", "empty") if cell is not None else "empty"
            value = cell.get(OFFICE + "value", "") if cell is not None else ""
            if kind == "string":
                value = "".join(cell.itertext())
            print(kind, value)
    if row_number >= last:
        break
