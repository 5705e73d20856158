"""Regional symbols, end to end: whatever decimal and thousands symbols the
user's settings give, the file that vecprod writes under them is read back by
vecshow under them as the same values; a symbol that could not be found
again in the file is replaced by its default. On Linux the symbols come from
locales made by localedef; under Wine from the user's regional settings in
the registry (HKCU\\Control Panel\\International, sDecimal and sThousand),
put back after each case.
"""
import contextlib
import math
import os
import tempfile
import unittest

from commun import (INVITE_ENTREE, PLATEFORME, VECPROD, VECSHOW, controler, env_symboles,
                    executer, forme_console, reglages_windows, sortie_vecprod, sortie_vecshow)

INF = math.inf
NAN = math.nan

# Every kind of text the writer makes: the fixed texts, both ends of the
# range, an integer, fractions, exponents of both signs. The products stay
# quiet: a NaN first, so that no infinities of both signs meet.
TAPES_1 = [b"nan", b"inf", b"-inf", b"0", b"1.7976931348623157e308", b"4.9406564584124654e-324",
           b"42", b"1.5", b"1e-6"]
TAPES_2 = [b"1.5", b"42", b"4.9406564584124654e-324", b"1.7976931348623157e308", b"0", b"-inf",
           b"inf", b"nan", b"-6.25"]
ENTREE = b"%d\n" % len(TAPES_1) + b"".join(t + b"\n" for t in TAPES_1 + TAPES_2)
SORTIE_VECPROD = sortie_vecprod(len(TAPES_1), forme_console(NAN))
# The file under a point, from the general form's rules; the largest double's
# 15 digits lie beyond it and read back as an infinity.
FICHIER_POINT = (b"Nan;1.5\r\n+Inf;42\r\n-Inf;4.94065645841247E-324\r\n0;1.79769313486232E308\r\n"
                 b"1.79769313486232E308;0\r\n4.94065645841247E-324;-Inf\r\n42;+Inf\r\n1.5;Nan\r\n"
                 b"1E-6;-6.25\r\n")
LISTAGE = sortie_vecshow(
    [forme_console(x) for x in (NAN, INF, -INF, 0.0, INF, 5e-324, 42.0, 1.5, 1e-6)],
    [forme_console(x) for x in (1.5, 42.0, 5e-324, INF, 0.0, -INF, INF, NAN, -6.25)])

@contextlib.contextmanager
def reglages(decimal, milliers):
    """The programs' environment with these symbols (texts)."""
    if PLATEFORME == "linux":
        yield env_symboles(decimal, milliers)
        return
    with reglages_windows(decimal, milliers) as env:
        yield env


# Single symbols, the same on both systems: (decimal symbol, thousands
# symbol, the decimal byte that the file holds, a field holding the
# thousands symbol or None, and what vecshow makes of that field: its value,
# or None for a refusal). A field that reads shows a refused thousands
# symbol; a blank one shows that it is used, by refusing a number that the
# trimming would otherwise free.
COMMUNS = [
    # the letters of Inf and Nan, in either case: refused
    ("n", ".", b".", None, None),
    ("I", ".", b".", None, None),
    ("a", ".", b".", None, None),
    ("F", ".", b".", None, None),
    # the bytes of the file's structure and of its numbers: refused
    (";", ".", b".", None, None),
    ("\n", ".", b".", None, None),
    ("E", ".", b".", None, None),
    ("e", ".", b".", None, None),
    ("+", ".", b".", None, None),
    ("-", ".", b".", None, None),
    ("7", ".", b".", None, None),
    # a blank or a control byte, which the reader trims from a field: refused,
    # so that a blank typed beside a number in a file stays a blank
    (" ", "'", b".", b" 4", 4.0),
    ("\t", "'", b".", b"\t4", 4.0),
    # harmless ones are used
    ("'", " ", b"'", b" 1'5", None),
    ("/", ";", b"/", None, None),
    # a thousands symbol that can stand inside a number: refused, so that a
    # field holding it reads
    (".", "n", b".", None, None),
    (".", "I", b".", None, None),
    (".", "E", b".", None, None),
    (".", "e", b".", b"1e5", 1e5),
    (".", "7", b".", b"17", 17.0),
    (".", "-", b".", None, None),
    (".", "+", b".", None, None),
    # the decimal symbol refused, then the point; the thousands symbol the same
    ("n", "n", b".", b"12.5", 12.5),
    # harmless thousands symbols are used
    (".", " ", b".", b" 1.5", None),
    (".", "'", b".", None, None),
]

# The length rules: three bytes are the longest symbol that gives its first
# byte, four are unreadable. UTF-8 locales on Linux; ANSI texts under Wine.
LONGUEURS = {
    "linux": [
        ("\u2396", ".", b"\xe2", None, None),        # 3 bytes: E2 8E 96
        ("\U00010348", ".", b".", None, None),       # 4 bytes
        (".", "\u3000", b".", None, None),          # 3 bytes: E3 80 80
    ],
    "windows": [
        ("'ab", ".", b"'", None, None),
        ("'abc", ".", b".", None, None),
        ("nab", ".", b".", None, None),
        (".", " ab", b".", b"1.5 ", None),
        (".", "nab", b".", None, None),
    ],
}


class SymbolesRegionaux(unittest.TestCase):

    def cas(self, decimal, milliers, octet, champ, valeur):
        with reglages(decimal, milliers) as env, tempfile.TemporaryDirectory() as d:
            r = executer(VECPROD, ENTREE + b"f\n\n", cwd=d, env=env)
            controler(self, r, SORTIE_VECPROD)
            with open(os.path.join(d, "f"), "rb") as f:
                self.assertEqual(f.read(), FICHIER_POINT.replace(b".", octet))
            r = executer(VECSHOW, b"f\n\n", cwd=d, env=env)
            controler(self, r, LISTAGE)
            if champ is None:
                return
            with open(os.path.join(d, "g"), "wb") as f:
                f.write(champ + b";2\r\n")
            r = executer(VECSHOW, b"g\n\n", cwd=d, env=env)
            if valeur is None:
                controler(self, r, INVITE_ENTREE, b'EConvertError: "' + champ + b'" is an invalid float')
            else:
                controler(self, r, sortie_vecshow([forme_console(valeur)], [forme_console(2.0)]))

    def test_symboles(self):
        for decimal, milliers, octet, champ, valeur in COMMUNS + LONGUEURS[PLATEFORME]:
            with self.subTest(decimal=decimal, milliers=milliers):
                self.cas(decimal, milliers, octet, champ, valeur)


if __name__ == "__main__":
    unittest.main()
