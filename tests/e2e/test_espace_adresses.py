"""The programs under every tight address-space limit: from the smallest
limit at which the loader can start them, upwards page after page, a run
ends normally, exactly as without a limit, or with a complete report
"EOutOfMemory: Out of memory" and status 217: never an abort from the C++
runtime, which needs memory of its own to throw when its start-up reserve
could not be made either.

The limit is set by prlimit (util-linux) around each run, as a user would.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

from commun import (CODE_ECHEC, VECPROD, VECSHOW, env_base, fichiers, hors_emulateur,
                    seulement_sous, verifier_rapport)

OUT_OF_MEMORY = "EOutOfMemory: Out of memory"
# The dynamic loader's status when it cannot map a library or set up the
# thread: the program itself never ran.
STATUT_CHARGEUR = 127
PAGE = 4096
PAS = 8 * 1024
ETENDUE = 256 * 1024
BUILD = os.environ.get("VEC_BUILD", "")


def sous_sanitizers():
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
        return any(l.strip() in ("VEC_SANITIZE:BOOL=ON", "VEC_SANITIZE:BOOL=TRUE") for l in f)


# (name, program, stdin, files made first)
SCENARIOS = [
    ("vecprod", VECPROD, b"2\n1.5\n2\n3\n4\nf.txt\n\n", {}),
    ("vecshow", VECSHOW, b"v.txt\n\n", {"v.txt": b"1.5;3\r\n2;4\r\n"}),
]


@seulement_sous("linux", "an address-space limit (RLIMIT_AS through prlimit)")
@unittest.skipIf(sous_sanitizers(), "the sanitizer run-time reserves terabytes of shadow "
                 "address space at start-up, so the programs cannot start under any small "
                 "address-space limit; the default build runs these cases")
@hors_emulateur("the limit binds the emulator, whose own mappings (a translation buffer "
                "of 128 MiB first) are refused at every limit near the program's smallest")
class LimiteDEspaceDAdresses(unittest.TestCase):

    def setUp(self):
        self.prlimit = shutil.which("prlimit")
        self.assertIsNotNone(self.prlimit, "prlimit (util-linux, .ci/paquets/tests) not found")

    def lancer(self, programme, entree, avant, limite):
        """One run in a fresh directory: (status, stdout, stderr, files after)."""
        with tempfile.TemporaryDirectory() as d:
            for nom, contenu in avant.items():
                with open(os.path.join(d, nom), "wb") as f:
                    f.write(contenu)
            commande = [programme] if limite is None else [
                self.prlimit, "--as=%d" % limite, "--", programme]
            p = subprocess.run(commande, input=entree, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, cwd=d, env=env_base(), timeout=60)
            return p.returncode, p.stdout, p.stderr, fichiers(d)

    def plus_petite_limite(self, programme, entree, avant):
        """The smallest limit, to the page, at which the loader starts the
        program (the status is no longer the loader's)."""
        bas, haut = 0, 256 << 20  # bas: the loader fails; haut: it does not
        self.assertNotEqual(self.lancer(programme, entree, avant, haut)[0], STATUT_CHARGEUR)
        while haut - bas > PAGE:
            milieu = (bas + haut) // 2 // PAGE * PAGE
            if self.lancer(programme, entree, avant, milieu)[0] == STATUT_CHARGEUR:
                bas = milieu
            else:
                haut = milieu
        return haut

    def test_chaque_limite(self):
        for nom, programme, entree, avant in SCENARIOS:
            with self.subTest(nom):
                statut, sortie, erreur, apres = self.lancer(programme, entree, avant, None)
                self.assertEqual((statut, erreur), (0, b""), "run without a limit")
                depart = self.plus_petite_limite(programme, entree, avant)
                for limite in range(depart, depart + ETENDUE + 1, PAS):
                    r = self.lancer(programme, entree, avant, limite)
                    contexte = "%s under %d KiB: status %d, stderr %r" % (
                        nom, limite // 1024, r[0], r[2][:200])
                    if r[0] == 0:
                        self.assertEqual(r[1:], (sortie, b"", apres), contexte)
                        continue
                    self.assertEqual(r[0], CODE_ECHEC, contexte)
                    self.assertEqual(verifier_rapport(self, r[2]), OUT_OF_MEMORY, contexte)
                    # what was shown before the failure is the clean run's
                    self.assertTrue(sortie.startswith(r[1]), contexte)


if __name__ == "__main__":
    unittest.main()
