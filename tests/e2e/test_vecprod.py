"""vecprod run end to end through pipes: dialogue bytes, saved file, failures."""
import os
import subprocess
import tempfile
import unittest

from commun import (executer_sans_descripteur, CRLF, INVITE_N, INVITE_SORTIE, VECPROD, controler,
                    env_base, env_virgule, executer, fichiers, forme_console,
                    invites, lire_jusqua, ligne_produit, sortie_vecprod,
                    verifier_rapport)
from commun import cas_de_plateforme, seulement_sous

NAN = float("nan")
INF = float("inf")

# The sample run: 2 elements, 1.5 and 2, then 3 and 4, mean product 6.25.
SORTIE_EXEMPLE = sortie_vecprod(2, forme_console(6.25))
FICHIER_EXEMPLE = b"1.5;3\r\n2;4\r\n"

INVALID_INPUT = "EInOutError: Invalid input"
INVALID_OP = "EInvalidOp: Invalid floating point operation"
OVERFLOW = "EOverflow: Floating point overflow"
RANGE = "ERangeError: Range check error"


class Cas:
    """One run: stdin, expected stdout, report line 2 (None: success) and
    the files of the working directory afterwards."""

    def __init__(self, nom, entree, sortie, ligne2=None, apres=None,
                 avant=None, dossiers=()):
        self.nom = nom
        self.entree = entree
        self.sortie = sortie
        self.ligne2 = ligne2
        self.apres = apres if apres is not None else {}
        self.avant = avant or {}
        self.dossiers = dossiers


def lancer(test, cas, env=None):
    with tempfile.TemporaryDirectory() as d:
        for nom in cas.dossiers:
            os.mkdir(os.path.join(d, nom))
        for nom, contenu in cas.avant.items():
            with open(os.path.join(d, nom), "wb") as f:
                f.write(contenu)
        r = executer(VECPROD, cas.entree, cwd=d, env=env)
        controler(test, r, cas.sortie, cas.ligne2, cas.nom)
        test.assertEqual(fichiers(d), cas.apres, "files after " + cas.nom)


def saisie(n, t1, t2, nom=b"f"):
    """stdin for a run of n elements typed one per line, then the name."""
    lignes = [str(n).encode()] + [str(v).encode() for v in t1 + t2] + [nom]
    return b"\n".join(lignes) + b"\n"


def sortie_echec_produit(n):
    """stdout of a run that fails in the mean product: all prompts, no result."""
    return INVITE_N + invites(n) * 2


class Dialogue(unittest.TestCase):
    """Runs that end normally: exact stdout, file bytes, nothing on stderr."""

    def test_exemple_et_ses_variantes_de_saisie(self):
        ex = {"f": FICHIER_EXEMPLE}
        table = [
            Cas("sample, LF", b"2\n1.5\n2\n3\n4\nf\n", SORTIE_EXEMPLE, apres=ex),
            Cas("sample, CR LF", b"2\r\n1.5\r\n2\r\n3\r\n4\r\nf\r\n",
                SORTIE_EXEMPLE, apres=ex),
            Cas("sample, CR only", b"2\r1.5\r2\r3\r4\rf\r", SORTIE_EXEMPLE, apres=ex),
            Cas("empty and blank lines before the tokens",
                b"\n\r\n \t\n2\n\n\r\n1.5\n\t\n2\n3\n\n4\nf\n", SORTIE_EXEMPLE, apres=ex),
            Cas("every value on the count line: the rest is dropped",
                b"2 1.5 2 3 4\n1.5\n2\n3\n4\nf\n", SORTIE_EXEMPLE, apres=ex),
            Cas("second number on an element line dropped",
                b"2\n1.5 2.5\n2 9\n3\t7\n4 x\nf\n", SORTIE_EXEMPLE, apres=ex),
            Cas("other texts of the same numbers",
                b"+2\n+1.5\n2.\n3e0\n.4e1\nf\n", SORTIE_EXEMPLE, apres=ex),
            Cas("input ends right after the name", b"2\n1.5\n2\n3\n4\nf",
                SORTIE_EXEMPLE, apres=ex),
            Cas("more lines after the name", b"2\n1.5\n2\n3\n4\nf\n\nreste\n",
                SORTIE_EXEMPLE, apres=ex),
            Cas("an existing file is replaced", b"2\n1.5\n2\n3\n4\nf\n",
                SORTIE_EXEMPLE, avant={"f": b"x" * 1000}, apres=ex),
            Cas("empty name: the lines go to stdout, no file",
                b"2\n1.5\n2\n3\n4\n\n", SORTIE_EXEMPLE + FICHIER_EXEMPLE, apres={}),
            Cas("empty name at the end of input", b"2\n1.5\n2\n3\n4\n",
                SORTIE_EXEMPLE + FICHIER_EXEMPLE, apres={}),
            Cas("blanks around the name are kept", b"2\n1.5\n2\n3\n4\n  f \t\n",
                SORTIE_EXEMPLE, apres={"  f \t": FICHIER_EXEMPLE}),
        ]
        for cas in table:
            with self.subTest(cas.nom):
                if cas.nom.startswith("blanks around"):
                    cas_de_plateforme(self, "linux", "Windows drops trailing blanks from a file name "
                                      "and refuses a tab in it")
                lancer(self, cas)

    def test_formes_du_compte(self):
        # 2 times 3, n times over, divided by n: always 6
        for texte, n in [(b"$A", 10), (b"0xA", 10), (b"%1010", 10), (b"x0a", 10),
                         (b"&12", 10), (b"007", 7), (b"+3", 3), (b"$a", 10)]:
            with self.subTest(texte):
                cas = Cas(texte.decode(), texte + b"\n" + b"2\n" * n + b"3\n" * n + b"f\n",
                          sortie_vecprod(n, forme_console(6.0)),
                          apres={"f": b"2;3\r\n" * n})
                lancer(self, cas)

    def test_compte_suivi_d_autres_nombres(self):
        # 3 7 8: N is 3, the 7 and 8 are dropped; (1*4 + 2*5 + 3*6) / 3
        cas = Cas("3 7 8", b"3 7 8\n1\n2\n3\n4\n5\n6\nf\n",
                  sortie_vecprod(3, forme_console(32 / 3)),
                  apres={"f": b"1;4\r\n2;5\r\n3;6\r\n"})
        lancer(self, cas)

    def test_valeurs_particulieres(self):
        un = lambda t1, t2, forme, ligne: Cas(
            "%s * %s" % (t1, t2), saisie(1, [t1], [t2]),
            sortie_vecprod(1, forme), apres={"f": ligne})
        table = [
            un("nan", "1", forme_console(NAN), b"Nan;1\r\n"),
            un("NaN", "-1", forme_console(NAN), b"Nan;-1\r\n"),
            un("inf", "2", forme_console(INF), b"+Inf;2\r\n"),
            un("INF", "-2", forme_console(-INF), b"+Inf;-2\r\n"),
            un("-inf", "2", forme_console(-INF), b"-Inf;2\r\n"),
            un("-Inf", "-2", forme_console(INF), b"-Inf;-2\r\n"),
            un("-0", "1", forme_console(0.0), b"0;1\r\n"),
            un("1", "-0", forme_console(0.0), b"1;0\r\n"),
            un("1e400", "1", forme_console(INF), b"+Inf;1\r\n"),
            un("1e-400", "5", forme_console(0.0), b"0;5\r\n"),
            un("-1e-400", "5", forme_console(0.0), b"0;5\r\n"),
            un("1e+", "8", forme_console(8.0), b"1;8\r\n"),
            un("2.5e-", "4", forme_console(10.0), b"2.5;4\r\n"),
            un("1" + "0" * 254, "0", forme_console(0.0), b"1E254;0\r\n"),
        ]
        for cas in table:
            with self.subTest(cas.nom):
                lancer(self, cas)
        # the line for a NaN result is 41 characters
        self.assertEqual(len(ligne_produit(forme_console(NAN))), 41 + 2)

    @seulement_sous("linux", "a Windows path is limited to 260 characters")
    def test_nom_long_non_coupe(self):
        # 301 characters in all, each component within the platform's limit:
        # the whole name is used, not its first 255 characters
        rep, nom = "d" * 200, "f" * 100
        with tempfile.TemporaryDirectory() as d:
            os.mkdir(os.path.join(d, rep))
            r = executer(VECPROD, saisie(2, [1.5, 2], [3, 4], (rep + "/" + nom).encode()),
                         cwd=d)
            controler(self, r, SORTIE_EXEMPLE)
            self.assertEqual(os.listdir(os.path.join(d, rep)), [nom])
            self.assertEqual(fichiers(os.path.join(d, rep)), {nom: FICHIER_EXEMPLE})

    def test_chemin_absolu(self):
        with tempfile.TemporaryDirectory() as d, tempfile.TemporaryDirectory() as ailleurs:
            cible = os.path.join(ailleurs, "sortie.txt")
            r = executer(VECPROD, saisie(2, [1.5, 2], [3, 4], cible.encode()), cwd=d)
            controler(self, r, SORTIE_EXEMPLE)
            self.assertEqual(fichiers(ailleurs), {"sortie.txt": FICHIER_EXEMPLE})
            self.assertEqual(fichiers(d), {})

    def test_mise_en_page_du_fichier(self):
        # values with known file texts (typed as decimal texts); the second
        # vector is 1E-6 with the sign of the first so that no product faults
        valeurs = [
            ("0", "0"), ("-0", "0"), ("1", "1"), ("-2.5", "-2.5"), ("0.1", "0.1"),
            ("0.30000000000000004", "0.3"), ("0.3333333333333333", "0.333333333333333"),
            ("0.6666666666666666", "0.666666666666667"), ("123.456", "123.456"),
            ("0.00001", "0.00001"), ("0.000015", "0.000015"), ("0.000001", "1E-6"),
            ("1.234e-7", "1.234E-7"), ("1.23456789012345e-5", "0.0000123456789012345"),
            ("123456789012345", "123456789012345"), ("999999999999999", "999999999999999"),
            ("99999.99999999999", "100000"), ("999999999999999.5", "1E15"),
            ("1e15", "1E15"), ("1234567890123456", "1.23456789012346E15"),
            ("1000000000000005", "1.00000000000001E15"), ("1.5e20", "1.5E20"),
            ("-1e100", "-1E100"), ("686513.1309716875", "686513.130971688"),
            ("1.7976931348623157e308", "1.79769313486232E308"),
            ("2.2250738585072014e-308", "2.2250738585072E-308"),
            ("4.9406564584124654e-324", "4.94065645841247E-324"),
            ("inf", "+Inf"), ("-inf", "-Inf"), ("nan", "Nan"),
        ]
        t1 = [v for v, _ in valeurs]
        t2 = ["-0.000001" if v.startswith("-") else "0.000001" for v in t1]
        n = len(t1)
        for env, sep in [(None, "."), (env_virgule(), ",")]:
            with self.subTest(separateur=sep):
                lignes = b"".join(
                    (texte.replace(".", sep) + ";" + ("-1E-6" if v.startswith("-") else "1E-6")
                     ).encode() + CRLF for v, texte in valeurs)
                cas = Cas("file forms", saisie(n, t1, t2), sortie_vecprod(n, forme_console(NAN)),
                          apres={"f": lignes})
                lancer(self, cas, env)


class VirguleRegionale(unittest.TestCase):
    """A decimal-comma locale changes the file, never the console."""

    def test_exemple_sous_virgule(self):
        lancer(self, Cas("sample", b"2\n1.5\n2\n3\n4\nf\n", SORTIE_EXEMPLE,
                         apres={"f": b"1,5;3\r\n2;4\r\n"}), env_virgule())

    def test_virgule_tapee_refusee(self):
        lancer(self, Cas("1,5 typed", b"1\n1,5\n2\nf\n", INVITE_N + invites(1),
                         INVALID_INPUT), env_virgule())

    @seulement_sous("linux", "the C library's choice of locale (LC_ALL, LC_NUMERIC, LANG)")
    def test_choix_du_reglage_par_l_environnement(self):
        # the locale is resolved as the C library resolves an empty name:
        # LC_ALL, then LC_NUMERIC, then LANG; one that cannot be loaded
        # gives the defaults
        virgule = env_virgule()
        sans = {k: v for k, v in virgule.items() if k != "LC_ALL"}
        table = [
            ("LANG", dict(sans, LANG="de_DE.UTF-8"), b"1,5;3\r\n2;4\r\n"),
            ("LC_NUMERIC", dict(sans, LC_NUMERIC="de_DE.UTF-8"), b"1,5;3\r\n2;4\r\n"),
            ("LC_ALL over LC_NUMERIC", dict(sans, LC_ALL="C", LC_NUMERIC="de_DE.UTF-8"),
             FICHIER_EXEMPLE),
            ("LC_NUMERIC over LANG", dict(sans, LANG="de_DE.UTF-8", LC_NUMERIC="C"),
             FICHIER_EXEMPLE),
            ("unknown locale", dict(sans, LC_ALL="xx_YY.UTF-8"), FICHIER_EXEMPLE),
        ]
        for nom, env, contenu in table:
            with self.subTest(nom):
                lancer(self, Cas(nom, b"2\n1.5\n2\n3\n4\nf\n", SORTIE_EXEMPLE,
                                 apres={"f": contenu}), env)

    def test_sortie_console_avec_point(self):
        lancer(self, Cas("result", saisie(1, ["-2.5"], ["0.1"]),
                         sortie_vecprod(1, forme_console(-0.25)),
                         apres={"f": b"-2,5;0,1\r\n"}), env_virgule())


class Echecs(unittest.TestCase):
    """Each failure: stdout up to the failing step, report line 2, status 217,
    no file unless it had been created."""

    def test_table_des_echecs(self):
        apres_n = INVITE_N
        table = [
            Cas("count 0", b"0\n", apres_n, INVALID_OP),
            Cas("input ends at the count prompt", b"", apres_n, INVALID_OP),
            Cas("blank lines then end at the count prompt", b"\n\n \t\r\n", apres_n, INVALID_OP),
            Cas("byte 26 at the count prompt", b"\x1a2\n", apres_n, INVALID_OP),
            Cas("count -1", b"-1\n1\n1\nf\n", apres_n, RANGE),
            Cas("count -2147483648", b"-2147483648\n", apres_n, RANGE),
            Cas("count $FFFFFFFFFFFFFFFF", b"$FFFFFFFFFFFFFFFF\n", apres_n, RANGE),
            Cas("count abc", b"abc\n", apres_n, INVALID_INPUT),
            Cas("count 2.5", b"2.5\n", apres_n, INVALID_INPUT),
            Cas("count 1e3", b"1e3\n", apres_n, INVALID_INPUT),
            Cas("count 12abc", b"12abc\n", apres_n, INVALID_INPUT),
            Cas("count sign alone", b"- 5\n", apres_n, INVALID_INPUT),
            Cas("count 0x alone", b"0x\n", apres_n, INVALID_INPUT),
            Cas("count 2^63", b"9223372036854775808\n", apres_n, INVALID_INPUT),
            Cas("element 1,5", b"1\n1,5\n2\nf\n", apres_n + invites(1), INVALID_INPUT),
            Cas("element abc", b"1\nabc\n", apres_n + invites(1), INVALID_INPUT),
            Cas("element 1e", b"1\n1e\n", apres_n + invites(1), INVALID_INPUT),
            Cas("element Infinity", b"1\nInfinity\n", apres_n + invites(1), INVALID_INPUT),
            Cas("element 1.5.2", b"1\n1.5.2\n", apres_n + invites(1), INVALID_INPUT),
            Cas("element $10", b"1\n$10\n", apres_n + invites(1), INVALID_INPUT),
            Cas("input ends at a case prompt", b"2\n1.5\n",
                apres_n + invites(2), INVALID_INPUT),
            Cas("input ends at a case prompt of the second vector", b"2\n1.5\n2\n3\n",
                apres_n + invites(2) + invites(2), INVALID_INPUT),
            Cas("byte 26 at a case prompt", b"1\n\x1a", apres_n + invites(1), INVALID_INPUT),
            Cas("blank line then byte 26 at a case prompt", b"1\n\n\x1a",
                apres_n + invites(1), INVALID_INPUT),
            Cas("byte 26 ends the count line", b"2\x1a1.5\n2\n",
                apres_n + invites(1), INVALID_INPUT),
            Cas("1e200 * 1e200", saisie(1, ["1e200"], ["1e200"]),
                sortie_echec_produit(1), OVERFLOW),
            Cas("running sum overflows", saisie(2, ["1e300", "1e300"], ["1e8", "1e8"]),
                sortie_echec_produit(2), OVERFLOW),
            Cas("inf * 0", saisie(1, ["inf"], ["0"]), sortie_echec_produit(1), INVALID_OP),
            Cas("0 * -inf", saisie(1, ["0"], ["-inf"]), sortie_echec_produit(1), INVALID_OP),
            Cas("inf + -inf", saisie(2, ["inf", "-inf"], ["1", "1"]),
                sortie_echec_produit(2), INVALID_OP),
            Cas("nan does not hide inf * 0", saisie(2, ["nan", "inf"], ["1", "0"]),
                sortie_echec_produit(2), INVALID_OP),
        ]
        for cas in table:
            with self.subTest(cas.nom):
                lancer(self, cas)

    def test_creation_refusee(self):
        ex = b"2\n1.5\n2\n3\n4\n"
        table = [
            Cas("directory missing", ex + b"absent/f\n", SORTIE_EXEMPLE,
                "EInOutError: Invalid filename"),
            Cas("a file used as a directory", ex + b"g/f\n", SORTIE_EXEMPLE,
                "EInOutError: Invalid filename", avant={"g": b"x"}, apres={"g": b"x"}),
            Cas("name of a directory", ex + b"rep\n", SORTIE_EXEMPLE,
                "EInOutError: Access denied", dossiers=["rep"]),
            Cas("name of a directory with a slash", ex + b"rep/\n", SORTIE_EXEMPLE,
                "EInOutError: Access denied", dossiers=["rep"]),
            Cas("current directory", ex + b".\n", SORTIE_EXEMPLE,
                "EInOutError: Access denied"),
            Cas("a byte 0 in the name", ex + b"a\x00b\n", SORTIE_EXEMPLE,
                "EInOutError: Unknown Run-Time error : 123"),
            Cas("a name of 300 characters", ex + b"n" * 300 + b"\n", SORTIE_EXEMPLE,
                "EInOutError: Invalid filename"),
            Cas("/dev/full: the buffer fails at the close", ex + b"/dev/full\n",
                SORTIE_EXEMPLE, "EInOutError: Disk Full"),
        ]
        for cas in table:
            with self.subTest(cas.nom):
                lancer(self, cas)

    @seulement_sous("linux", "an open-file limit (RLIMIT_NOFILE)")
    def test_trop_de_fichiers_ouverts(self):
        with tempfile.TemporaryDirectory() as d:
            r = executer_sans_descripteur(VECPROD, b"2\n1.5\n2\n3\n4\n", INVITE_SORTIE, b"f\n", d)
            lu, erreur, statut = r.sortie, r.erreur, r.statut
            self.assertEqual(lu, SORTIE_EXEMPLE)
            self.assertEqual(verifier_rapport(self, erreur), "EInOutError: Too many open files")
            self.assertEqual(statut, 217)
            self.assertEqual(fichiers(d), {})

    def test_sortie_standard_pleine(self):
        with open("/dev/full", "wb") as plein:
            r = executer(VECPROD, b"2\n1.5\n2\n3\n4\nf\n", stdout=plein)
        controler(self, r, b"", "EInOutError: Disk Full")

    def test_lecteur_de_la_sortie_parti(self):
        lecture, ecriture = os.pipe()
        os.close(lecture)
        try:
            r = executer(VECPROD, b"2\n1.5\n2\n3\n4\nf\n", stdout=ecriture)
        finally:
            os.close(ecriture)
        controler(self, r, b"", "EInOutError: Disk Full")

    @seulement_sous("linux", "a closed descriptor 0")
    def test_entree_standard_fermee(self):
        r = executer(VECPROD, stdin=subprocess.DEVNULL, preexec_fn=lambda: os.close(0))
        controler(self, r, INVITE_N, "EInOutError: Invalid file handle")

    def test_entree_standard_illisible(self):
        # a descriptor open for writing only: the read is refused (bad handle)
        with tempfile.TemporaryDirectory() as d:
            fd = os.open(os.path.join(d, "x"), os.O_WRONLY | os.O_CREAT)
            try:
                r = executer(VECPROD, stdin=fd)
            finally:
                os.close(fd)
        controler(self, r, INVITE_N, "EInOutError: Invalid file handle")

    @seulement_sous("linux", "a directory as standard input")
    def test_entree_standard_repertoire(self):
        with tempfile.TemporaryDirectory() as d:
            fd = os.open(d, os.O_RDONLY)
            try:
                r = executer(VECPROD, stdin=fd)
            finally:
                os.close(fd)
        controler(self, r, INVITE_N, "EInOutError: Access denied")


class DefautsCorriges(unittest.TestCase):
    """The faults of the original program that this one mends."""

    def test_1_compte_hors_32_bits_refuse(self):
        # no wrapping: 4294967298 must not become 2, nor 4294967296 become 0
        for texte in [b"4294967298", b"2147483648", b"-2147483649", b"$FFFFFFFF",
                      b"4294967296", b"-4294967295", b"9223372036854775807"]:
            with self.subTest(texte):
                lancer(self, Cas(texte.decode(), texte + b"\n1\n2\n3\n4\nf\n",
                                 INVITE_N, RANGE))

    def test_1_compte_hexadecimal_dans_la_plage(self):
        lancer(self, Cas("$2", b"$00000002\n1.5\n2\n3\n4\nf\n", SORTIE_EXEMPLE,
                         apres={"f": FICHIER_EXEMPLE}))

    def test_2_division_par_le_compte(self):
        # Counts up to 2^24 divide the same either way; a run above that takes
        # about a minute of prompts, too long for this suite. This checks the
        # division itself: 16 / 3, in the exact range of the digits.
        lancer(self, Cas("4,4,4 . 1,1,2", saisie(3, [4, 4, 4], [1, 1, 2]),
                         sortie_vecprod(3, forme_console(16 / 3)),
                         apres={"f": b"4;1\r\n4;1\r\n4;2\r\n"}))

    def test_3_depassement_apres_sous_normal(self):
        lancer(self, Cas("1e-310,1e200 . 1,1e200", saisie(2, ["1e-310", "1e200"], ["1", "1e200"]),
                         sortie_echec_produit(2), OVERFLOW))

    def test_3_invalide_apres_depassement_masque(self):
        # an underflowing product first, then inf * 0: still an invalid operation
        lancer(self, Cas("1e-200*1e-200 then inf*0",
                         saisie(2, ["1e-200", "inf"], ["1e-200", "0"]),
                         sortie_echec_produit(2), INVALID_OP))

    def test_4_jeton_trop_long_refuse(self):
        for longueur in (256, 300):
            with self.subTest(longueur=longueur):
                lancer(self, Cas("1 and %d zeros" % (longueur - 1),
                                 b"1\n1" + b"0" * (longueur - 1) + b"\n1\nf\n",
                                 INVITE_N + invites(1), INVALID_INPUT))
        # a 300-byte count is refused too, and does not size anything
        lancer(self, Cas("count of 300 zeros then 2", b"0" * 299 + b"2\n1\n1\nf\n",
                         INVITE_N, INVALID_INPUT))

    def test_4_jeton_de_255_admis(self):
        lancer(self, Cas("1 and 254 zeros", b"1\n1" + b"0" * 254 + b"\n0\nf\n",
                         sortie_vecprod(1, forme_console(0.0)), apres={"f": b"1E254;0\r\n"}))

    def test_5_nom_trop_long_non_coupe(self):
        # a 300-character component: refused, and no file under its first 255
        lancer(self, Cas("300 chars", b"2\n1.5\n2\n3\n4\n" + b"n" * 300 + b"\n",
                         SORTIE_EXEMPLE, "EInOutError: Invalid filename"))

    def test_6_fin_apres_lignes_vides_a_une_case(self):
        table = [
            Cas("blank lines then end, first vector", b"2\n1.5\n\n\n",
                INVITE_N + invites(2), INVALID_INPUT),
            Cas("one blank line then end, last element", b"2\n1.5\n2\n3\n\n",
                INVITE_N + invites(2) * 2, INVALID_INPUT),
            Cas("blanks without line end, then end", b"1\n5\n  \t",
                INVITE_N + invites(1) * 2, INVALID_INPUT),
        ]
        for cas in table:
            with self.subTest(cas.nom):
                lancer(self, cas)


if __name__ == "__main__":
    unittest.main()
