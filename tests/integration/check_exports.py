#!/usr/bin/env python3
"""Reads the exports that export_writer makes with Python's csv module: every line has the header's
number of cells, and a label holding the separator comes back whole."""
import csv
import io
import os
import subprocess
import sys
import tempfile


def rows(path, delimiter):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"\xff\xfe", f"{path}: no UTF-16 byte-order mark"
    text = data[2:].decode("utf-16-le")
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter))


def check(path, delimiter, expected_lines):
    table = rows(path, delimiter)
    assert len(table) == expected_lines, f"{path}: {len(table)} lines, {expected_lines} expected"
    header = table[0]
    for number, row in enumerate(table[1:], start=2):
        assert len(row) == len(header), f"{path} line {number}: {len(row)} cells under {len(header)}: {row}"
    return table


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([writer, data], check=True)
        exports = os.path.join(data, "Exports")
        for name, delimiter in (("Results.csv", ","), ("Results.tsv", "\t")):
            table = check(os.path.join(exports, name), delimiter, 3)
            assert "Length, A&amp;B" in table[0], f"{name}: the label did not come back whole: {table[0]}"
            assert "fine, &quot;really&quot;" in table[1], f"{name}: {table[1]}"
        table = check(os.path.join(exports, "Raw.csv"), "\t", 6)
        assert table[0][:2] == ["step", "time"], table[0]
        assert table[0].index("mass") == table[0].index("xtm") + 2, table[0]
        assert table[0].index("stress") == table[0].index("status") + 1, table[0]
    print("exports read back whole")


if __name__ == "__main__":
    main()
