#!/usr/bin/env python3
"""Writes the spreadsheet-style CSV files the import tests read, with Python's csv
module: one guest list in comma and semicolon variants, UTF-8 (with a byte-order
mark, as spreadsheets write it) and Windows-1252. Run it here to make them again."""
import csv

HEADER = ["First Name", "Last Name", "Meal", "Table", "List", "Notes"]
ROWS = [
    ["Mary-Ann", "Smith", "Chicken", "1", "Guest", ""],
    ["Zoë", "Adams", "Fish", "1", "Guest", "vegetarian\nno nuts"],
    ["José", "García", "Crème Brûlée", "2", "Guest", 'says "hi"'],
    ["John", "O'Brien", "", "", "Reserve", "second; row, with separators"],
    ["Al", "", "Fish", "3", "Guest", "name too short"],
    ["Tom", "Jones", "Fish", "100", "Guest", "no such table"],
    ["maryann", "smith", "Beef", "4", "Guest", "same name as row 2"],
    ["Émile", "Durand", "Beef", "04", "Guest", ""],
]

for sep, sep_name in ((",", "comma"), (";", "semicolon")):
    for encoding, enc_name in (("utf-8-sig", "utf8"), ("cp1252", "cp1252")):
        with open(f"guests_{sep_name}_{enc_name}.csv", "w", encoding=encoding, newline="") as f:
            writer = csv.writer(f, delimiter=sep)
            writer.writerow(HEADER)
            writer.writerows(ROWS)
