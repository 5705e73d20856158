"""Installation: `cmake --install` into a temporary prefix and the programs
run from there; the manual pages render without a warning and describe the
texts the programs really show; `cpack -G DEB` builds a package holding both
programs, both pages gzipped, the copyright and changelog, whose programs run
once unpacked, and in which lintian finds no error or warning. On Windows,
`cpack -G ZIP` gives both programs, the README and the LICENSE.
"""
import gzip
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile

from commun import (EMULE, INVITE_ENTREE, INVITE_N, INVITE_SORTIE, VECPROD, env_base, executer,
                    forme_console, sortie_vecprod, sortie_vecshow)
from commun import SUFFIXE, seulement_sous
from test_mise_en_place import Machine, groupe, lancer

BUILD = os.environ.get("VEC_BUILD", "")
SOURCE = os.environ.get("VEC_SOURCE", "")
PAGES = ("vecprod.1", "vecshow.1")

EXEMPLE = b"2\n1.5\n2\n3\n4\nv.txt\n\n"
SORTIE_EXEMPLE = sortie_vecprod(2, forme_console(6.25))
FICHIER_EXEMPLE = b"1.5;3\r\n2;4\r\n"
LISTAGE_EXEMPLE = sortie_vecshow([forme_console(1.5), forme_console(2.0)],
                                 [forme_console(6.25), forme_console(-0.25)])


# `cmake --install` records what it installed in the build directory: the
# record a user's own install left there is put back afterwards, so that the
# tests leave the user's build as they found it.
MANIFESTE = os.path.join(BUILD, "install_manifest.txt")
_manifeste_avant = None


def setUpModule():
    global _manifeste_avant
    if os.path.exists(MANIFESTE):
        with open(MANIFESTE, "rb") as f:
            _manifeste_avant = f.read()


def tearDownModule():
    if _manifeste_avant is None:
        if os.path.exists(MANIFESTE):
            os.remove(MANIFESTE)
    else:
        with open(MANIFESTE, "wb") as f:
            f.write(_manifeste_avant)


def commande(test, arguments, **options):
    """Runs a tool; fails the test with its output when it fails."""
    p = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **options)
    test.assertEqual(p.returncode, 0, "%s failed:\n%s" % (" ".join(arguments),
                                                        p.stdout.decode(errors="replace")))
    return p.stdout


def essayer_programmes(test, dossier_bin):
    """The sample run of vecprod from dossier_bin, then vecshow on a file."""
    with tempfile.TemporaryDirectory() as d:
        r = executer(os.path.join(dossier_bin, "vecprod" + SUFFIXE), EXEMPLE, cwd=d)
        test.assertEqual((r.statut, r.sortie, r.erreur), (0, SORTIE_EXEMPLE, b""))
        with open(os.path.join(d, "v.txt"), "rb") as f:
            test.assertEqual(f.read(), FICHIER_EXEMPLE)
        with open(os.path.join(d, "w.txt"), "wb") as f:
            f.write(b"1.5;6.25\r\n2;-0.25\r\n")
        r = executer(os.path.join(dossier_bin, "vecshow" + SUFFIXE), b"w.txt\n\n", cwd=d)
        test.assertEqual((r.statut, r.sortie, r.erreur), (0, LISTAGE_EXEMPLE, b""))


@seulement_sous("linux", "the installed Linux programs and manual pages")
class Installation(unittest.TestCase):

    def test_installation_dans_un_prefixe(self):
        with tempfile.TemporaryDirectory() as prefixe:
            commande(self, ["cmake", "--install", BUILD, "--prefix", prefixe])
            for nom in ("vecprod", "vecshow"):
                chemin = os.path.join(prefixe, "bin", nom)
                self.assertTrue(os.access(chemin, os.X_OK), chemin)
            for page in PAGES:
                with gzip.open(os.path.join(prefixe, "share", "man", "man1", page + ".gz")) as f, \
                        open(os.path.join(SOURCE, "man", page), "rb") as g:
                    self.assertEqual(f.read(), g.read(), page)
            essayer_programmes(self, os.path.join(prefixe, "bin"))


# Every file that `cmake --install` puts under its prefix, and where its bytes
# come from in the repository or the build (None: a program, compared with the build's).
FICHIERS_INSTALLES = {
    "bin/vecprod": None, "bin/vecshow": None,
    "share/man/man1/vecprod.1.gz": "man/vecprod.1", "share/man/man1/vecshow.1.gz": "man/vecshow.1",
    "share/doc/vecteurs/copyright": "cmake/paquet/copyright",
    "share/doc/vecteurs/changelog.gz": "build/paquet/changelog",
    "share/lintian/overrides/vecteurs": "cmake/paquet/lintian-overrides",
}


def arbre(racine):
    """Every file and folder under racine, relative, folders ending in /."""
    resultat = set()
    for haut, dossiers, fichiers in os.walk(racine):
        rel = os.path.relpath(haut, racine)
        for d in dossiers:
            resultat.add(os.path.normpath(os.path.join(rel, d)) + "/")
        for n in fichiers:
            resultat.add(os.path.normpath(os.path.join(rel, n)))
    return resultat


@seulement_sous("linux", "run.sh and the installation of the Linux build")
@unittest.skipIf(EMULE, "run.sh builds the programs for this machine's own processor, which the "
                 "emulated build's launcher cannot run; the x86-64 builds' steps install them")
class InstallationApresRunSh(unittest.TestCase):
    """A fresh copy of the repository set up with ./run.sh alone, then the
    Installation section's commands: cmake --install into a prefix, and the
    uninstall target, which removes exactly what the last install put there,
    after cpack too."""

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.depot = os.path.join(cls.temp.name, "depot")
        shutil.copytree(SOURCE, cls.depot, symlinks=True,
                        ignore=shutil.ignore_patterns(".git", "build*", "__pycache__"))
        cls.build = os.path.join(cls.depot, "build")
        m = Machine(tempfile.mkdtemp(dir=cls.temp.name), installes=groupe("construction"))
        cls.env = env_base()
        cls.env.update(PATH=m.bin + os.pathsep + cls.env["PATH"], VEC_JOBS="4")
        statut, _, erreur = lancer([os.path.join(cls.depot, "run.sh")], cls.env, cwd=cls.temp.name,
                                   entree=b"1\n1\n1\nv.txt\n\n")
        if statut != 0:
            cls.temp.cleanup()
            raise AssertionError("run.sh failed:\n" + erreur)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def setUp(self):
        d = tempfile.TemporaryDirectory()
        self.addCleanup(d.cleanup)
        self.prefixe = os.path.join(d.name, "prefixe")

    def outil(self, arguments):
        p = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=self.env,
                           cwd=self.build)
        sortie = p.stdout.decode(errors="replace")
        self.assertEqual(p.returncode, 0, "%s failed:\n%s" % (" ".join(arguments), sortie))
        return sortie

    def installer(self):
        return self.outil(["cmake", "--install", self.build, "--prefix", self.prefixe])

    def desinstaller(self):
        return self.outil(["cmake", "--build", self.build, "--target", "uninstall"])

    def test_chaque_fichier_installe(self):
        self.installer()
        dossiers = {"bin/", "share/", "share/man/", "share/man/man1/", "share/doc/",
                    "share/doc/vecteurs/", "share/lintian/", "share/lintian/overrides/"}
        self.assertEqual(arbre(self.prefixe), set(FICHIERS_INSTALLES) | dossiers)
        for chemin, origine in FICHIERS_INSTALLES.items():
            with self.subTest(chemin):
                installe = os.path.join(self.prefixe, chemin)
                if origine is None:
                    origine = os.path.join(self.build, "bin", os.path.basename(chemin))
                    self.assertTrue(os.access(installe, os.X_OK))
                else:
                    origine = os.path.join(self.depot, origine)
                ouvrir = gzip.open if chemin.endswith(".gz") else open
                with ouvrir(installe, "rb") as f, open(origine, "rb") as g:
                    self.assertEqual(f.read(), g.read())
        essayer_programmes(self, os.path.join(self.prefixe, "bin"))

    def test_desinstallation_exacte_meme_apres_cpack(self):
        # a prefix already in use: its own files and folders stay
        etrangers = ["bin/autre", "share/man/man1/autre.1.gz", "share/doc/autre/copyright"]
        for chemin in etrangers:
            os.makedirs(os.path.dirname(os.path.join(self.prefixe, chemin)), exist_ok=True)
            with open(os.path.join(self.prefixe, chemin), "w") as f:
                f.write("pas a nous\n")
        avant = arbre(self.prefixe)
        for apres_cpack in (False, True):
            with self.subTest(apres_cpack=apres_cpack):
                self.installer()
                self.assertTrue(set(FICHIERS_INSTALLES) <= arbre(self.prefixe))
                if apres_cpack:
                    self.outil(["cpack", "-G", "DEB"])
                    # cpack's own install rewrote CMake's manifest with the package's paths
                    with open(os.path.join(self.build, "install_manifest.txt")) as f:
                        self.assertIn("/usr/bin/vecprod", f.read().split("\n"))
                sortie = self.desinstaller()
                self.assertEqual(arbre(self.prefixe), avant, sortie)
                self.assertIn("Removed: %s/bin/vecprod" % self.prefixe, sortie)
        # the package cpack made is untouched, and a second uninstall has nothing to do
        paquet = os.path.join(self.build, "paquets", "vecteurs_1.0.0_%s.deb" % architecture_debian(
            os.path.join(self.build, "bin", "vecprod")))
        self.assertIn("./usr/bin/vecprod", self.outil(["dpkg-deb", "-c", paquet]))
        self.assertIn("Nothing to remove", self.desinstaller())
        self.assertEqual(arbre(self.prefixe), avant)

    def test_reinstallation_puis_desinstallation(self):
        # installed twice into a new prefix: the folders the first install
        # made are still the install's own, and go with it
        self.installer()
        self.installer()
        self.desinstaller()
        self.assertEqual(arbre(self.prefixe), set())

    def test_destdir(self):
        # a staged install (DESTDIR) is removed where it went
        with tempfile.TemporaryDirectory() as etage:
            env = dict(self.env, DESTDIR=etage)
            p = subprocess.run(["cmake", "--install", self.build, "--prefix", "/usr/local"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.assertEqual(p.returncode, 0, p.stdout)
            self.assertTrue(os.path.isfile(os.path.join(etage, "usr/local/bin/vecprod")))
            self.desinstaller()
            self.assertEqual(arbre(etage), {"usr/", "usr/local/"})


def rendre(page, avertissements):
    """The page rendered as plain text; with avertissements, groff's own
    diagnostics (every warning on) instead."""
    # plain text: no escape sequences, no overstriking
    options = ["-ww", "-z"] if avertissements else ["-P", "-cbou"]
    env = dict(env_base(), LC_ALL="C.UTF-8")
    p = subprocess.run(["groff", "-man", "-Tutf8"] + options + [os.path.join(SOURCE, "man", page)],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    return p.returncode, p.stdout.decode("utf-8")


class PagesDeManuel(unittest.TestCase):

    def test_rendu_sans_avertissement(self):
        for page in PAGES:
            with self.subTest(page):
                self.assertEqual(rendre(page, True), (0, ""))

    def test_contenu(self):
        # the sections a reader looks for, and the texts the programs show
        # exactly as they show them
        commun = ["NAME", "SYNOPSIS", "DESCRIPTION", "LOCALE", "EXIT STATUS", "DIAGNOSTICS",
                  "217", "An unhandled exception occurred at $", "EInOutError: Disk Full",
                  "EOutOfMemory: Out of memory", "Nan", "+Inf", "LC_NUMERIC",
                  # a Linux terminal's end of input, and what the locks hold against
                  "end of input is typed with Ctrl-D", "Ctrl-Z there suspends the program",
                  "The lock is advisory"]
        propres = {
            "vecprod.1": [INVITE_N, b"case ", b" = ", b"Produit croise = ", INVITE_SORTIE,
                          b"EInOutError: Invalid input", b"ERangeError: Range check error",
                          b"EInvalidOp: Invalid floating point operation",
                          b"EOverflow: Floating point overflow", b"1.5;3", b"vecshow(1)"],
            "vecshow.1": [INVITE_ENTREE, b"Tableau 1 :", b"Tableau 2 :", b"*" * 20,
                          b"Affichage du tableau", b"EInOutError: File not found",
                          b"is an invalid float", b"case 1 = -2.5000000000000000E-001",
                          b"vecprod(1)"],
        }
        for page, textes in propres.items():
            statut, rendu = rendre(page, False)
            self.assertEqual(statut, 0)
            # hyphens and line breaks as groff sets them: compare on single blanks
            plat = " ".join(rendu.replace("\u2010", "-").replace("\u2212", "-").split())
            for texte in commun + [t.decode() for t in textes]:
                with self.subTest(page=page, texte=texte):
                    self.assertIn(" ".join(texte.split()) or texte, plat)


# Debian's architecture of an ELF program: (class, machine) from its header;
# on 32-bit ARM, the hard-float flag tells armhf from armel.
ARCHITECTURES_ELF = {(2, 62): "amd64", (2, 183): "arm64", (1, 40): "armel", (2, 22): "s390x",
                     (1, 3): "i386", (1, 8): "mipsel", (2, 8): "mips64el", (2, 21): "ppc64el",
                     (2, 243): "riscv64"}
ARM_FLOTTANT_MATERIEL = 0x400


def architecture_debian(chemin):
    with open(chemin, "rb") as f:
        entete = f.read(52)
    classe, ordre = entete[4], entete[5]
    boutisme = "<" if ordre == 1 else ">"
    machine, = struct.unpack_from(boutisme + "H", entete, 18)
    architecture = ARCHITECTURES_ELF[(classe, machine)]
    if architecture == "armel":
        drapeaux, = struct.unpack_from(boutisme + "I", entete, 36)
        if drapeaux & ARM_FLOTTANT_MATERIEL:
            architecture = "armhf"
    return architecture


def variable_du_cache(nom):
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        for ligne in f:
            if ligne.startswith(nom + ":"):
                return ligne.rstrip("\n").partition("=")[2]
    raise KeyError(nom)


@seulement_sous("linux", "the Debian package of the Linux build")
class PaquetDebian(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.dossier = tempfile.TemporaryDirectory()
        d = cls.dossier.name
        p = subprocess.run(["cpack", "-G", "DEB", "--config",
                            os.path.join(BUILD, "CPackConfig.cmake"), "-B", d],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if p.returncode != 0:
            cls.dossier.cleanup()
            raise AssertionError("cpack failed:\n" + p.stdout.decode(errors="replace"))
        paquets = [n for n in os.listdir(d) if n.endswith(".deb")]
        cls.paquet = os.path.join(d, paquets[0]) if len(paquets) == 1 else None
        cls.deballe = os.path.join(d, "deballe")

    @classmethod
    def tearDownClass(cls):
        cls.dossier.cleanup()

    def setUp(self):
        self.assertIsNotNone(self.paquet, "not exactly one .deb: %s" % os.listdir(self.dossier.name))
        if not os.path.isdir(self.deballe):
            commande(self, ["dpkg-deb", "-x", self.paquet, self.deballe])

    def test_contenu_et_programmes(self):
        champs = commande(self, ["dpkg-deb", "-f", self.paquet, "Package", "Version", "Architecture"])
        self.assertEqual(champs.decode().split("\n")[:3],
                         ["Package: vecteurs", "Version: 1.0.0",
                          "Architecture: " + architecture_debian(VECPROD)])
        contenu = commande(self, ["dpkg-deb", "-c", self.paquet]).decode()
        chemins = {ligne.split()[-1] for ligne in contenu.splitlines() if ligne.strip()}
        for chemin in ("./usr/bin/vecprod", "./usr/bin/vecshow",
                       "./usr/share/man/man1/vecprod.1.gz", "./usr/share/man/man1/vecshow.1.gz",
                       "./usr/share/doc/vecteurs/copyright", "./usr/share/doc/vecteurs/changelog.gz",
                       "./usr/share/lintian/overrides/vecteurs"):
            self.assertIn(chemin, chemins)
        for page in PAGES:
            with gzip.open(os.path.join(self.deballe, "usr", "share", "man", "man1", page + ".gz")) as f, \
                    open(os.path.join(SOURCE, "man", page), "rb") as g:
                self.assertEqual(f.read(), g.read(), page)
        # the packaged programs run once unpacked
        essayer_programmes(self, os.path.join(self.deballe, "usr", "bin"))

    def test_controle(self):
        controle = commande(self, ["dpkg-deb", "-f", self.paquet]).decode()
        champs = dict(re.findall(r"^([A-Za-z-]+): (.*)$", controle, re.M))
        self.assertEqual(champs["Maintainer"], variable_du_cache("VEC_MAINTENEUR"))
        self.assertRegex(champs["Maintainer"], r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>$")
        self.assertNotIn("localhost", champs["Maintainer"])
        description = controle.partition("\nDescription: ")[2].split("\n")
        suite = []
        for ligne in description[1:]:
            if not ligne.startswith(" "):
                break
            suite.append(ligne)
        self.assertLessEqual(len(description[0]), 80, description[0])
        self.assertGreaterEqual(len(suite), 2, controle)
        for ligne in suite:
            self.assertLessEqual(len(ligne), 80, ligne)
        self.assertNotIn(description[0].strip(), "\n".join(suite))

    def test_copyright_lisible_par_machine(self):
        with open(os.path.join(self.deballe, "usr", "share", "doc", "vecteurs", "copyright")) as f:
            paragraphes = [p for p in f.read().split("\n\n") if p.strip()]
        self.assertTrue(paragraphes[0].startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Files: *\nCopyright: 2026 the vecteurs developers\nLicense: MIT", paragraphes[1])
        # the licence paragraph holds the repository's LICENSE text, indented
        texte = [p for p in paragraphes if p.startswith("License: MIT\n")]
        self.assertEqual(len(texte), 1, paragraphes)
        lignes = [l[1:] if l != " ." else "" for l in texte[0].split("\n")[1:]]
        with open(os.path.join(SOURCE, "LICENSE")) as f:
            licence = f.read()
        self.assertIn("Copyright (c) 2026 the vecteurs developers\n", licence)
        self.assertTrue(licence.rstrip("\n").endswith("\n".join(lignes)), lignes)

    def test_lintian(self):
        p = subprocess.run(["lintian", "--fail-on", "error,warning", self.paquet],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        sortie = p.stdout.decode(errors="replace")
        signales = [l for l in sortie.splitlines() if re.match(r"[EW]: ", l)]
        self.assertEqual((p.returncode, signales), (0, []), sortie)
        # the hardening every Debian package gets: no hardening tag at any level
        p = subprocess.run(["lintian", "--display-info", "--pedantic", self.paquet],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        sortie = p.stdout.decode(errors="replace")
        self.assertEqual([l for l in sortie.splitlines() if ": hardening-" in l], [], sortie)
        # the kept debug information is overridden on purpose, with its reason
        p = subprocess.run(["lintian", "--show-overrides", self.paquet],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        surcharges = [l for l in p.stdout.decode(errors="replace").splitlines() if l.startswith("O: ")]
        self.assertEqual(sorted(surcharges),
                         ["O: vecteurs: unstripped-binary-or-object [usr/bin/vecprod]",
                          "O: vecteurs: unstripped-binary-or-object [usr/bin/vecshow]"])


@seulement_sous("windows", "the zip of the Windows build")
class PaquetZip(unittest.TestCase):

    def test_contenu_et_programmes(self):
        with tempfile.TemporaryDirectory() as d:
            commande(self, ["cpack", "-G", "ZIP", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                            "-B", d])
            paquets = [n for n in os.listdir(d) if n.endswith(".zip")]
            self.assertEqual(paquets, ["vecteurs-1.0.0-win64.zip"])
            with zipfile.ZipFile(os.path.join(d, paquets[0])) as z:
                haut = "vecteurs-1.0.0-win64/"
                self.assertEqual(sorted(z.namelist()),
                                 [haut + n for n in ("LICENSE.txt", "README.txt", "vecprod.exe", "vecshow.exe")])
                # the README written for Windows and the licence, both with CR LF
                for nom, source in (("LICENSE.txt", "LICENSE"), ("README.txt", "cmake/windows/README.txt")):
                    with open(os.path.join(SOURCE, source), "rb") as f:
                        attendu = f.read().replace(b"@PROJECT_VERSION@", b"1.0.0").replace(b"\n", b"\r\n")
                    self.assertEqual(z.read(haut + nom), attendu, nom)
                z.extractall(os.path.join(d, "deballe"))
            # the packaged programs run once unpacked
            essayer_programmes(self, os.path.join(d, "deballe", haut))


if __name__ == "__main__":
    unittest.main()
