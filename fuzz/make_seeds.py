#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

The seeds are small hand-made starting points; fuzzing grows its own corpus
from them (tools/fuzz keeps that outside the repository). Run from anywhere:
    python3 fuzz/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def record(text, length):
    return text.encode("latin-1").ljust(length, b" ")[:length]


def help_file():
    """A HELP.DAT of 62 records: HOME current, its EOF records in 22 and 23,
    a second range of 58 to 62 whose record 58 holds HOMEX."""
    recs = [bytearray(b" " * 64) for _ in range(62)]
    recs[0][0:27] = record("CHECKBOOK & LEDGER SUITE", 27)
    recs[2][56:64] = b"HOME   1"
    recs[5][1:4] = b"AAA"
    recs[5][52:58] = b"031587"
    recs[5][58:60] = struct.pack("<h", 58)
    recs[5][62:64] = struct.pack("<h", 62)
    recs[6][0:6] = b"\x04\x1b[2J\x08"
    recs[10][0:8] = b"HOME   1"
    recs[11][0:12] = struct.pack("<hhhhhh", 22, 42, 0, 0, 58, 62)
    for n, name, eof in ((22, "CHOME", 200), (23, "LHOME", 12), (58, "CHOMEX", 3)):
        r = recs[n - 1]
        r[0:8] = record(name, 8)
        r[9:13] = struct.pack("<hh", eof, 0)
        r[13] = 1
        r[15:17] = struct.pack("<h", 85)
        r[17:23] = b"000000"
    return b"".join(bytes(r) for r in recs)


def mbf(value_bytes):
    return bytes(value_bytes)


def main():
    one, ten = bytes([0, 0, 0, 0, 0, 0, 0, 0x81]), bytes([0, 0, 0, 0, 0, 0, 0x20, 0x84])
    big = bytes([0xFF] * 6 + [0x7F, 0xFF])
    write("amount", "one_and_ten", one + ten + b"123.45")
    write("amount", "pattern", ten + bytes([0, 0, 0, 0, 0, 0, 0xA0, 0x84]) + b"$$#####.##")
    write("amount", "near_the_top", big + big + b"-999999999.99")

    entry = record("C 101  070487PAYEE", 33) + ten + record("1000MEMO", 34) + b"R " + struct.pack(
        "<h", 5) + b"      "
    write("records", "check_entry", bytes([4]) + b"HOME" + struct.pack("<h", 7) + entry)
    write("records", "ledger", bytes([2]) + b"DP" + struct.pack("<h", 40) +
          record("1000GROCERIES", 24) + b"\x05\x00DP" + ten + b" " * 10)
    write("records", "help_record", bytes([6]) + b"072287" + struct.pack("<h", 62) +
          help_file()[21 * 64:22 * 64])

    help = help_file()
    for name in ("CHOME", "LHOME", "CHOMEX", "CNONE", ""):
        write("catalogue", "find_" + (name or "empty"), bytes([len(name)]) + name.encode() + help)
    # HOMEX's check file catalogued before HOME's: CHOME must pass it by.
    homex_first = bytearray(help)
    homex_first[21 * 64:22 * 64], homex_first[23 * 64:24 * 64] = (
        help[57 * 64:58 * 64], help[21 * 64:22 * 64])
    write("catalogue", "find_CHOME_after_CHOMEX", bytes([5]) + b"CHOME" + bytes(homex_first))

    def program(target, name, keys, flags=0, patches=b"", count=0):
        write(target, name, bytes([flags, count]) + patches + keys)

    program("checks", "menu_and_leave", b"E")
    for k in b"12345":
        program("checks", "start_%c" % k, bytes([k]))
    program("kelbrin", "accounts", b"1\n2\nE")
    program("kelbrin", "add_account", b"6\nCASH\nE")
    program("kelbrin", "delete_account", b"6\n2\nHOME\nY\nE")
    program("kelbrin", "eof_listing", b"1\n1\n\n\n\nE")
    program("kelbrin", "codes", b"9C2\n27\n42\nE\nE")
    program("allocate", "whole", b"Y\nA\nA\nA\nY\nY\n")
    program("allocate", "spread", b"Y\nB\nC\nD\nY\nY\n", flags=4)
    program("rebuild", "complete", b"5\n\nE")
    program("rebuild", "eof_pointers", b"6\n\nE")
    program("rebuild", "each_step", b"4\n\n1\n\n2\n\n3\n\nE")
    program("rebuild", "spread", b"5\n\nE", flags=4)
    program("rebuild", "small_disk", b"\x10" + b"5\n\nE", flags=1)
    program("rebuild", "read_only", b"5\n\nE", flags=2)
    program("rebuild", "failed_index_write", bytes([6, 3]) + b"5\n\nE", flags=3)
    program("rebuild", "failed_rename", b"5\n\nE", flags=8)
    # The rebuild mark (the twelfth name of the fault list) cannot be written.
    program("rebuild", "failed_mark_write", bytes([12, 1]) + b"5\n\n6\n\nE", flags=3)
    # Record 3's account becomes HOMEX: found by prefix, and not there.
    program("rebuild", "other_account", b"5\n\nE", count=1,
            patches=bytes([0x80]) + struct.pack("<H", 2 * 64 + 56) + bytes([5]) + b"HOMEX")
    # Record 3's account becomes IX, catalogued in records 22 and 23: its
    # check and ledger files are the sort work files CIX.TXT and LIX.TXT.
    program("rebuild", "account_ix", b"5\n\nE", count=3,
            patches=b"".join(bytes([0x80]) + struct.pack("<H", at) + bytes([len(text)]) + text
                             for at, text in ((2 * 64 + 56, b"IX     "),
                                              (21 * 64, b"CIX     "), (22 * 64, b"LIX     "))))
    for k in b"1234567":
        program("reports", "report_%c" % k, bytes([k]) + b"1\n1000\n\n\n\n\nE")
    program("reports", "printer", b"42\n80\n\n\nE")
    program("split", "year", b"1\n86\nY\n\n\n")
    program("split", "spread", b"1\n86\nY\n\n\n", flags=4)
    program("split", "small_disk", b"\x08" + b"1\n86\nY\n\n\n", flags=1)
    program("split", "failed_work_write", bytes([2, 9]) + b"1\n86\nY\n\n\n", flags=3)
    program("split", "failed_rename", b"1\n86\nY\n\n\n", flags=8)
    program("register", "add_check", b"C\n\nCOR\n\n\n\n\nE")
    program("register", "add_deposit", b"D\nACME\n\n\n\n\nE")
    program("register", "change", b"\x1b[A\n\n\n\n\n60\n\n\n\nY\nE")
    program("register", "void_delete", b"VY\x1b[AXYE")
    program("register", "find", b"F105\nFCORNER\nF\nE")
    program("register", "ledger", b"LA9000\nMISC\nZZ\nNGIFTS\nKFD\nX\x1b[FXYGAZZ\nZED\nXYEEE")
    program("register", "spread", b"C\n\nCOR\n\n\n\n\nE", flags=4)
    program("register", "small_disk", b"\x01" + b"C\n\nCOR\n\n\n\n\nE", flags=1)
    program("register", "read_only", b"C\n\nCOR\n\n\n\n\nE", flags=2)
    program("register", "failed_entry_write", bytes([1, 1]) + b"C\n\nCOR\n\n\n\n\nE", flags=3)
    program("register", "failed_rename", b"XYE", flags=8)
    # Reconciling: ticks left and resumed, an adjustment, the report, an undo.
    program("register", "reconcile", b"R\n500\n101\n \x1b[B LE" + b"RRFA1000\nS\x1b[B\x1b" +
            b"RUYSF\x1bEE")
    program("register", "reconcile_failed_rename", b"R123187\n0\n101\nF", flags=8)
    # The data tool reads the book: verify, show and every export.
    program("data", "sound", b"")
    program("data", "spread", b"", flags=4)
    program("data", "read_only", b"", flags=2)
    program("data", "pointer_past_end", b"", count=1,
            patches=bytes([0x80]) + struct.pack("<H", 21 * 64 + 9) + bytes([2]) + b"\xff\x7f")
    program("data", "other_account", b"", count=1,
            patches=bytes([0x80]) + struct.pack("<H", 2 * 64 + 56) + bytes([5]) + b"HOMEX")
    program("data", "scribbled", b"", count=3,
            patches=bytes([1]) + struct.pack("<H", 120) + bytes([16]) + b"\xff" * 16 +
            bytes([2]) + struct.pack("<H", 77) + bytes([2]) + b"\x05\x00" +
            bytes([0x43]) + struct.pack("<H", 30) + bytes([0]))


if __name__ == "__main__":
    main()
