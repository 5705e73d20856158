"""The report's location lines name the routine, the line and the source
file, relative to the project root, from the program's debug information:
the named line of the source is the one where the failure arose."""
import os
import re
import tempfile
import unittest

from commun import (CODE_ECHEC, INVITE_ENTREE, VECPROD, VECSHOW, controler, executer,
                    forme_console, invites, listage, seulement_sous, sortie_vecprod,
                    verifier_rapport, INVITE_N, LIBELLE_PRODUIT, INVITE_SORTIE, CRLF)
from test_durcissement import limite_de_taille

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


def premier_lieu(erreur, routine):
    """(source, line number) of the first location line of the routine."""
    for ligne in erreur.split(b"\r\n")[2:]:
        m = _LIEU.fullmatch(ligne)
        if m and m.group("r").decode() == routine:
            return m.group("p").decode(), int(m.group("n"))
    return None


def ligne_de(chemin, *textes):
    """The number of the source line that holds the last of textes, each
    looked for from the line after the previous one's."""
    with open(os.path.join(SOURCE, chemin), encoding="utf-8") as f:
        lignes = f.read().split("\n")
    i = -1
    for texte in textes:
        i = next(j for j in range(i + 1, len(lignes)) if texte in lignes[j])
    return i + 1


DISK_FULL = "EInOutError: Disk Full"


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
             [("UFichierTexte::CHARGER_VECTEURS", "Unites/UFichierTexte.cpp", "IOCHECK"),
              ("UFichierTexte::CHARGER_TWIN", "Unites/UFichierTexte.cpp", "CHARGER_VECTEURS("),
              ("Vecshow::DIALOGUE", "vecshow/Dialogue.cpp", "CHARGER_TWIN(")]),
            ("rejected field", VECSHOW, b"f\n", b"abc;1\r\n",
             [("UFichierTexte::CHARGER_VECTEURS", "Unites/UFichierTexte.cpp", "VALEUR_CHAMP("),
              ("UFichierTexte::CHARGER_TWIN", "Unites/UFichierTexte.cpp", "CHARGER_VECTEURS("),
              ("Vecshow::DIALOGUE", "vecshow/Dialogue.cpp", "CHARGER_TWIN(")]),
            ("missing directory", VECPROD, b"1\n2\n3\nabsent/f\n", None,
             [("UFichierTexte::SAUVER_VECTEURS", "Unites/UFichierTexte.cpp", "IOCHECK"),
              ("UFichierTexte::SAUVER_TWIN", "Unites/UFichierTexte.cpp", "SAUVER_VECTEURS("),
              ("Vecprod::DIALOGUE", "vecprod/Dialogue.cpp", "SAUVER_TWIN(")]),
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


@seulement_sous("linux", "a file size limit (RLIMIT_FSIZE)")
class ControleDeChaqueEcriture(unittest.TestCase):
    """Standard output a file under a size limit: the write statement that
    crosses it is reported at its own check, the line right after it, not at
    a later one; a statement of the file-name prompt that both dialogues
    share, there, with the dialogue that asked on the next line."""

    def verifier(self, programme, entree, avant, ecritures):
        """ecritures: (bytes of a write statement, and where its failure is
        reported: the routine, its source, the texts that find the line that
        hands the bytes over, and the dialogue expected right after it or
        None; or None for the writes of a routine not under test here); the
        limit is put at the start of each one's bytes and one byte into
        them. The check expected is the line after the hand-over, whatever it
        holds: a check missing there must not move the expectation along."""
        tout = b"".join(e for e, _ in ecritures)
        debut = 0
        for octets, lieu in ecritures:
            if lieu is None:
                debut += len(octets)
                continue
            routine, chemin, textes, appelant = lieu
            attendu = (chemin, ligne_de(chemin, *textes) + 1)
            for limite in (debut, debut + 1):
                nom = "limit %d, in %r" % (limite, octets)
                with self.subTest(nom), tempfile.TemporaryDirectory() as d:
                    for n, contenu in avant.items():
                        with open(os.path.join(d, n), "wb") as f:
                            f.write(contenu)
                    chemin_sortie = os.path.join(d, "sortie")
                    with open(chemin_sortie, "wb") as sortie:
                        r = executer(programme, entree, cwd=d, stdout=sortie,
                                     preexec_fn=limite_de_taille(limite))
                    controler(self, r, b"", DISK_FULL, nom)
                    with open(chemin_sortie, "rb") as f:
                        self.assertEqual(f.read(), tout[:limite], nom)
                    self.assertEqual(premier_lieu(r.erreur, routine), attendu,
                                     "%s: %r" % (nom, r.erreur))
                    if appelant is not None:
                        routines = [l[0] for l in lieux_nommes(r.erreur)]
                        self.assertEqual(routines[:2], [routine, appelant], "%s: %r" % (nom, r.erreur))
            debut += len(octets)

    # the name's prompt, in both programs: the shared routine's hand-over
    NOM = ("Flux::DEMANDER_NOM", "flux/Demande.cpp", ("void DEMANDER_NOM(", "ECRIRE_TEXTE_FIN(INVITE)"))

    def test_vecprod(self):
        c = "vecprod/Dialogue.cpp"
        self.verifier(VECPROD, b"1\n4.5\n2\nf\n\n", {}, [
            (INVITE_N, ("Vecprod::DIALOGUE", c, ('ECRIRE_TEXTE("n = ")', "FIN_ECRITURE()"), None)),
            (invites(1) * 2, None),
            (LIBELLE_PRODUIT, ("Vecprod::DIALOGUE", c, ('ECRIRE_TEXTE("Produit croise = ")', "FIN_ECRITURE()"), None)),
            (forme_console(9.0) + CRLF, ("Vecprod::DIALOGUE", c, ("ECRIRE_FIN_LIGNE()", "FIN_ECRITURE()"), None)),
            (INVITE_SORTIE, self.NOM + ("Vecprod::DIALOGUE",)),
        ])

    def test_vecshow(self):
        c = "vecshow/Dialogue.cpp"
        self.verifier(VECSHOW, b"v.txt\n\n", {"v.txt": b"1.5;3\r\n"}, [
            (INVITE_ENTREE, self.NOM + ("Vecshow::DIALOGUE",)),
            (b"Tableau 1 :" + CRLF, ("Vecshow::DIALOGUE", c, ('ECRIRE_LIGNE("Tableau 1 :")',), None)),
            (listage([forme_console(1.5)]), None),
            (b"Tableau 2 :" + CRLF, ("Vecshow::DIALOGUE", c, ('ECRIRE_LIGNE("Tableau 2 :")',), None)),
        ])


def fichier_de_taille(taille):
    """The two vectors of a twin file of exactly taille bytes (at least 16):
    lines "12;456" but the last, whose two integers make up the rest."""
    q = taille // 8 - 1
    reste = taille - 8 * q - 3  # the last line's digits, 5 to 12
    a, b = [12.0] * q, [456.0] * q
    a.append(float("1" * (reste // 2)))
    b.append(float("2" * (reste - reste // 2)))
    return a, b


@seulement_sous("linux", "a device that refuses every write (/dev/full)")
class BlocsDuFichierRefuses(unittest.TestCase):
    """The twin file saved to a device that refuses every write: the first
    full 256-byte block goes out at the line write that completes it, and its
    refusal is reported there; a file shorter than a block is written, and
    refused, at the close."""

    def test_taille_du_fichier(self):
        c = "Unites/UFichierTexte.cpp"
        ligne = ligne_de(c, "void SAUVER_VECTEURS(", "FICHIER_ECRIRE_LIGNE(") + 1
        fermeture = ligne_de(c, "void SAUVER_VECTEURS(", "FICHIER_FERMER(") + 1
        for taille, attendu in ((255, fermeture), (256, ligne), (257, ligne), (512, ligne)):
            with self.subTest(taille=taille):
                a, b = fichier_de_taille(taille)
                self.assertEqual(sum(len(b"%d;%d\r\n" % (x, y)) for x, y in zip(a, b)), taille)
                entree = b"%d\n" % len(a) + b"".join(b"%d\n" % x for x in a + b) + b"/dev/full\n\n"
                r = executer(VECPROD, entree)
                self.assertEqual(r.statut, CODE_ECHEC, r.erreur)
                self.assertEqual(verifier_rapport(self, r.erreur), DISK_FULL)
                self.assertTrue(r.sortie.startswith(INVITE_N) and r.sortie.endswith(INVITE_SORTIE))
                self.assertEqual(premier_lieu(r.erreur, "UFichierTexte::SAUVER_VECTEURS"), (c, attendu),
                                 r.erreur)


if __name__ == "__main__":
    unittest.main()
