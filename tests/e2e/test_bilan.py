"""The end of ./test.sh (.ci/bilan.py), on a real ctest run of a small
project made here: tests that pass, fail with their output, skip themselves
whole, or skip cases inside them as the end-to-end and unit tests do."""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("VEC_SOURCE", "")
BILAN = os.path.join(SOURCE, ".ci", "bilan.py")

# name, shell command, whether it skips itself whole (status 77)
ESSAIS = [
    ("passe", "echo fine", False),
    # ends after the next one in a parallel run, and is still listed first
    ("echoue", "echo first line; echo second line >&2; sleep 1; exit 3", False),
    ("vide", "exit 1", False),
    ("saute_entier", "echo no display here; exit 77", True),
    ("e2e.cas", "echo \"test_a (m.C.test_a) ... skipped 'only on windows'\"; "
                "echo \"test_b (m.C.test_b) [x=1] ... skipped 'no qemu'\"", False),
    ("unitaire", "printf '%s\\n' '[ RUN      ] Suite.Cas' 'x.cpp:3: Skipped' 'needs a terminal' "
                 "'[  SKIPPED ] Suite.Cas (0 ms)'", False),
]


class Bilan(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        d = cls.temp.name
        with open(os.path.join(d, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.25)\nproject(essai NONE)\nenable_testing()\n")
            for nom, commande, saute in ESSAIS:
                f.write("add_test(NAME %s COMMAND sh -c [==[%s]==])\n" % (nom, commande))
                if saute:
                    f.write("set_tests_properties(%s PROPERTIES SKIP_RETURN_CODE 77)\n" % nom)
        cls.build = os.path.join(d, "build")
        subprocess.run(["cmake", "-S", d, "-B", cls.build], check=True, stdout=subprocess.DEVNULL)
        cls.journal = os.path.join(cls.build, "tests.log")
        with open(cls.journal, "wb") as f:
            statut = subprocess.run(["ctest", "--test-dir", cls.build, "--output-on-failure", "-j2"],
                                    stdout=f, stderr=subprocess.STDOUT).returncode
        assert statut != 0, "ctest passed a run with failures"

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def bilan(self, *arguments):
        p = subprocess.run([sys.executable, BILAN] + list(arguments), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        return p.returncode, p.stdout.decode(), p.stderr.decode()

    def test_resume(self):
        statut, sortie, erreur = self.bilan(self.build, self.journal)
        self.assertEqual((statut, erreur), (0, ""))
        lignes = sortie.split("\n")
        # the counts, each failure named, each skipped case with its reason
        self.assertEqual(lignes[:4], ["passed: 3 of 6 tests", "failed: 2",
                                      "  echoue (Failed)", "  vide (Failed)"])
        debut = lignes.index("skipped: 4 cases")
        self.assertEqual(sorted(lignes[debut + 1:debut + 5]),
                         ["  Suite.Cas: needs a terminal", "  m.C.test_a: only on windows",
                          "  m.C.test_b [x=1]: no qemu", "  saute_entier: no display here"])
        # each failure in full, standard error too; the log's path last
        texte = "\n".join(lignes)
        self.assertIn("\nechoue (Failed), its whole output:\n", texte)
        self.assertIn("    first line\n    second line\n", texte)
        self.assertIn("\nvide (Failed), its whole output:\n    (no output)\n", texte)
        self.assertEqual(lignes[-2:], ["full log: " + self.journal, ""])
        # the passing test's output is not shown
        self.assertNotIn("fine", texte)

    def test_ctest_sans_test(self):
        with tempfile.TemporaryDirectory() as d:
            journal = os.path.join(d, "tests.log")
            with open(journal, "w") as f:
                subprocess.run(["ctest", "--test-dir", d], stdout=f, stderr=subprocess.STDOUT)
            statut, sortie, _ = self.bilan(d, journal)
            self.assertEqual(statut, 0)
            self.assertIn("passed: 0 of 0 tests\n", sortie)
            self.assertIn("ctest ran no test; its output:\n    ", sortie)
            self.assertIn("No tests were found", sortie)

    def test_arguments(self):
        self.assertEqual(self.bilan(self.build)[0], 2)
        self.assertEqual(self.bilan(self.build, os.path.join(self.build, "absent.log"))[0], 1)


if __name__ == "__main__":
    unittest.main()
