"""The Windows installer under Wine, as a user meets it: installed with
msiexec, the programs are run by name from a new command prompt through the
PATH, then uninstalled, which takes away the folder and the PATH entry and
leaves the PATH as it was, cycle after cycle.

The test runs in the build's own Wine prefix, which every test shares: it
leaves the prefix as it found it, the PATH value included, even when it fails
half way."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from commun import (LANCEUR, Resultat, controler, env_base, forme_console, seulement_sous, sortie_vecprod,
                    sortie_vecshow, wine_n_a_pas_demarre)

SOURCE = os.environ.get("VEC_SOURCE", "")
BUILD = os.environ.get("VEC_BUILD", "")
CLE_ENVIRONNEMENT = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
DOSSIER_WINDOWS = r"C:\Program Files\vecteurs"
INSTALLES = {"vecprod.exe", "vecshow.exe", "README.txt", "LICENSE.txt"}


def wine(arguments, cwd=None, entree=b""):
    """A Windows program of the prefix (msiexec, reg, cmd...), in the locale
    of the other tests, so that Wine keeps the regional settings. A start
    that Wine itself failed is made once more (commun.wine_n_a_pas_demarre)."""
    for essai in (1, 2):
        p = subprocess.run(LANCEUR + arguments, input=entree, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, cwd=cwd, env=env_base(), timeout=120)
        if essai == 1 and wine_n_a_pas_demarre(p.returncode, p.stdout, p.stderr):
            sys.stderr.write("note: Wine did not start %s (status 1, no output): started once more\n"
                             % arguments[0])
            continue
        return p.returncode, p.stdout, p.stderr


def lire_path():
    """The machine's PATH in the registry: (type, value)."""
    statut, sortie, erreur = wine(["reg", "query", CLE_ENVIRONNEMENT, "/v", "PATH"])
    if statut != 0:
        raise AssertionError("reg query: %d %r" % (statut, erreur))
    m = re.search(rb"^\s+PATH\s+(REG_\w+)\s+(.*?)\r?$", sortie, re.M)
    if m is None:
        raise AssertionError("no PATH in %r" % sortie)
    return m.group(1).decode(), m.group(2).decode("latin-1")


def ecrire_path(type_, valeur):
    statut, _, erreur = wine(["reg", "add", CLE_ENVIRONNEMENT, "/v", "PATH", "/t", type_,
                              "/d", valeur, "/f"])
    if statut != 0:
        raise AssertionError("reg add: %d %r" % (statut, erreur))


def entrees(valeur):
    """The folders of a PATH value, as Windows compares them."""
    return [e.rstrip("\\").lower() for e in valeur.split(";") if e]


def version_du_projet():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"project\(\S+ VERSION (\S+)", f.read()).group(1)


@seulement_sous("windows", "the Windows installer, run under Wine")
class Installateur(unittest.TestCase):

    def setUp(self):
        self.msi = os.path.join(BUILD, "paquets", "vecteurs-%s-win64.msi" % version_du_projet())
        self.assertTrue(os.path.isfile(self.msi), "the build makes the installer: " + self.msi)
        statut, sortie, _ = wine(["winepath", "-u", DOSSIER_WINDOWS])
        self.assertEqual(statut, 0)
        self.dossier = sortie.decode().strip().rstrip("/")
        self.assertFalse(os.path.exists(self.dossier),
                         "the prefix already holds %s: an earlier run left it" % self.dossier)
        self.path_avant = lire_path()
        self.assertNotIn(DOSSIER_WINDOWS.lower(), entrees(self.path_avant[1]))
        temp = tempfile.TemporaryDirectory()
        self.addCleanup(temp.cleanup)
        self.temp = temp.name
        shutil.copy(self.msi, os.path.join(self.temp, "vecteurs.msi"))

    def test_installer_lancer_par_le_path_desinstaller(self):
        # Twice: each removal gives the PATH back as it was before, so that
        # the second cycle finds what the first did.
        installe = False
        try:
            for cycle in (1, 2):
                statut, _, erreur = wine(["msiexec", "/i", "vecteurs.msi", "/qn"], cwd=self.temp)
                installe = True
                self.assertEqual((statut, erreur), (0, b""), "installation %d" % cycle)
                self.verifier_fichiers()
                # the folder once, and every entry that was there before, in its order
                apres = entrees(lire_path()[1])
                self.assertEqual(apres.count(DOSSIER_WINDOWS.lower()), 1,
                                 "PATH after installation %d: %r" % (cycle, apres))
                self.assertEqual([e for e in apres if e != DOSSIER_WINDOWS.lower()],
                                 entrees(self.path_avant[1]), "PATH after installation %d" % cycle)

                # by name, from a new command prompt elsewhere: the PATH finds them
                with tempfile.TemporaryDirectory() as ailleurs:
                    r = self.par_le_path("vecprod", b"2\n1.5\n2\n6.25\n-0.25\npaires.txt\n\n", ailleurs)
                    controler(self, r, sortie_vecprod(2, forme_console((1.5 * 6.25 + 2 * -0.25) / 2)))
                    with open(os.path.join(ailleurs, "paires.txt"), "rb") as f:
                        self.assertEqual(f.read(), b"1.5;6.25\r\n2;-0.25\r\n")
                    r = self.par_le_path("vecshow", b"paires.txt\n\n", ailleurs)
                    controler(self, r, sortie_vecshow([forme_console(1.5), forme_console(2.0)],
                                                      [forme_console(6.25), forme_console(-0.25)]))

                statut, _, erreur = wine(["msiexec", "/x", "vecteurs.msi", "/qn"], cwd=self.temp)
                installe = False
                self.assertEqual((statut, erreur), (0, b""), "removal %d" % cycle)
                self.assertFalse(os.path.exists(self.dossier), "the folder stays after removal %d" % cycle)
                self.assertEqual(lire_path(), self.path_avant, "PATH after removal %d" % cycle)
                with tempfile.TemporaryDirectory() as ailleurs:
                    r = self.par_le_path("vecprod", b"2\n", ailleurs)
                    self.assertNotIn(b"n = ", r.sortie, "vecprod still found after removal %d" % cycle)
                    self.assertEqual(os.listdir(ailleurs), [])
        finally:
            self.remettre(installe)
        self.assertEqual(lire_path(), self.path_avant)

    def par_le_path(self, nom, entree, cwd):
        return Resultat(*wine(["cmd", "/c", nom], cwd=cwd, entree=entree))

    def verifier_fichiers(self):
        self.assertEqual(set(os.listdir(self.dossier)), INSTALLES)
        for programme in ("vecprod.exe", "vecshow.exe"):
            with open(os.path.join(self.dossier, programme), "rb") as f, \
                    open(os.path.join(BUILD, "bin", programme), "rb") as g:
                self.assertTrue(f.read() == g.read(), programme + " is not the build's")
        textes = {}
        for nom in ("README.txt", "LICENSE.txt"):
            with open(os.path.join(self.dossier, nom), "rb") as f:
                textes[nom] = f.read()
            lignes = textes[nom].split(b"\r\n")
            self.assertEqual(lignes[-1], b"", nom + " ends with CR LF")
            self.assertFalse(any(b"\n" in l or b"\r" in l for l in lignes), nom + ": a bare line end")
        with open(os.path.join(SOURCE, "LICENSE"), "rb") as f:
            self.assertEqual(textes["LICENSE.txt"], f.read().replace(b"\n", b"\r\n"))
        # written for Windows: its console, its settings, its sharing; no Linux
        lisezmoi = b" ".join(textes["README.txt"].split())
        for texte in (b"Ctrl-Z then Enter", b"Control Panel, Region", b"Access denied",
                      b"C:\\Program Files\\vecteurs", b"vecteurs-%s-win64.msi" % version_du_projet().encode()):
            self.assertIn(texte, lisezmoi)
        for texte in (b"LC_ALL", b"Ctrl-D", b"./run.sh", b"vecprod(1)", b"@"):
            self.assertNotIn(texte, lisezmoi)

    def remettre(self, installe):
        """The prefix as it was, after a failure too: the product removed, the
        folder gone, the PATH value back."""
        if installe:
            wine(["msiexec", "/x", "vecteurs.msi", "/qn"], cwd=self.temp)
        if os.path.exists(self.dossier):
            shutil.rmtree(self.dossier, ignore_errors=True)
        if lire_path() != self.path_avant:
            ecrire_path(*self.path_avant)


if __name__ == "__main__":
    unittest.main()
