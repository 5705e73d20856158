"""Memory refused at every point of a run: a preloaded allocator refuses the
Nth request and every one after it, for every N up to the number of requests
the run makes. Whatever the point, the run ends with status 0, or with a
well-formed report and status 217 whose second line is the run's own failure
or "EOutOfMemory: Out of memory": never an abort, a signal or a report of
some other failure. A run that ends with 0 is the run without refusal: the
same standard output and the same files, byte for byte; one that ends with
the report wrote a beginning of that standard output.
"""
import os
import tempfile
import unittest

from commun import (CODE_ECHEC, PLATEFORME, VECPROD, VECSHOW, env_base, executer,
                    seulement_sous, verifier_rapport)

OUT_OF_MEMORY = "EOutOfMemory: Out of memory"
BUILD = os.environ.get("VEC_BUILD", "")
BIBLIOTHEQUE = os.path.join(BUILD, "bin", "libmalloc_refuse.so")


def sous_sanitizers():
    if PLATEFORME != "linux":
        return False
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
        return any(l.strip() in ("VEC_SANITIZE:BOOL=ON", "VEC_SANITIZE:BOOL=TRUE") for l in f)


# (name, program, stdin, files made first, the run's own report line or None)
SCENARIOS = [
    ("vecprod saves", VECPROD, b"2\n1.5\n2\n3\n4\nf.txt\n\n", {}, None),
    ("vecprod, a missing directory", VECPROD, b"2\n1.5\n2\n3\n4\nnodir\\f.txt\n\n", {},
     "EInOutError: Invalid filename"),
    ("vecprod, a name with a byte 0", VECPROD, b"1\n1\n1\na\x00b\n\n", {},
     "EInOutError: Unknown Run-Time error : 123"),
    ("vecshow lists", VECSHOW, b"v.txt\n\n", {"v.txt": b"1.5;3\r\n2;4\r\n"}, None),
    ("vecshow, a field refused", VECSHOW, b"v.txt\n\n", {"v.txt": b"1;2\r\n" + b"x" * 40 + b";1\r\n"},
     "EConvertError: \"" + "x" * 40 + "\" is an invalid float"),
]


@seulement_sous("linux", "an allocator preloaded into the programs (LD_PRELOAD)")
@unittest.skipIf(sous_sanitizers(), "the sanitizer's allocator replaces malloc, so no allocator "
                 "can be preloaded; the default build runs these cases")
class MemoireRefusee(unittest.TestCase):

    def test_a_chaque_requete(self):
        self.assertTrue(os.path.exists(BIBLIOTHEQUE), BIBLIOTHEQUE)
        for nom, programme, entree, avant, propre in SCENARIOS:
            with self.subTest(nom):
                self.parcourir(programme, entree, avant, propre)

    def parcourir(self, programme, entree, avant, propre):
        # The run without refusal: its status, and how many requests it makes.
        with tempfile.TemporaryDirectory() as c:
            compte = os.path.join(c, "compte")
            temoin, fichiers_temoin = self.lancer(programme, entree, avant, 0, compte)
            with open(compte) as f:
                requetes = int(f.read())
        self.assertEqual(temoin.statut, 0 if propre is None else CODE_ECHEC, temoin)
        self.assertGreater(requetes, 0)
        for n in range(1, requetes + 1):
            r, fichiers = self.lancer(programme, entree, avant, n)
            contexte = "request %d of %d refused: %r, files %r" % (n, requetes, r, sorted(fichiers))
            self.assertIn(r.statut, (0, CODE_ECHEC), contexte)
            if r.statut == CODE_ECHEC:
                self.assertIn(verifier_rapport(self, r.erreur), (OUT_OF_MEMORY, propre), contexte)
                self.assertTrue(temoin.sortie.startswith(r.sortie), contexte)
            else:
                self.assertEqual(r.erreur, b"", contexte)
                self.assertEqual(r.sortie, temoin.sortie, contexte)
                self.assertEqual(fichiers, fichiers_temoin, contexte)

    def lancer(self, programme, entree, avant, n, compte=None):
        """The run, and every file of its directory afterwards (name: bytes)."""
        with tempfile.TemporaryDirectory() as d:
            for fichier, contenu in avant.items():
                with open(os.path.join(d, fichier), "wb") as f:
                    f.write(contenu)
            env = dict(env_base(), LD_PRELOAD=BIBLIOTHEQUE, VEC_MALLOC_REFUS=str(n))
            if compte:
                env["VEC_MALLOC_COMPTE"] = compte
            r = executer(programme, entree, cwd=d, env=env)
            fichiers = {}
            for nom in os.listdir(d):
                with open(os.path.join(d, nom), "rb") as f:
                    fichiers[nom] = f.read()
            return r, fichiers


if __name__ == "__main__":
    unittest.main()
