"""The documentation's examples against real runs of the built programs:
every session, report and refusal shown in README.md, the manual pages and
the Windows README.txt must be what a run shows now (a report's addresses
aside). A change that moves a line of a routine on a report's path fails
here; `tests/e2e/exemples.py --ecrire` writes the examples again."""
import unittest

from commun import EMULE, PLATEFORME
import exemples


@unittest.skipUnless(PLATEFORME == "linux" and not EMULE,
                     "the examples are made by running the Linux programs "
                     "directly, on a terminal and by name in a shell, which the "
                     "launcher of the Windows and emulated builds does not allow")
class ExemplesDeLaDocumentation(unittest.TestCase):

    def test_chaque_exemple_comme_une_execution(self):
        differences, inconnus = exemples.comparer()
        self.assertEqual(inconnus, [], "example blocks that no run makes")
        if differences:
            self.fail("examples that differ from a run (write them again with "
                      "tests/e2e/exemples.py --ecrire):\n"
                      + "\n".join(exemples.montrer(d) for d in differences))

    def test_chaque_exemple_est_dans_un_fichier(self):
        trouves = exemples.exemples_des_fichiers()
        for nom in exemples.EXEMPLES:
            with self.subTest(nom):
                self.assertIn(nom, trouves, "an example that no file shows")


class Comparaison(unittest.TestCase):
    """The comparison itself, on blocks made here: addresses never count,
    anything else does."""

    RAPPORT = ["An unhandled exception occurred at $000055C641A42D8C:",
               "EInOutError: Invalid filename",
               "  $000055C641A42D8C  UFichierTexte::SAUVER_TWIN,  line 83 of Unites/UFichierTexte.cpp",
               "  $000055C641A410E2  main,  line 30 of vecprod/vecprod.cpp",
               "  $00007F886E42524A"]

    def test_ce_qui_compte(self):
        autre = [l.replace("$000055C6", "$00005599") for l in self.RAPPORT]
        cas = [
            ("other addresses", autre, True),
            ("a moved line", [l.replace("line 83", "line 84") for l in self.RAPPORT], False),
            ("another file", [l.replace("vecprod/vecprod.cpp", "vecprod/main.cpp") for l in self.RAPPORT], False),
            ("another routine", [l.replace("SAUVER_TWIN", "CHARGER_TWIN") for l in self.RAPPORT], False),
            ("another message", [l.replace("Invalid filename", "Access denied") for l in self.RAPPORT], False),
            ("a caller less", self.RAPPORT[:-1], False),
        ]
        for nom, lignes, egal in cas:
            with self.subTest(nom):
                self.assertEqual(exemples._sans_adresses(lignes) == exemples._sans_adresses(self.RAPPORT), egal)

    def test_reecrire_garde_les_adresses(self):
        run = [l.replace("$000055C6", "$00005599").replace("line 83", "line 90") for l in self.RAPPORT]
        ecrit = exemples._garder_adresses(self.RAPPORT, run)
        self.assertEqual(ecrit, [l.replace("line 83", "line 90") for l in self.RAPPORT])

    def test_blocs_marques(self):
        lignes = ["texte", "<!-- exemple a -->", "", "    x", "", "<!-- /exemple -->",
                  ".. fin"]
        (b,) = exemples.blocs("f.md", lignes)
        self.assertEqual((b.nom, lignes[b.debut:b.fin], b.marge), ("a", ["    x"], "    "))
        lignes = ['.EX', '.\\" exemple b', "$ od \\-c f", '.\\" /exemple', '.EE']
        (b,) = exemples.blocs("f.1", lignes)
        self.assertEqual((b.nom, lignes[b.debut:b.fin]), ("b", ["$ od \\-c f"]))
        self.assertEqual(b.rendre(["$ printf '\\n' - .x"]), ["$ printf \\(aq\\en\\(aq \\- .x"])
        self.assertEqual(b.rendre([".x"]), ["\\&.x"])
        for faux in (["<!-- exemple a -->"], ["<!-- /exemple -->"],
                     ["<!-- exemple a -->", "<!-- exemple b -->"]):
            with self.subTest(faux):
                self.assertRaises(ValueError, exemples.blocs, "f.md", faux)


if __name__ == "__main__":
    unittest.main()
