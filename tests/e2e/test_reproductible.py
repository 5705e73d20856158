"""Two builds of one commit, from two clones at two different paths, give
byte-identical packages: the Debian package, the Windows zip and the Windows
installer. Each clone is configured, built and packed as the README says
(cpack in the build directory); the commit's time is every member's time.
Part of the Windows build's tests: it needs both the Linux and the Windows
tools, and takes about two minutes."""
import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from commun import env_base, seulement_sous

SOURCE = os.environ.get("VEC_SOURCE", "")
# the commit's time: a fixed one, so that both clones hold the same commit
TEMPS_COMMIT = 1767225600  # 2026-01-01 00:00:00 UTC
TACHES = str(min(4, os.cpu_count() or 1))
PAQUETS = ("build/paquets/vecteurs_1.0.0_amd64.deb",
           "build-windows/paquets/vecteurs-1.0.0-win64.zip",
           "build-windows/paquets/vecteurs-1.0.0-win64.msi")


def executer(test, arguments, cwd, env):
    p = subprocess.run(arguments, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if p.returncode != 0:
        raise AssertionError("%s failed in %s:\n%s" % (" ".join(arguments), cwd,
                                                       p.stdout.decode(errors="replace")[-4000:]))
    return p.stdout.decode(errors="replace")


@seulement_sous("windows", "the Windows build's step builds every package twice")
class DeuxConstructions(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        t = cls.temp.name
        env = env_base()
        env.pop("SOURCE_DATE_EPOCH", None)
        date = "@%d +0000" % TEMPS_COMMIT
        env.update(GIT_AUTHOR_NAME="essai", GIT_AUTHOR_EMAIL="essai@example.org", GIT_AUTHOR_DATE=date,
                   GIT_COMMITTER_NAME="essai", GIT_COMMITTER_EMAIL="essai@example.org",
                   GIT_COMMITTER_DATE=date, GIT_CONFIG_NOSYSTEM="1", HOME=t)
        cls.env = env
        # the work tree as it is, committed in a repository of its own, then cloned elsewhere
        premier = os.path.join(t, "a", "vecteurs")
        shutil.copytree(SOURCE, premier, symlinks=True,
                        ignore=shutil.ignore_patterns(".git", "build*", "__pycache__"))
        for commande in (["git", "init", "-q"], ["git", "add", "-A"],
                         ["git", "commit", "-q", "-m", "essai"]):
            executer(cls, commande, premier, env)
        second = os.path.join(t, "un", "autre", "chemin", "vecteurs")
        executer(cls, ["git", "clone", "-q", premier, second], t, env)
        cls.clones = (premier, second)
        for clone in cls.clones:
            for preset, cible in (([], "build"),
                                  (["--toolchain", "cmake/mingw-w64-x86_64.cmake"], "build-windows")):
                executer(cls, ["cmake", "-S", ".", "-B", cible, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                               "-DVEC_TESTS=OFF", "-DVEC_BENCH=OFF"] + preset, clone, env)
                executer(cls, ["cmake", "--build", cible, "-j" + TACHES], clone, env)
            executer(cls, ["cpack", "-G", "DEB"], os.path.join(clone, "build"), env)
            executer(cls, ["cpack", "-G", "ZIP"], os.path.join(clone, "build-windows"), env)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def lire(self, clone, chemin):
        with open(os.path.join(clone, chemin), "rb") as f:
            return f.read()

    def test_memes_octets(self):
        for chemin in PAQUETS:
            with self.subTest(chemin):
                a, b = (self.lire(c, chemin) for c in self.clones)
                if a != b:
                    premier = next(i for i in range(min(len(a), len(b))) if a[i] != b[i]) \
                        if any(x != y for x, y in zip(a, b)) else min(len(a), len(b))
                    self.fail("%s: %d and %d bytes, first difference at byte %d"
                              % (chemin, len(a), len(b), premier))

    def test_temps_du_commit(self):
        # every member of the .deb and the zip has the commit's time
        p = subprocess.run("dpkg-deb --fsys-tarfile %s | tar -tv --full-time --utc"
                           % os.path.join(self.clones[0], PAQUETS[0]), shell=True,
                           stdout=subprocess.PIPE, check=True)
        lignes = p.stdout.decode().splitlines()
        self.assertGreater(len(lignes), 7)
        for ligne in lignes:
            self.assertIn(" 2026-01-01 00:00:00 ", ligne)
        with zipfile.ZipFile(os.path.join(self.clones[0], PAQUETS[1])) as z:
            self.assertEqual(sorted(z.namelist()), z.namelist())
            for membre in z.infolist():
                self.assertEqual(membre.date_time, (2026, 1, 1, 0, 0, 0), membre.filename)

    def test_resume_de_l_installateur(self):
        # the summary as wixl writes it, with a package code of its own and
        # the commit's time
        sortie = executer(self, ["msiinfo", "suminfo", os.path.join(self.clones[0], PAQUETS[2])],
                          self.temp.name, dict(self.env, TZ="UTC"))
        champs = dict(l.split(": ", 1) for l in sortie.splitlines() if ": " in l)
        self.assertEqual(champs["Template"], "x64;1033")
        self.assertRegex(champs["Revision number (UUID)"], r"^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$")
        for champ in ("Created", "Last saved"):
            self.assertEqual(champs[champ], "Thu Jan  1 00:00:00 2026")

    def test_aucun_chemin_de_construction(self):
        # neither clone's path is in any of its programs
        for clone in self.clones:
            for programme in ("build/bin/vecprod", "build/bin/vecshow",
                              "build-windows/bin/vecprod.exe", "build-windows/bin/vecshow.exe"):
                with self.subTest(clone=clone, programme=programme):
                    chemin = os.path.dirname(clone).encode()
                    self.assertFalse(chemin in self.lire(clone, programme), "%s holds %s" % (programme, chemin))

    def test_lieux_relatifs(self):
        # the report of the clone's own build names its sources from the root
        with tempfile.TemporaryDirectory() as d:
            p = subprocess.run([os.path.join(self.clones[1], "build", "bin", "vecprod")], input=b"x\n",
                               cwd=d, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.assertEqual(p.returncode, 217)
        self.assertIn(b"  Vecprod::DIALOGUE,  line ", p.stderr)
        self.assertIn(b" of vecprod/Dialogue.cpp\r\n", p.stderr)


if __name__ == "__main__":
    unittest.main()
