"""The set-up scripts as a user meets them. .ci/installer-dependances runs on a
PATH of its own where id, dpkg-query, apt-get and sudo are stand-ins that
record their calls, so root, sudo and missing packages are real situations
for the script while nothing is installed. run.sh starts the programs from
the build the tests already use (no rebuild) in the caller's directory.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

from commun import env_base, forme_console, sortie_vecprod, sortie_vecshow
from commun import seulement_sous

SOURCE = os.environ.get("VEC_SOURCE", "")
BUILD = os.environ.get("VEC_BUILD", "")
INSTALLATEUR = os.path.join(SOURCE, ".ci", "installer-dependances")
BASH = shutil.which("bash")

# The tools the installer needs besides the stand-ins, taken from the system.
REELS = ("bash", "env", "mktemp", "cat", "rm", "readlink", "dirname", "nproc")


def groupe(nom, racine=SOURCE):
    """The packages of a group file, in order."""
    paquets = []
    with open(os.path.join(racine, ".ci", "paquets", nom)) as f:
        for ligne in f:
            paquets += ligne.split("#")[0].split()
    return paquets


class Machine:
    """A directory of stand-in tools. uid is what id -u prints; with sudo a
    sudo exists; installes are the packages dpkg-query reports installed.
    Every apt-get call is recorded with the way it was reached."""

    def __init__(self, dossier, uid=1000, sudo=False, installes=()):
        # dossier: an empty directory
        self.bin = os.path.join(dossier, "bin")
        self.journal = os.path.join(dossier, "journal")
        os.mkdir(self.bin)
        for outil in REELS:
            os.symlink(shutil.which(outil), os.path.join(self.bin, outil))
        with open(os.path.join(dossier, "installes"), "w") as f:
            f.write("".join(p + "\n" for p in installes))
        self._outil("id", '[ "$1" = -u ] && echo %d' % uid)
        # the real one prints the status of a known package, fails on another
        self._outil("dpkg-query",
                    'for p; do :; done\n'
                    'while read -r i; do [ "$i" = "$p" ] && { printf "install ok installed"; exit 0; }; '
                    'done < %s/installes\n'
                    'echo "dpkg-query: no packages found matching $p" >&2; exit 1' % dossier)
        self._outil("apt-get", 'echo "${PAR_SUDO:-direct} ${DEBIAN_FRONTEND:-} $*" >> %s'
                    % self.journal)
        if sudo:
            self._outil("sudo", 'PAR_SUDO=sudo exec "$@"')

    def _outil(self, nom, corps):
        chemin = os.path.join(self.bin, nom)
        with open(chemin, "w") as f:
            f.write("#!%s\n%s\n" % (BASH, corps))
        os.chmod(chemin, 0o755)

    def appels(self):
        if not os.path.exists(self.journal):
            return []
        with open(self.journal) as f:
            return f.read().splitlines()


def lancer(arguments, env, cwd=None, entree=b""):
    p = subprocess.run(arguments, input=entree, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, env=env, cwd=cwd, timeout=120)
    return p.returncode, p.stdout, p.stderr.decode(errors="replace")


class Installateur(unittest.TestCase):
    """The mechanism, on a copy of the script with group files of its own."""

    def setUp(self):
        d = tempfile.TemporaryDirectory()
        self.addCleanup(d.cleanup)
        self.dossier = d.name
        ci = os.path.join(d.name, "depot", ".ci")
        os.makedirs(os.path.join(ci, "paquets"))
        self.script = os.path.join(ci, "installer-dependances")
        shutil.copy(INSTALLATEUR, self.script)
        with open(os.path.join(ci, "paquets", "a"), "w") as f:
            f.write("# first group\nalpha\nbeta  # shared with b\n\n   gamma\t\n")
        with open(os.path.join(ci, "paquets", "b"), "w") as f:
            f.write("beta\ndelta")  # no line end at the end

    def executer(self, groupes, **machine):
        m = Machine(tempfile.mkdtemp(dir=self.dossier), **machine)
        statut, sortie, erreur = lancer([self.script] + groupes, {"PATH": m.bin})
        self.assertEqual(sortie, b"")
        return statut, erreur, m.appels()

    def test_paquets_manquants_selon_l_identite(self):
        installes = ("alpha", "gamma")
        manquants = "beta delta"
        cas = [
            # (identity, status, what apt-get saw)
            (dict(uid=0), 0, ["direct noninteractive update -q",
                              "direct noninteractive install -y -q " + manquants]),
            (dict(uid=0, sudo=True), 0, ["direct noninteractive update -q",
                                         "direct noninteractive install -y -q " + manquants]),
            (dict(uid=1000, sudo=True), 0, ["sudo noninteractive update -q",
                                            "sudo noninteractive install -y -q " + manquants]),
            (dict(uid=1000), 1, []),
        ]
        for identite, statut_attendu, appels_attendus in cas:
            with self.subTest(**identite):
                statut, erreur, appels = self.executer(["a", "b"], installes=installes, **identite)
                self.assertEqual((statut, appels), (statut_attendu, appels_attendus), erreur)
                if statut_attendu:
                    self.assertIn("missing Debian packages: " + manquants + "\n", erreur)
                    self.assertIn("apt-get install " + manquants + "\n", erreur)
                else:
                    self.assertEqual(erreur, "installer-dependances: installing %s\n" % manquants)

    def test_rien_a_installer(self):
        for identite in (dict(uid=0), dict(uid=1000), dict(uid=1000, sudo=True)):
            with self.subTest(**identite):
                self.assertEqual(self.executer(["b", "a"], installes=("alpha", "beta", "gamma", "delta"),
                                               **identite), (0, "", []))

    def test_union_des_groupes(self):
        cas = [(["a"], "alpha beta gamma"), (["b"], "beta delta"),
               (["a", "b"], "alpha beta gamma delta"), (["b", "a", "b"], "beta delta alpha gamma")]
        for groupes, attendu in cas:
            with self.subTest(groupes=groupes):
                statut, erreur, _ = self.executer(groupes)
                self.assertEqual(statut, 1)
                self.assertIn("missing Debian packages: %s\n" % attendu, erreur)

    def test_groupes_refuses(self):
        for groupes in ([], ["c"], ["a", "c"], ["../paquets/a"]):
            with self.subTest(groupes=groupes):
                statut, erreur, appels = self.executer(groupes)
                self.assertEqual((statut, appels), (2, []))
                self.assertIn("(groups: a b)", erreur)

    def test_echec_d_apt(self):
        m = Machine(tempfile.mkdtemp(dir=self.dossier), uid=0)
        m._outil("apt-get", 'echo "E: Unable to locate package delta"; exit 100')
        statut, _, erreur = lancer([self.script, "b"], {"PATH": m.bin})
        self.assertEqual(statut, 1)
        self.assertIn("E: Unable to locate package delta\n", erreur)


class Scripts(unittest.TestCase):
    """run.sh and test.sh as a user starts them."""

    def setUp(self):
        d = tempfile.TemporaryDirectory()
        self.addCleanup(d.cleanup)
        self.dossier = d.name

    def test_paquets_demandes(self):
        # each script asks for its own groups and stops when it cannot install:
        # the tests' run none of the fuzz tools, a processor's run its own
        # cross compiler alone
        base = groupe("construction") + groupe("tests")
        cas = [(["run.sh"], groupe("construction")),
               (["run.sh", "vecshow"], groupe("construction")),
               (["test.sh"], base),
               (["fuzz/run.sh"], groupe("construction") + groupe("fuzz"))]
        cas += [(["test.sh", preset], list(dict.fromkeys(base + groupe(preset))))
                for preset in ("windows", "arm64", "armhf", "s390x", "i386", "armel", "mipsel",
                               "mips64el", "ppc64el", "riscv64")]
        for arguments, paquets in cas:
            with self.subTest(arguments=arguments):
                m = Machine(tempfile.mkdtemp(dir=self.dossier))
                script = os.path.join(SOURCE, arguments[0])
                statut, sortie, erreur = lancer([script] + arguments[1:], {"PATH": m.bin},
                                                cwd=self.dossier)
                self.assertEqual((statut, sortie), (1, b""), erreur)
                if arguments[0] != "fuzz/run.sh":
                    self.assertTrue(erreur.startswith(arguments[0] + ": packages\n"), erreur)
                self.assertIn("missing Debian packages: %s\n" % " ".join(paquets), erreur)
        # what building needs, and none of the test or fuzz tools
        self.assertTrue({"g++", "cmake", "make"} <= set(groupe("construction")))
        self.assertFalse(set(groupe("construction")) & set(groupe("tests") + groupe("fuzz")))
        # one cross compiler per processor's group
        for preset in ("arm64", "armhf", "s390x"):
            with self.subTest(groupe=preset):
                self.assertEqual(len([p for p in groupe(preset) if p.startswith("g++-")]), 1)

    def test_appel_par_sh_et_par_lien(self):
        # "sh ~/vecteurs/run.sh" and a symbolic link to the script elsewhere:
        # each reaches its first step from the repository, whatever the
        # caller's directory
        liens = os.path.join(self.dossier, "liens")
        os.mkdir(liens)
        for script, premier in (("run.sh", "run.sh: packages\n"), ("test.sh", "test.sh: packages\n"),
                                ("fuzz/run.sh", "")):
            lien = os.path.join(liens, script.replace("/", "-"))
            os.symlink(os.path.join(SOURCE, script), lien)
            manieres = {"sh": ["/bin/sh", os.path.join(SOURCE, script)], "lien": [lien],
                        "sh et lien": ["/bin/sh", lien]}
            for maniere, arguments in manieres.items():
                with self.subTest(script=script, maniere=maniere):
                    m = Machine(tempfile.mkdtemp(dir=self.dossier))
                    statut, sortie, erreur = lancer(arguments, {"PATH": m.bin}, cwd=liens)
                    self.assertEqual((statut, sortie), (1, b""), erreur)
                    self.assertTrue(erreur.startswith(premier), erreur)
                    self.assertIn("missing Debian packages: ", erreur)
                    self.assertNotIn("Illegal option", erreur)
                    self.assertNotIn("No such file", erreur)

    def env_construit(self, groupes=("construction",), **autres):
        """The groups' packages reported installed; the build the tests use."""
        m = Machine(tempfile.mkdtemp(dir=self.dossier),
                    installes=[p for g in groupes for p in groupe(g)])
        env = env_base()
        env.update(PATH=m.bin + os.pathsep + env["PATH"], VEC_BUILD_DIR=BUILD, VEC_JOBS="1")
        env.update(autres)
        return env

    @seulement_sous("linux", "run.sh builds and runs the Linux programs")
    def test_programmes_dans_le_dossier_de_l_appelant(self):
        # a copy of the repository with a build of its own: the user's tree
        # and its build directory are left alone
        copie = os.path.join(self.dossier, "depot")
        shutil.copytree(SOURCE, copie, symlinks=True,
                        ignore=shutil.ignore_patterns(".git", "build*", "__pycache__"))
        construction = os.path.join(copie, "build")
        ici = os.path.join(self.dossier, "ici")
        os.mkdir(ici)
        run = os.path.join(copie, "run.sh")
        avant = set(os.listdir(copie))
        env = self.env_construit(VEC_JOBS="4")
        del env["VEC_BUILD_DIR"]
        statut, sortie, erreur = lancer([run], env, cwd=ici, entree=b"2\n1.5\n2\n4\n8\nv.txt\n\n")
        self.assertEqual((statut, sortie), (0, sortie_vecprod(2, forme_console(11.0))), erreur)
        # the first run configures the repository's build directory
        self.assertEqual(erreur, "run.sh: packages\nrun.sh: configure %s\nrun.sh: build (4 jobs)\n"
                         % construction)
        with open(os.path.join(ici, "v.txt"), "rb") as f:
            self.assertEqual(f.read(), b"1.5;4\r\n2;8\r\n")
        self.assertEqual(set(os.listdir(copie)), avant | {"build"})

        # a later run only checks the build; one job is said in the singular
        statut, sortie, erreur = lancer([run, "vecshow"], self.env_construit(VEC_JOBS="1", VEC_BUILD_DIR=""),
                                        cwd=ici, entree=b"v.txt\n\n")
        self.assertEqual((statut, erreur), (0, "run.sh: packages\nrun.sh: build (1 job)\n"))
        self.assertEqual(sortie, sortie_vecshow([forme_console(1.5), forme_console(2.0)],
                                                [forme_console(4.0), forme_console(8.0)]))

    def test_arguments_refuses(self):
        cas = [(["autre"], {}, "usage: ./run.sh [vecprod|vecshow]\n"),
               (["vecprod", "vecshow"], {}, "usage: ./run.sh [vecprod|vecshow]\n"),
               ([], {"VEC_JOBS": "0"}, "run.sh: packages\nrun.sh: VEC_JOBS must be a positive number\n"),
               ([], {"VEC_JOBS": "tous"}, "run.sh: packages\nrun.sh: VEC_JOBS must be a positive number\n")]
        for arguments, env, attendu in cas:
            with self.subTest(arguments=arguments, env=env):
                statut, sortie, erreur = lancer([os.path.join(SOURCE, "run.sh")] + arguments,
                                                self.env_construit(**env), cwd=self.dossier)
                self.assertEqual((statut, sortie, erreur), (2, b"", attendu))

    def test_echec_de_construction_montre_le_compilateur(self):
        # a new build directory, where every compilation of the project's own
        # sources fails as a compiler error would; the configure checks pass
        lanceur = os.path.join(self.dossier, "lanceur")
        with open(lanceur, "w") as f:
            f.write('#!%s\nfor a; do case "$a" in %s/*.cpp)\n'
                    '  echo "$a:1:1: error: expected declaration" >&2; exit 1;; esac; done\n'
                    'exec "$@"\n' % (BASH, SOURCE))
        os.chmod(lanceur, 0o755)
        cas = [("run.sh", ("construction",), ""),
               ("test.sh", ("construction", "tests"), " (default)")]
        for script, groupes, preset in cas:
            with self.subTest(script=script):
                construction = tempfile.mkdtemp(dir=self.dossier)
                env = self.env_construit(groupes, VEC_BUILD_DIR=construction,
                                         CMAKE_CXX_COMPILER_LAUNCHER=lanceur)
                statut, sortie, erreur = lancer([os.path.join(SOURCE, script)], env,
                                                cwd=self.dossier, entree=b"2\n")
                self.assertEqual((statut, sortie), (1, b""), erreur)
                self.assertTrue(erreur.startswith(
                    "{0}: packages\n{0}: configure {1}{2}\n{0}: build (1 job)\n".format(
                        script, construction, preset)), erreur)
                self.assertRegex(erreur, r"\n%s/\S+\.cpp:1:1: error: expected declaration\n" % SOURCE)
                self.assertIn("%s: failed: cmake --build" % script, erreur)
                self.assertNotIn("%s: tests" % script, erreur)
                self.assertTrue(os.path.isfile(os.path.join(construction, "construction.log")))

if __name__ == "__main__":
    unittest.main()
