"""vecshow run end to end: line forms the reader takes, listings, failures,
and the round trip of random vectors through vecprod."""
import decimal
import math
import os
import random
import re
import subprocess
import tempfile
import unittest

from commun import (executer_sans_descripteur, CRLF, ETOILES, INVITE_ENTREE, INVITE_SORTIE, LIBELLE_PRODUIT,
                    VECPROD, VECSHOW, controler, dans_plage_exacte, env_base,
                    env_virgule, executer, fichiers, forme_console,
                    forme_generale_exacte, lire_jusqua, sortie_vecshow,
                    ulp_ecart, verifier_rapport)
from commun import cas_de_plateforme, seulement_sous

NAN = float("nan")
INF = float("inf")


def formes(*valeurs):
    return [forme_console(v) for v in valeurs]


def invalide(texte):
    """Report line 2 for a field that the parser rejects (bytes)."""
    return b'EConvertError: "' + texte + b'" is an invalid float'


def lancer(test, contenu, sortie, ligne2=None, env=None, nom=b"f", contexte=""):
    """Writes contenu to the file f of a fresh directory and shows it."""
    with tempfile.TemporaryDirectory() as d:
        if contenu is not None:
            with open(os.path.join(d, "f"), "wb") as f:
                f.write(contenu)
        r = executer(VECSHOW, nom + b"\n", cwd=d, env=env)
        controler(test, r, sortie, ligne2, contexte or repr(contenu[:60] if contenu else contenu))
        # the reader never changes the file
        if contenu is not None:
            with open(os.path.join(d, "f"), "rb") as f:
                test.assertEqual(f.read(), contenu)


class SousVirgule(unittest.TestCase):
    """Files read under a locale whose decimal symbol is the comma."""

    def test_table(self):
        # The example's listing written out in full, not through sortie_vecshow.
        exemple = b"".join(l + b"\r\n" for l in [
            b"Nom du fichier a traiter : Tableau 1 :",
            b"********************",
            b"Affichage du tableau",
            b"********************",
            b"case 0 =  1.5000000000000000E+000",
            b"case 1 = -2.5000000000000000E-001",
            b"********************",
            b"Tableau 2 :",
            b"********************",
            b"Affichage du tableau",
            b"********************",
            b"case 0 =  2.0000000000000000E+000",
            b"case 1 =  9.9999999999999995E-007",
            b"********************",
        ])
        table = [
            ("the example", b"1,5;2\r\n-0,25;1E-6\r\n", exemple),
            ("fractions on both sides", b"1,5;-0,25\r\n0,1;2\r\n",
             sortie_vecshow(formes(1.5, 0.1), formes(-0.25, 2.0))),
            ("no separator at all", b"12;1E300\r\n-7;-1E300\r\n",
             sortie_vecshow(formes(12.0, -7.0), formes(1e300, -1e300))),
        ]
        for nom, contenu, sortie in table:
            with self.subTest(nom):
                lancer(self, contenu, sortie, env=env_virgule(), contexte=nom)


class FormesDeLignes(unittest.TestCase):
    """Files that load: both listings exact, status 0, nothing on stderr."""

    def test_table(self):
        deux = (formes(1.5, -0.25), formes(2.0, 100.0))
        table = [
            ("empty file", b"", ([], [])),
            ("one line", b"1.5;-2\r\n", (formes(1.5), formes(-2.0))),
            ("CR LF", b"1.5;2\r\n-0.25;100\r\n", deux),
            ("CR only", b"1.5;2\r-0.25;100\r", deux),
            ("LF only", b"1.5;2\n-0.25;100\n", deux),
            ("last line without line end", b"1.5;2\r\n-0.25;100", deux),
            ("CR and LF mixed", b"1.5;2\n-0.25;100\r0.1;1e23\r\n",
             (formes(1.5, -0.25, 0.1), formes(2.0, 100.0, 1e23))),
            ("byte 26 inside a line", b"1.5;2\r\n-0.25;100\x1a junk;;\r\nabc\r\n", deux),
            ("byte 26 at the start of a line", b"1.5;2\r\n\x1aabc;1\r\n",
             (formes(1.5), formes(2.0))),
            ("byte 26 first", b"\x1a1.5;2\r\n", ([], [])),
            ("blanks and tabs around the fields", b" 1.5 ;\t-0.25\t\r\n\t 100\t; 2 \r\n",
             (formes(1.5, 100.0), formes(-0.25, 2.0))),
            ("other texts of numbers", b"+1.5;0001.500\r\n.5;5.\r\n1e3;1E+03\r\n-0;0\r\n.;e3\r\n",
             (formes(1.5, 0.5, 1000.0, -0.0, 0.0), formes(1.5, 5.0, 1000.0, 0.0, 0.0))),
            ("infinities and NaN", b"1e400;1e-400\r\nInf;-Inf\r\n+INF;iNf\r\nNan;-NaN\r\n-1e-400;-1e400\r\n",
             (formes(INF, INF, INF, NAN, -0.0), formes(0.0, -INF, INF, NAN, -INF))),
            ("the forms that vecprod writes", b"+Inf;-Inf\r\nNan;0\r\n-0.25;1E-6\r\n1E300;-1E-6\r\n",
             (formes(INF, NAN, -0.25, 1e300), formes(-INF, 0.0, 1e-6, -1e-6))),
            ("field of 255 bytes", b"0" * 250 + b"12345;  " + b"0" * 254 + b"4\t\r\n",
             (formes(12345.0), formes(4.0))),
            ("bytes after a byte 0 ignored", b"1.5\x00abc;2\r\n", (formes(1.5), formes(2.0))),
            ("no separator at all", b"12;1E300\r\n-7;-1E300\r\n", (formes(12.0, -7.0), formes(1e300, -1e300))),
            ("known console forms", b"0.95;2.2250738585072014E-308\r\n"
             b"1.7976931348623157E+308;4.9406564584124654E-324\r\n",
             (formes(0.95, 1.7976931348623157e308), formes(2.2250738585072014e-308, 5e-324))),
        ]
        for nom, contenu, (t1, t2) in table:
            with self.subTest(nom):
                lancer(self, contenu, sortie_vecshow(t1, t2), contexte=nom)

    @seulement_sous("linux", "a Windows path is limited to 260 characters")
    def test_nom_long_non_coupe(self):
        rep, nom = "d" * 200, "f" * 100
        with tempfile.TemporaryDirectory() as d:
            os.mkdir(os.path.join(d, rep))
            with open(os.path.join(d, rep, nom), "wb") as f:
                f.write(b"1.5;2\r\n")
            r = executer(VECSHOW, (rep + "/" + nom).encode() + b"\n", cwd=d)
            controler(self, r, sortie_vecshow(formes(1.5), formes(2.0)))

    def test_ligne_en_attente_consommee_par_l_attente_finale(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "f"), "wb") as f:
                f.write(b"1.5;2\r\n")
            r = executer(VECSHOW, b"f\r\n\r\nencore\r\n", cwd=d)
            controler(self, r, sortie_vecshow(formes(1.5), formes(2.0)))


class ChampsRefuses(unittest.TestCase):
    """A field the parser rejects: stdout is the prompt alone (no title
    line), report line 2 holds the field text as it stands, status 217."""

    def test_table(self):
        table = [
            ("byte-order mark", b"\xef\xbb\xbf1.5;2\r\n", b"\xef\xbb\xbf1.5"),
            ("no semicolon", b"12\r\n", b""),
            ("empty second field", b"12;\r\n", b""),
            ("empty first field", b";12\r\n", b""),
            ("second semicolon", b"1;2;3\r\n", b"2;3"),
            ("trailing empty line", b"1;2\r\n3;4\r\n\r\n", b""),
            ("LF then CR: an empty line", b"1;2\n\r3;4\r\n", b""),
            ("abc first", b"abc;1\r\n", b"abc"),
            ("abc second", b"1;abc\r\n", b"abc"),
            ("bad field on the last line", b"1.5;2\r\n-0.25;100\r\nx;5", b"x"),
            ("blanks kept in the message", b" 1 5 ;2\r\n", b" 1 5 "),
            ("a tab alone", b"\t;2\r\n", b"\t"),
            ("Infinity", b"Infinity;1\r\n", b"Infinity"),
            ("1e", b"1e;1\r\n", b"1e"),
            ("1.5.2", b"1.5.2;1\r\n", b"1.5.2"),
            ("0x10", b"0x10;1\r\n", b"0x10"),
            ("sign alone", b"-;1\r\n", b"-"),
            ("comma file under a point locale", b"1,5;2\r\n", b"1,5"),
            ("grouped thousands", b"1;1,234.5\r\n", b"1,234.5"),
            ("field of 256 bytes", b"0" * 255 + b"1;2\r\n", b"0" * 255 + b"1"),
            ("256 bytes after trimming", b"1;  " + b"0" * 255 + b"1  \r\n", b"  " + b"0" * 255 + b"1  "),
        ]
        for nom, contenu, champ in table:
            with self.subTest(nom):
                lancer(self, contenu, INVITE_ENTREE, invalide(champ), contexte=nom)

    def test_sous_virgule(self):
        table = [
            ("point file under a comma locale", b"1.5;2\r\n", b"1.5"),
            ("thousands with a point", b"1;1.000\r\n", b"1.000"),
            ("second comma", b"1,5,2;1\r\n", b"1,5,2"),
        ]
        for nom, contenu, champ in table:
            with self.subTest(nom):
                lancer(self, contenu, INVITE_ENTREE, invalide(champ), env=env_virgule(),
                       contexte=nom)


class OuvertureRefusee(unittest.TestCase):
    """The file cannot be opened: the prompt alone, then the report."""

    def test_table(self):
        table = [
            ("missing file", None, b"absent", "EInOutError: File not found"),
            ("trailing blank names another file", b"1;2\r\n", b"f ", "EInOutError: File not found"),
            ("missing directory", None, b"absent/f", "EInOutError: Invalid filename"),
            ("a file used as a directory", b"1;2\r\n", b"f/g", "EInOutError: Invalid filename"),
            ("a directory", None, b".", "EInOutError: Access denied"),
            ("a name of 300 characters", None, b"n" * 300, "EInOutError: Invalid filename"),
            ("a byte 0 in the name", b"1;2\r\n", b"f\x00", "EInOutError: Unknown Run-Time error : 123"),
        ]
        for nom, contenu, fichier, ligne2 in table:
            with self.subTest(nom):
                if nom.startswith("trailing blank"):
                    cas_de_plateforme(self, "linux", "Windows drops trailing blanks from a file name")
                lancer(self, contenu, INVITE_ENTREE, ligne2, nom=fichier, contexte=nom)

    def test_sous_repertoire(self):
        with tempfile.TemporaryDirectory() as d:
            os.mkdir(os.path.join(d, "rep"))
            r = executer(VECSHOW, b"rep\n", cwd=d)
            controler(self, r, INVITE_ENTREE, "EInOutError: Access denied")

    @seulement_sous("linux", "an open-file limit (RLIMIT_NOFILE)")
    def test_trop_de_fichiers_ouverts(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "f"), "wb") as f:
                f.write(b"1.5;2\r\n")
            r = executer_sans_descripteur(VECSHOW, b"", INVITE_ENTREE, b"f\n", d)
            lu, erreur, statut = r.sortie, r.erreur, r.statut
            self.assertEqual(lu, INVITE_ENTREE)
            self.assertEqual(verifier_rapport(self, erreur), "EInOutError: Too many open files")
            self.assertEqual(statut, 217)

    def test_sortie_standard_pleine(self):
        with tempfile.TemporaryDirectory() as d, open("/dev/full", "wb") as plein:
            with open(os.path.join(d, "f"), "wb") as f:
                f.write(b"1.5;2\r\n")
            r = executer(VECSHOW, b"f\n", cwd=d, stdout=plein)
        controler(self, r, b"", "EInOutError: Disk Full")


class NomVide(unittest.TestCase):
    """An empty name reads the twin-vector lines from standard input."""

    def test_lignes_apres_le_nom_non_perdues(self):
        # the mended fault: the lines that follow the empty name in the same
        # pipe are read, not lost in the console's buffer
        r = executer(VECSHOW, b"\r\n1;2\r\n3;4\r\n")
        self.assertEqual(r.erreur, b"")
        self.assertEqual(r.statut, 0)
        self.assertEqual(valeurs_listees(self, r.sortie), ([1.0, 3.0], [2.0, 4.0]))

    def test_lignes_exactes(self):
        controler(self, executer(VECSHOW, b"\n1.5;2\n-0.25;100\n"),
                  sortie_vecshow(formes(1.5, -0.25), formes(2.0, 100.0)))

    def test_entree_deja_finie(self):
        controler(self, executer(VECSHOW, b""), sortie_vecshow([], []))

    def test_octet_26_finit_les_lignes(self):
        controler(self, executer(VECSHOW, b"\n1.5;2\r\n\x1a-0.25;100\r\n"),
                  sortie_vecshow(formes(1.5), formes(2.0)))

    def test_champ_refuse(self):
        controler(self, executer(VECSHOW, b"\n1;2\nabc;1\n"), INVITE_ENTREE,
                  invalide(b"abc"))


# --- listings read back -------------------------------------------------------

_FORME = re.compile(rb"[ -]\d\.\d{16}E[+-]\d{3}| {21}Nan| {20}[+-]Inf")


def valeur_forme(test, forme):
    test.assertIsNotNone(_FORME.fullmatch(forme), "bad console form %r" % forme)
    return float(forme.replace(b" ", b""))


def valeurs_listees(test, sortie):
    """Checks the frame of a vecshow stdout and returns both vectors' values."""
    lignes = sortie.split(CRLF)
    test.assertEqual(lignes[-1], b"", "stdout must end with a line end")
    lignes = lignes[:-1]
    test.assertTrue(lignes[0].startswith(INVITE_ENTREE))
    lignes[0] = lignes[0][len(INVITE_ENTREE):]
    vecteurs = []
    pos = 0
    for titre in (b"Tableau 1 :", b"Tableau 2 :"):
        test.assertEqual(lignes[pos:pos + 4], [titre, ETOILES, b"Affichage du tableau", ETOILES])
        pos += 4
        valeurs = []
        while lignes[pos] != ETOILES:
            tete = b"case %d = " % len(valeurs)
            test.assertTrue(lignes[pos].startswith(tete), lignes[pos])
            forme = lignes[pos][len(tete):]
            test.assertEqual(len(forme), 24, lignes[pos])
            valeurs.append(valeur_forme(test, forme))
            pos += 1
        pos += 1
        vecteurs.append(valeurs)
    test.assertEqual(pos, len(lignes), "lines after the second listing")
    return tuple(vecteurs)


# --- round trip ---------------------------------------------------------------

_FORME_GENERALE = re.compile(rb"-?(\d+)(?:\.(\d+))?(?:E(-?\d+))?|\+Inf|-Inf|Nan")


def champ_vers_double(test, champ):
    """Checks the shape of one file field and returns the double it denotes."""
    m = _FORME_GENERALE.fullmatch(champ)
    test.assertIsNotNone(m, "bad file field %r" % champ)
    if champ in (b"+Inf", b"-Inf", b"Nan"):
        return float(champ)
    d = decimal.Decimal(champ.decode())
    if d != 0:
        chiffres = d.as_tuple().digits
        test.assertLessEqual(len(chiffres), 15, champ)
        exposant = d.adjusted()
        if m.group(3) is not None:
            test.assertFalse(-5 <= exposant <= 14, "should be positional: %r" % champ)
            test.assertEqual(len(m.group(1)), 1, champ)
        else:
            test.assertTrue(-5 <= exposant <= 14, "should be scientific: %r" % champ)
        if m.group(2):
            test.assertFalse(m.group(2).endswith(b"0"), "trailing zero: %r" % champ)
    else:
        test.assertEqual(champ, b"0")
    return float(champ)


def texte_saisi(x):
    """Text typed for x: 17 significant digits, the nearest such decimal, so
    that any reader within the last bit gives back x itself."""
    if math.isnan(x):
        return b"nan"
    if math.isinf(x):
        return b"inf" if x > 0 else b"-inf"
    return (b"%.16e" % x)


def double_aleatoire(rng):
    tirage = rng.random()
    signe = rng.choice((1.0, -1.0))
    if tirage < 0.35:  # many decimal magnitudes
        return signe * rng.uniform(1, 10) * 10.0 ** rng.randint(-300, 300)
    if tirage < 0.55:  # any finite bit pattern, subnormals included
        while True:
            x = struct_double(rng.getrandbits(64))
            if math.isfinite(x):
                return x
    if tirage < 0.65:
        return signe * rng.randint(0, 1000)
    if tirage < 0.8:
        return round(rng.uniform(-1e6, 1e6), rng.randint(0, 6))
    if tirage < 0.85:
        return signe * rng.uniform(0, 1) * 2.0 ** -1022  # subnormal
    if tirage < 0.9:
        return signe * 0.0
    return signe * rng.uniform(4, 2.0 ** 64)  # the exact range


def struct_double(bits):
    import struct
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def partenaire(rng, x, borne):
    """A second element whose product with x stays within borne."""
    if x == 0 or not math.isfinite(x):
        m = rng.uniform(1, 10) * 10.0 ** rng.randint(-300, 300)
    else:
        plafond = min(borne / abs(x), 1e300)
        m = plafond * 10.0 ** -rng.uniform(0, 30)
    return rng.choice((1.0, -1.0)) * m


def vecteurs_finis(rng, n):
    """Finite vectors whose mean product lies near 1e15 (exact digit range)
    while the other products, up to 1e12, reach the low bits of the sum."""
    t1, t2 = [1e10], [n * 1e5]
    while len(t1) < n:
        a = double_aleatoire(rng)
        b = partenaire(rng, a, 1e12)
        if rng.random() < 0.5:
            a, b = b, a
        t1.append(a)
        t2.append(b)
    return t1, t2


def vecteurs_speciaux(rng, n):
    """With infinities and NaN, paired so that no product is invalid and
    every infinite product is +Inf: the mean is NaN."""
    t1, t2 = [], []
    while len(t1) < n:
        tirage = rng.random()
        if tirage < 0.05:
            a = rng.choice((INF, -INF))
            b = math.copysign(abs(double_aleatoire(rng)) or 1.0, a)
        elif tirage < 0.1:
            a, b = NAN, double_aleatoire(rng)
        else:
            a = double_aleatoire(rng)
            b = partenaire(rng, a, 1e300)
        if rng.random() < 0.5:
            a, b = b, a
        t1.append(a)
        t2.append(b)
    if not any(math.isnan(v) for v in t1 + t2):
        t1[-1] = NAN
    return t1, t2


def produit_moyen(t1, t2):
    """The same sequential double arithmetic: S = a*b + S, then S / n."""
    s = 0.0
    for a, b in zip(t1, t2):
        s = a * b + s
    return s / len(t1)


class AllerRetour(unittest.TestCase):
    """Random vectors through vecprod to a file, then vecshow on that file."""

    def aller_retour(self, t1, t2, env=None, sep="."):
        n = len(t1)
        entree = (b"%d\n" % n + b"\n".join(texte_saisi(x) for x in t1 + t2)
                  + b"\nv.txt\n")
        with tempfile.TemporaryDirectory() as d:
            r = executer(VECPROD, entree, cwd=d, env=env)
            self.assertEqual(r.erreur, b"")
            self.assertEqual(r.statut, 0)
            # the mean product line, against the same arithmetic in Python
            moyenne = produit_moyen(t1, t2)
            fin = LIBELLE_PRODUIT + forme_console(moyenne) + CRLF + INVITE_SORTIE
            self.assertTrue(r.sortie.endswith(fin), r.sortie[-120:])
            with open(os.path.join(d, "v.txt"), "rb") as f:
                contenu = f.read()
            self.assertTrue(contenu.endswith(CRLF))
            lignes = contenu[:-2].split(CRLF)
            self.assertEqual(len(lignes), n)
            lus = ([], [])
            for i, ligne in enumerate(lignes):
                champs = ligne.split(b";")
                self.assertEqual(len(champs), 2, ligne)
                for j, (champ, x) in enumerate(zip(champs, (t1[i], t2[i]))):
                    if sep != ".":
                        self.assertNotIn(b".", champ)
                        champ = champ.replace(sep.encode(), b".")
                    if dans_plage_exacte(x):
                        self.assertEqual(champ, forme_generale_exacte(x), "line %d" % i)
                    v = champ_vers_double(self, champ)
                    self.assertTrue(proche_15_chiffres(v, x), "line %d: %r for %r" % (i, champ, x))
                    lus[j].append(v)
            r = executer(VECSHOW, b"v.txt\n", cwd=d, env=env)
        self.assertEqual(r.erreur, b"")
        self.assertEqual(r.statut, 0)
        montres = valeurs_listees(self, r.sortie)
        for j in (0, 1):
            self.assertEqual(len(montres[j]), n)
            for i, (m, v) in enumerate(zip(montres[j], lus[j])):
                contexte = "vector %d, case %d: shown %r, file %r" % (j + 1, i, m, v)
                if math.isnan(v) or math.isinf(v) or v == 0:
                    self.assertEqual(forme_console(m), forme_console(v), contexte)
                else:
                    self.assertEqual(math.copysign(1, m), math.copysign(1, v), contexte)
                    self.assertLessEqual(ulp_ecart(m, v), 1, contexte)
        return moyenne

    def test_valeurs_finies(self):
        t1, t2 = vecteurs_finis(random.Random(20250101), 3000)
        moyenne = self.aller_retour(t1, t2)
        self.assertTrue(dans_plage_exacte(moyenne), moyenne)

    def test_valeurs_speciales(self):
        t1, t2 = vecteurs_speciaux(random.Random(777), 2000)
        self.assertTrue(math.isnan(self.aller_retour(t1, t2)))

    def test_valeurs_finies_sous_virgule(self):
        t1, t2 = vecteurs_finis(random.Random(31415), 1500)
        self.aller_retour(t1, t2, env_virgule(), ",")


def proche_15_chiffres(v, x):
    """v within the precision of 15 significant digits of x."""
    if math.isnan(x):
        return math.isnan(v)
    if math.isinf(x) or x == 0:
        return v == x
    return abs(v - x) <= 6e-15 * abs(x)


if __name__ == "__main__":
    unittest.main()
