"""The report's location lines name the routine, the line and the source
file, relative to the project root, from the program's debug information:
the named line of the source is the one where the failure arose."""
import os
import re
import tempfile
import unittest

from commun import CODE_ECHEC, VECPROD, VECSHOW, executer, verifier_rapport

SOURCE = os.environ.get("VEC_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
_LIEU = re.compile(rb"  \$[0-9A-F]{16}  (?P<r>[^\r\n]+?),  line (?P<n>[1-9][0-9]*) of (?P<p>[^\r\n]+)")


def lieux_nommes(erreur):
    """(routine, source, line text) of each named location line, in order."""
    resultat = []
    for ligne in erreur.split(b"\r\n")[2:]:
        m = _LIEU.fullmatch(ligne)
        if not m:
            continue
        chemin = m.group("p").decode()
        texte = ""
        if not os.path.isabs(chemin) and os.path.isfile(os.path.join(SOURCE, chemin)):
            with open(os.path.join(SOURCE, chemin), encoding="utf-8") as f:
                lignes = f.read().split("\n")
            n = int(m.group("n"))
            texte = lignes[n - 1] if n <= len(lignes) else ""
        resultat.append((m.group("r").decode(), chemin, texte))
    return resultat


class LignesDeLieu(unittest.TestCase):

    def test_routines_lignes_et_sources(self):
        # each expected frame: routine, source, a text its named line holds
        table = [
            ("empty vectors", VECPROD, b"0\n", None,
             [("UTableau::PRODCROISE", "Unites/UTableau.cpp", "FLOTTANT_VERIFIER"),
              ("Vecprod::DIALOGUE", "vecprod/Dialogue.cpp", "PRODCROISE("),
              ("EXECUTER_PROGRAMME", "programme/Programme.cpp", "DIALOGUE()")]),
            ("overflow", VECPROD, b"1\n1e200\n1e200\n", None,
             [("UTableau::PRODCROISE", "Unites/UTableau.cpp", "FLOTTANT_VERIFIER"),
              ("Vecprod::DIALOGUE", "vecprod/Dialogue.cpp", "PRODCROISE(")]),
            ("missing file", VECSHOW, b"absent\n", None,
             [("UFichierTexte::CHARGER_TWIN", "Unites/UFichierTexte.cpp", "IOCHECK"),
              ("Vecshow::DIALOGUE", "vecshow/Dialogue.cpp", "CHARGER_TWIN(")]),
            ("rejected field", VECSHOW, b"f\n", b"abc;1\r\n",
             [("UFichierTexte::CHARGER_TWIN", "Unites/UFichierTexte.cpp", "VALEUR_CHAMP("),
              ("Vecshow::DIALOGUE", "vecshow/Dialogue.cpp", "CHARGER_TWIN(")]),
        ]
        for nom, programme, entree, contenu, attendus in table:
            with self.subTest(nom), tempfile.TemporaryDirectory() as d:
                if contenu is not None:
                    with open(os.path.join(d, "f"), "wb") as f:
                        f.write(contenu)
                r = executer(programme, entree, cwd=d)
                self.assertEqual(r.statut, CODE_ECHEC)
                verifier_rapport(self, r.erreur)
                lieux = lieux_nommes(r.erreur)
                # the expected frames appear in this order, each on its line
                routines = [l[0] for l in lieux]
                position = -1
                for routine, chemin, texte in attendus:
                    self.assertIn(routine, routines[position + 1:], "%s: %r" % (routine, r.erreur))
                    position = routines.index(routine, position + 1)
                    self.assertEqual(lieux[position][1], chemin, r.erreur)
                    self.assertIn(texte, lieux[position][2], "%s: %r" % (routine, r.erreur))


if __name__ == "__main__":
    unittest.main()
