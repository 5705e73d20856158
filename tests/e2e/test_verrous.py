"""Another program holds the twin-vector file under a lock of one of the kinds
that programs take on Linux: a flock, a record lock of its process (lockf,
fcntl F_SETLK) or of its open file (F_OFD_SETLK), shared or exclusive. Any of
them refuses vecprod's save, an exclusive one vecshow's load: "Access denied"
with status 217, and the file keeps its bytes. A shared one lets vecshow list
the file."""
import os
import subprocess
import sys
import tempfile
import unittest

from commun import (INVITE_ENTREE, VECPROD, VECSHOW, cas_de_plateforme, controler, executer, fichiers,
                    forme_console, lire_jusqua, sortie_vecprod, sortie_vecshow)

# The other program: takes the lock on the whole file, says "pret", and holds
# it until its standard input ends.
TENIR = r"""
import fcntl, os, struct, sys
chemin, genre, mode = sys.argv[1:]
exclusif = mode == "exclusif"
f = open(chemin, "r+b" if exclusif else "rb")
if genre == "flock":
    fcntl.flock(f, fcntl.LOCK_EX if exclusif else fcntl.LOCK_SH)
elif genre == "lockf":
    fcntl.lockf(f, fcntl.LOCK_EX if exclusif else fcntl.LOCK_SH)
else:
    # struct flock: type, whence, start, length (0: the whole file), pid (0)
    verrou = struct.pack("hhqqi", fcntl.F_WRLCK if exclusif else fcntl.F_RDLCK, os.SEEK_SET, 0, 0, 0)
    fcntl.fcntl(f, fcntl.F_OFD_SETLK, verrou)
sys.stdout.write("pret\n")
sys.stdout.flush()
sys.stdin.read()
"""

CONTENU = b"1.5;2\r\n"
ENTREES = {VECPROD: b"2\n1.5\n2\n3\n4\nf\n", VECSHOW: b"f\n"}


class Tenu:
    """The file held by another program for the time of a with block."""

    def __init__(self, chemin, genre, exclusif):
        self.p = subprocess.Popen([sys.executable, "-c", TENIR, chemin, genre,
                                   "exclusif" if exclusif else "partage"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def __enter__(self):
        lire_jusqua(self.p.stdout.fileno(), b"pret\n")
        return self

    def __exit__(self, *exc):
        self.p.stdin.close()
        self.p.stdout.close()
        self.statut = self.p.wait(timeout=30)


class Verrous(unittest.TestCase):

    def test_table(self):
        refus = "EInOutError: Access denied"
        for genre in ("flock", "lockf", "OFD"):
            for exclusif in (False, True):
                for programme in (VECPROD, VECSHOW):
                    nom = "%s, %s; %s" % (genre, "exclusive" if exclusif else "shared",
                                          os.path.basename(programme))
                    with self.subTest(nom):
                        if programme == VECPROD:
                            sortie, ligne2 = sortie_vecprod(2, forme_console(6.25)), refus
                        elif exclusif:
                            sortie, ligne2 = INVITE_ENTREE, refus
                        else:
                            sortie = sortie_vecshow([forme_console(1.5)], [forme_console(2.0)])
                            ligne2 = None
                        if ligne2 is not None:
                            cas_de_plateforme(self, "linux", "advisory locks; Windows keeps others out "
                                              "by sharing modes")
                        with tempfile.TemporaryDirectory() as d:
                            chemin = os.path.join(d, "f")
                            with open(chemin, "wb") as f:
                                f.write(CONTENU)
                            with Tenu(chemin, genre, exclusif) as t:
                                r = executer(programme, ENTREES[programme], cwd=d)
                            self.assertEqual(t.statut, 0, "the holder ended badly")
                            controler(self, r, sortie, ligne2, nom)
                            self.assertEqual(fichiers(d), {"f": CONTENU}, nom)


if __name__ == "__main__":
    unittest.main()
