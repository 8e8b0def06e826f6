#!/usr/bin/env python3
"""Writes the list-file fixtures field by field from the layout table, without
the program's writer, so the tests can hold the writer to the bytes.

small.LST: three guests (table 5 with a meal, a meal and no table, table 12 and
no meal), one reserve name, three meals (one chosen by nobody).
full.LST: no guests, 100 reserve names and 10 meals.
mixed.LST: six guests, five reserve names and seven meals, where the seven counts
all differ (so no two fields can change places unseen), with Windows-1252 letters
in a guest name, a reserve name and the heading.
"""
import struct
from pathlib import Path

SIGNATURE = b"Corvelantine  v1.00"   # offset 0, 19 bytes
COUNTS = 19                          # seven little-endian 16-bit words
HEADING = 33                         # 40 bytes
RESERVED = 73                        # 50 bytes of 0
INDEX = 123                          # 100 records of 51 words
RECORDS = 10323


def text(value, width):
    return value.encode("cp1252").ljust(width, b" ")[:width]


def guest(name, meal, table):
    table_field = b"  " if table == 0 else str(table).rjust(2).encode()
    return text(name, 30) + b"   " + text(meal, 20) + b"   " + table_field


def meal(name, count):
    return text(name, 20) + b" " + str(count).rjust(4).encode()


def list_file(heading, guests, reserves, meals, counters, tables):
    """counters: without table, without meal, with meal, tables in use.
    tables: {table number: [guest positions]}."""
    size = RECORDS + 58 * len(guests) + 30 * len(reserves) + 25 * len(meals)
    b = bytearray(size)
    b[0:19] = SIGNATURE
    struct.pack_into("<7h", b, COUNTS, len(guests), len(reserves), len(meals), *counters)
    b[HEADING:HEADING + 40] = text(heading, 40)
    for t, positions in tables.items():
        struct.pack_into("<%dh" % (1 + len(positions)), b, INDEX + (t - 1) * 102, len(positions), *positions)
    at = RECORDS
    for record, width in [(g, 58) for g in guests] + [(r, 30) for r in reserves] + [(m, 25) for m in meals]:
        assert len(record) == width
        b[at:at + width] = record
        at += width
    assert at == size
    return bytes(b)


here = Path(__file__).resolve().parent

(here / "small.LST").write_bytes(list_file(
    "Smith Wedding",
    [guest("Adams John", "Chicken", 5), guest("Brown Mary", "Fish", 0), guest("Clark Ann", "", 12)],
    [text("Zed Zulu", 30)],
    [meal("Chicken", 1), meal("Fish", 1), meal("Veal", 0)],
    (1, 1, 2, 2),
    {5: [0], 12: [2]}))

(here / "full.LST").write_bytes(list_file(
    "Full Lists",
    [],
    [text("Reserve %03d" % i, 30) for i in range(1, 101)],
    [meal("Meal %02d" % i, 0) for i in range(1, 11)],
    (0, 0, 0, 0),
    {}))

(here / "mixed.LST").write_bytes(list_file(
    "Fête de Noël",
    [guest("Adams John", "Fish", 5), guest("Baker Ann", "Fish", 5), guest("Clark Bea", "Veal", 7),
     guest("Davis Carl", "Veal", 0), guest("Evans Dora", "", 9), guest("Müller Jörg", "", 9)],
    [text(n, 30) for n in ("Nuñez Ana", "Olsen Per", "Quinn Ray", "Stone Sue", "Zed Zulu")],
    [meal("Beef", 0), meal("Duck", 0), meal("Fish", 2), meal("Lamb", 0), meal("Pork", 0), meal("Tofu", 0),
     meal("Veal", 2)],
    (1, 2, 4, 3),
    {5: [0, 1], 7: [2], 9: [4, 5]}))
