#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

The seeds are the worked examples and edge cases of the number texts, the
file fields, the 64-bit patterns and the console input; the fuzzers grow
their own corpus from there in a temporary directory (fuzz/run.sh), so this
one stays small. Run it again after changing the lists; it replaces the
directories it writes.
"""
import os
import shutil
import struct

ICI = os.path.dirname(os.path.abspath(__file__))

ENTIERS = [
    "42", "+42", "0042", "-7", "$1F", "x1f", "0x1F", "X1F", "%101", "&17", "-$10",
    "4.0", "1e3", "12abc", "-", "+", "$", "0x", "%2", "&8", "0", "000",
    "9223372036854775807", "-9223372036854775808", "9223372036854775808",
    "$FFFFFFFFFFFFFFFF", "$10000000000000000", "%" + "1" * 64, "&1777777777777777777777",
    " \t12", "12 ", "--1", "+-1", "4294967298", "2147483648", "-4294967295",
]

REELS = [
    "1.5", "-2", "+.5", "5.", "00012", "1e3", "1E+03", "1.5E-3", "1e400", "-1e-400",
    "inf", "INF", "-Inf", "nan", "NaN", "-nan", "Infinity", "123456789012345678901234567890",
    "1,5", "1.5.2", "1..5", "1e", "1e+", "1e-", "1e--3", "--1", "+-1", "+", "abc",
    "0x10", "$10", "1d3", ".", "e5", "-e5", "-0", "-.0", "  7.25",
    "9.25611131711382e-100", "2.4703282292062328e-324", "4.9406564584124654E-324",
    "1.7976931348623157E+308", "1.7976931348623159e308", "1.7976931348623158e308",
    "2.2250738585072014E-308", "6.8651313097168750e5", "1" + "0" * 254,
    "0." + "0" * 240 + "1e250", "1e99999", "1e-99999", "1e00000000000000000005",
]

# (decimal, grouping) pairs in the order of fuzz/Proprietes.h
PAIRES = [(".", ","), (",", "."), (",", " "), (".", " "), (".", "'"), (",", "'"),
          (",", "\xc2"), (",", "\xe2"), (".", "\xc2"), (".", "."), (",", ","), (".", "\xe2")]

CHAMPS = [
    (0, "1.5"), (0, "+1.5"), (0, "0001.500"), (0, " 1.5 "), (0, ".5"), (0, "5."),
    (0, "1e3"), (0, "-0"), (0, "iNf"), (0, "-NaN"), (0, "."), (0, "e3"), (0, ""),
    (0, "   "), (0, "1 5"), (0, "1,5"), (0, "1,234.5"), (0, "1.5;2"), (0, "\t-2.5\t"),
    (0, "1.5\x002"), (0, "\xef\xbb\xbf1.5"), (0, "1" * 300), (0, "1e400"),
    (1, "1,5"), (1, "3,14"), (1, "1.5"), (1, "1.000"), (1, "1,5,2"), (1, " -0,25 "),
    (2, "1,5"), (2, " 1,5"), (2, "1,5 "), (3, "2.5"), (6, "1\xc2\xa0000,5"),
    (7, "1\xe2\x80\xaf000"), (9, "1.5"), (10, "1,5"),
]

DOUBLES = [
    0.1, 1.5, 6.25, -2.0, 100.0, 1 / 3, 2 / 3, 0.95, 1e23, 1e300, 4.0, 3.9999999999999996,
    2.0 ** 63, 2.0 ** 64 - 2048, 2.0 ** 64, 686513.1309716875, 1000000000000005.0,
    999999999999999.5, 1e15, 1234567890123456.0, 99999.99999999999, 0.00001, 0.000015,
    0.000001, 1.234e-7, 1.23456789012345e-5, 123456789012345.0, 1.5e20, -1e100,
    0.1 + 0.2, 123.456, -8.049526696329694e-130,
]
MOTIFS = [
    0x7FEFFFFFFFFFFFFF, 0x0010000000000000, 0x0000000000000001, 0x000FFFFFFFFFFFFF,
    0x7FF0000000000000, 0xFFF0000000000000, 0xFFF8000000000000, 0x7FF8000000000001,
    0x0000000000000000, 0x8000000000000000, 0xA521DADD8B03EE7C, 0x00000000000012D7,
]

# Console: byte 0 the call count - 1 (mod 48), byte 1 the cut of the input,
# one byte per call (0 integer, 1 real, 2 line, 3 skip; 0xF0 and above: the
# next read fails), then the input.
CONSOLE = [
    ([0, 3, 1, 3, 1, 3, 1, 3, 1, 3, 2, 3, 3], 0, b"2\n1.5\n2\n3\n4\nsortie.txt\n\n"),
    ([0, 3, 1, 3, 1, 3, 1, 3, 1, 3, 2, 3, 3], 1, b"2\r\n1.5\r\n2\r\n3\r\n4\r\nsortie.txt\r\n\r\n"),
    ([0, 3, 1, 3, 1, 3, 1, 3, 1, 3, 2, 3, 3], 2, b"2 1.5 2 3 4\n1.5 2.5\n\n7\n8\n9\n name \n"),
    ([0, 3, 1, 3], 0, b"3 7 8\n\n\n  9\n"),
    ([0, 0, 0, 0], 0, b"$A 0xA %1010 007"),
    ([1, 1, 1], 0, b"   \n  "),
    ([1, 3, 1], 0, b"1,5\n2\n"),
    ([0, 1, 2, 3], 0, b"\x1a5\n"),
    ([1, 3], 0, b"1" + b"0" * 299 + b"\n2\n"),
    ([2, 3, 2, 3, 2, 3], 2, b"a\rb\r\nc\n\rd"),
    ([3, 3, 3], 1, b"\r\n\n\r"),
    ([0, 0xF3, 0, 3, 2], 0, b"12\n34\n56\n"),
    ([2, 0xF2, 2, 3], 130, b"x" * 300 + b"\nsuite\n"),
    ([0, 3, 1, 3, 1, 3], 129, b"1\n-0\n\n"),
    ([1, 3, 1, 3, 1, 3], 0, b"nan\n-inf\n1e400\n"),
    ([0, 3], 0, b"9223372036854775808\n"),
    ([0, 3], 0, b"$FFFFFFFFFFFFFFFF\n"),
    ([2, 3, 2], 1, b"\xe9t\xe9\x00\x7f\n\t tab \n"),
    ([2, 3, 2, 3], 0, b"x" * 255 + b"\r\nsuite\r\n"),
    ([0, 3, 0], 2, b" " * 250 + b"123456789\n" + b"7\n"),
    ([2, 3], 2, b"ligne " * 100 + b"\n"),
    ([0, 0xF0, 3, 1, 3], 128, b"  -12  \n3.5e-7\n"),
    ([1, 3, 1, 3, 1, 3], 2, b"1e999\n-1e-999\n+.5\n"),
    ([0, 3, 0, 3], 129, b"%1010 reste\n&777\n"),
    ([2, 3, 2, 3, 2, 3], 0, b"\r\r\n\n\r"),
    ([1, 3], 130, b"\xc3\xa91.5\n"),
    ([0, 3, 1, 3, 1, 3, 2, 3, 3], 0, b"1\r2\r3\rnom\r\r"),
    ([1, 0xF1, 1, 3], 2, b"12345678901234567890123\n4\n"),
    ([3, 0, 3, 2], 1, b"deja tape\n5\nnom avec  blancs  \n"),
    ([0, 1, 1, 2, 3], 0, b"1 2.5 3.5 fin de ligne\n"),
]


def ecrire(cible, nom, octets):
    dossier = os.path.join(ICI, "corpus", cible)
    os.makedirs(dossier, exist_ok=True)
    with open(os.path.join(dossier, nom), "wb") as f:
        f.write(octets)


def main():
    for cible in ("conv_entier", "conv_reel", "analyse_champ", "formes", "console"):
        shutil.rmtree(os.path.join(ICI, "corpus", cible), ignore_errors=True)
    for i, t in enumerate(ENTIERS):
        ecrire("conv_entier", "e%02d" % i, t.encode("latin-1"))
    for i, t in enumerate(REELS):
        ecrire("conv_reel", "r%02d" % i, t.encode("latin-1"))
    for i, (paire, t) in enumerate(CHAMPS):
        ecrire("analyse_champ", "c%02d" % i, bytes([paire]) + t.encode("latin-1"))
    motifs = [struct.unpack("<Q", struct.pack("<d", v))[0] for v in DOUBLES] + MOTIFS
    for i, m in enumerate(motifs):
        ecrire("formes", "f%02d" % i, struct.pack("<Q", m) + bytes([i % len(PAIRES)]))
    for i, (appels, decoupe, entree) in enumerate(CONSOLE):
        ecrire("console", "k%02d" % i,
               bytes([len(appels) - 1, decoupe]) + bytes(appels) + entree)


if __name__ == "__main__":
    main()
