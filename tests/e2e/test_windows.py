"""Cases that only the Windows build can show: the sharing modes that keep
another program out of a file, and the names that Windows refuses."""
import os
import subprocess
import tempfile
import unittest

from commun import (INVITE_ENTREE, LANCEUR, SUFFIXE, VECPROD, VECSHOW, controler, env_base, executer,
                    fichiers, forme_console, lire_jusqua, seulement_sous, sortie_vecprod, sortie_vecshow)

SORTIE_EXEMPLE = sortie_vecprod(2, forme_console(6.25))
EXEMPLE = b"2\n1.5\n2\n3\n4\n"


class Tenu:
    """The helper program holding a file (lecture: read, no sharing;
    ecriture: write, others may read) for the time of a with block."""

    def __init__(self, chemin, mode):
        aide = os.path.join(os.environ["VEC_BIN"], "tenir_fichier" + SUFFIXE)
        # in the programs' own locale: Wine would otherwise rewrite the regional
        # settings that the program under test reads
        self.p = subprocess.Popen(LANCEUR + [aide, chemin, mode], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, env=env_base())

    def __enter__(self):
        lire_jusqua(self.p.stdout.fileno(), b"pret\r\n")
        return self

    def __exit__(self, *exc):
        self.p.stdin.close()
        self.p.stdout.close()
        self.p.wait(timeout=30)


@seulement_sous("windows", "sharing modes of open files")
class Partage(unittest.TestCase):

    def test_vecprod_fichier_tenu_sans_partage_d_ecriture(self):
        # the sharing violation (32) is "Access denied"; the file is unchanged
        for mode in ("lecture", "ecriture"):
            with self.subTest(mode), tempfile.TemporaryDirectory() as d:
                chemin = os.path.join(d, "f")
                with open(chemin, "wb") as f:
                    f.write(b"ancien contenu\r\n")
                with Tenu(chemin, mode):
                    r = executer(VECPROD, EXEMPLE + b"f\n", cwd=d)
                controler(self, r, SORTIE_EXEMPLE, "EInOutError: Access denied")
                self.assertEqual(fichiers(d), {"f": b"ancien contenu\r\n"})

    def test_vecshow_fichier_tenu_par_un_ecrivain(self):
        with tempfile.TemporaryDirectory() as d:
            chemin = os.path.join(d, "f")
            with open(chemin, "wb") as f:
                f.write(b"1.5;2\r\n")
            with Tenu(chemin, "ecriture"):
                r = executer(VECSHOW, b"f\n", cwd=d)
            controler(self, r, INVITE_ENTREE, "EInOutError: Access denied")


@seulement_sous("windows", "characters that Windows refuses in a file name")
class NomsRefuses(unittest.TestCase):

    def test_point_d_interrogation(self):
        for programme, entree, sortie in ((VECPROD, EXEMPLE + b"a?b\n", SORTIE_EXEMPLE),
                                          (VECSHOW, b"a?b\n", INVITE_ENTREE)):
            with self.subTest(os.path.basename(programme)), tempfile.TemporaryDirectory() as d:
                r = executer(programme, entree, cwd=d)
                controler(self, r, sortie, "EInOutError: Unknown Run-Time error : 123")
                self.assertEqual(fichiers(d), {})


@seulement_sous("windows", "the blanks and dots that Windows drops from a name's end, and its "
                "limit on one part of a name")
class NomsQueLeSystemeChangerait(unittest.TestCase):
    """A name whose last part ends with a blank or a dot would name the file
    without them, and a part longer than 255 characters is answered "not
    found" by Wine: both are "Invalid filename" before anything is made or
    read, and the other file keeps its data."""

    NOMS = [b"keep.txt ", b"keep.txt.", b"keep.txt..", b"keep.txt. .", b"sub\\keep.txt.",
            b"sub/../keep.txt "]

    def test_aucun_programme_ne_touche_l_autre_fichier(self):
        for nom in self.NOMS:
            for programme, entree, sortie in ((VECPROD, EXEMPLE + nom + b"\n\n", SORTIE_EXEMPLE),
                                              (VECSHOW, nom + b"\n\n", INVITE_ENTREE)):
                with self.subTest(nom, programme=os.path.basename(programme)), \
                        tempfile.TemporaryDirectory() as d:
                    os.mkdir(os.path.join(d, "sub"))
                    for chemin in ("keep.txt", os.path.join("sub", "keep.txt")):
                        with open(os.path.join(d, chemin), "wb") as f:
                            f.write(b"7;8\r\n")
                    r = executer(programme, entree, cwd=d)
                    controler(self, r, sortie, "EInOutError: Invalid filename")
                    self.assertEqual(fichiers(d), {"keep.txt": b"7;8\r\n"})
                    self.assertEqual(fichiers(os.path.join(d, "sub")), {"keep.txt": b"7;8\r\n"})

    def test_part_de_256_a_260_octets(self):
        for longueur in (256, 258, 260):
            nom = b"n" * longueur
            for programme, entree, sortie in ((VECPROD, EXEMPLE + nom + b"\n\n", SORTIE_EXEMPLE),
                                              (VECSHOW, nom + b"\n\n", INVITE_ENTREE)):
                with self.subTest(longueur=longueur, programme=os.path.basename(programme)), \
                        tempfile.TemporaryDirectory() as d:
                    r = executer(programme, entree, cwd=d)
                    controler(self, r, sortie, "EInOutError: Invalid filename")
                    self.assertEqual(fichiers(d), {})



@seulement_sous("windows", "the names that Windows gives its devices")
class NomsDePeripheriques(unittest.TestCase):
    """A last part that names one of the system's devices, with or without an
    extension, in any case and with blanks before the dot, opened the device:
    a save ended with status 0 and no file, a load waited on a port. It is
    "Invalid filename" before anything is made or read; a directory of such a
    name holds files as any other."""

    NOMS = [b"aux.txt", b"NUL.txt", b"com1.dat", b"Con", b"prn .txt", b"lpt9", b"sub\\Aux.log",
            b"sub/nul.tar.gz", b"conout$"]

    def test_aucun_programme_n_ouvre_un_peripherique(self):
        for nom in self.NOMS:
            for programme, entree, sortie in ((VECPROD, EXEMPLE + nom + b"\n\n", SORTIE_EXEMPLE),
                                              (VECSHOW, nom + b"\n\n", INVITE_ENTREE)):
                with self.subTest(nom, programme=os.path.basename(programme)), \
                        tempfile.TemporaryDirectory() as d:
                    os.mkdir(os.path.join(d, "sub"))
                    r = executer(programme, entree, cwd=d)
                    controler(self, r, sortie, "EInOutError: Invalid filename")
                    self.assertEqual(fichiers(d), {})
                    self.assertEqual(fichiers(os.path.join(d, "sub")), {})

    def test_repertoire_de_ce_nom(self):
        # only the last part opens a device: aux/keep.txt is a file like any other
        with tempfile.TemporaryDirectory() as d:
            os.mkdir(os.path.join(d, "aux"))
            r = executer(VECPROD, b"2\n1.5\n2\n4\n8\naux\\keep.txt\n\n", cwd=d)
            controler(self, r, sortie_vecprod(2, forme_console((1.5 * 4 + 2 * 8) / 2)))
            self.assertEqual(fichiers(os.path.join(d, "aux")), {"keep.txt": b"1.5;4\r\n2;8\r\n"})
            r = executer(VECSHOW, b"aux/keep.txt\n\n", cwd=d)
            controler(self, r, sortie_vecshow([forme_console(1.5), forme_console(2.0)],
                                              [forme_console(4.0), forme_console(8.0)]))


@seulement_sous("windows", "the length of a name that Windows' calls take")
class NomsTropLongs(unittest.TestCase):
    """A name of short parts too long for the system is "Invalid filename" at
    every length. Wine answered "invalid parameter" (087) from 32767
    characters on, and from 65536 on took the length modulo 65536: the name
    below named keep.txt, which the save replaced and the load read."""

    @staticmethod
    def nom(longueur):
        nom = b"keep.txt"
        while len(nom) < longueur:
            nom += b"\\" + b"d" * 100
        return nom[:longueur - 1] + b"d"

    def test_chaque_longueur(self):
        for longueur in (300, 1000, 40000, 65536 + 8):
            nom = self.nom(longueur)
            for programme, entree, sortie in ((VECPROD, EXEMPLE + nom + b"\n\n", SORTIE_EXEMPLE),
                                              (VECSHOW, nom + b"\n\n", INVITE_ENTREE)):
                with self.subTest(longueur=longueur, programme=os.path.basename(programme)), \
                        tempfile.TemporaryDirectory() as d:
                    with open(os.path.join(d, "keep.txt"), "wb") as f:
                        f.write(b"7;8\r\n")
                    r = executer(programme, entree, cwd=d)
                    controler(self, r, sortie, "EInOutError: Invalid filename")
                    self.assertEqual(fichiers(d), {"keep.txt": b"7;8\r\n"})


if __name__ == "__main__":
    unittest.main()
