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
import re
import tempfile
import unittest

from commun import (CODE_ECHEC, PLATEFORME, VECPROD, VECSHOW, env_base, env_precharge, executer,
                    seulement_sous, verifier_rapport)

OUT_OF_MEMORY = "EOutOfMemory: Out of memory"
BUILD = os.environ.get("VEC_BUILD", "")
BIBLIOTHEQUE = os.path.join(BUILD, "bin", "libmalloc_refuse.so")


def sous_sanitizers():
    if PLATEFORME != "linux":
        return False
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
        return any(l.strip() in ("VEC_SANITIZE:BOOL=ON", "VEC_SANITIZE:BOOL=TRUE") for l in f)


# Names longer than a string's own buffer, for the platform's create and
# open: 60 bytes, and 300 bytes through two directories (made first).
NOM_60 = b"un_nom_de_fichier_de_soixante_octets_pour_la_plateforme1.txt"
REP_300 = b"r" * 99 + b"/" + b"s" * 99 + b"/"
NOM_300 = REP_300 + b"f" * 98 + b".t"
assert len(NOM_60) == 60 and len(NOM_300) == 300

# (name, program, stdin, files made first, the run's own report line or None)
SCENARIOS = [
    ("vecprod saves", VECPROD, b"2\n1.5\n2\n3\n4\nf.txt\n\n", {}, None),
    ("vecprod, a missing directory", VECPROD, b"2\n1.5\n2\n3\n4\nnodir\\f.txt\n\n", {},
     "EInOutError: Invalid filename"),
    ("vecprod, a name with a byte 0", VECPROD, b"1\n1\n1\na\x00b\n\n", {},
     "EInOutError: Unknown Run-Time error : 123"),
    # Long names refused by the platform; raising "Invalid filename", a
    # text longer than a string's own buffer, must not need memory either.
    ("vecprod, a 300-byte name of one part", VECPROD, b"2\n1.5\n2\n3\n4\n" + b"n" * 300 + b"\n\n", {},
     "EInOutError: Invalid filename"),
    ("vecshow, a missing directory in a 300-byte name", VECSHOW, NOM_300 + b"\n\n", {},
     "EInOutError: Invalid filename"),
    ("vecshow lists", VECSHOW, b"v.txt\n\n", {"v.txt": b"1.5;3\r\n2;4\r\n"}, None),
    ("vecshow, a field refused", VECSHOW, b"v.txt\n\n", {"v.txt": b"1;2\r\n" + b"x" * 40 + b";1\r\n"},
     "EConvertError: \"" + "x" * 40 + "\" is an invalid float"),
]

# The same walk through the platform's create and open under names that a
# string would hold on the heap: there a refusal is raised where memory was
# asked for or at the check after the operation, never at the program's top.
SCENARIOS_NOMS_LONGS = [
    ("vecprod saves under a 60-byte name", VECPROD, b"2\n1.5\n2\n3\n4\n" + NOM_60 + b"\n\n", {}, None),
    ("vecprod saves under a 300-byte name", VECPROD, b"2\n1.5\n2\n3\n4\n" + NOM_300 + b"\n\n",
     {REP_300.decode(): None}, None),
    ("vecshow lists a file of a 60-byte name", VECSHOW, NOM_60 + b"\n\n", {NOM_60.decode(): b"1.5;3\r\n"},
     None),
    ("vecshow lists a file of a 300-byte name", VECSHOW, NOM_300 + b"\n\n",
     {NOM_300.decode(): b"1.5;3\r\n"}, None),
    # a missing file: its directory is looked at to tell 2 from 3
    ("vecshow, a missing file of a 60-byte name", VECSHOW, NOM_60 + b"\n\n", {},
     "EInOutError: File not found"),
]


def lancer_refusant(programme, entree, avant, n, compte=None):
    """A run in a new directory holding the files avant (relative name: bytes,
    or None for a directory), under the allocator that refuses from its nth
    request on (counting them into the file compte when given); the result,
    and every file below the directory afterwards (relative name: bytes)."""
    with tempfile.TemporaryDirectory() as d:
        for fichier, contenu in avant.items():
            chemin = os.path.join(d, fichier)
            os.makedirs(os.path.dirname(chemin), exist_ok=True)
            if contenu is not None:
                with open(chemin, "wb") as f:
                    f.write(contenu)
        env = dict(env_precharge(env_base(), BIBLIOTHEQUE), VEC_MALLOC_REFUS=str(n))
        if compte:
            env["VEC_MALLOC_COMPTE"] = compte
        r = executer(programme, entree, cwd=d, env=env)
        fichiers = {}
        for dossier, _, noms in os.walk(d):
            for nom in noms:
                chemin = os.path.join(dossier, nom)
                with open(chemin, "rb") as f:
                    fichiers[os.path.relpath(chemin, d)] = f.read()
        return r, fichiers


@seulement_sous("linux", "an allocator preloaded into the programs (LD_PRELOAD)")
@unittest.skipIf(sous_sanitizers(), "the sanitizer's allocator replaces malloc, so no allocator "
                 "can be preloaded; the default build runs these cases")
class MemoireRefusee(unittest.TestCase):

    def test_a_chaque_requete(self):
        self.assertTrue(os.path.exists(BIBLIOTHEQUE), BIBLIOTHEQUE)
        for nom, programme, entree, avant, propre in SCENARIOS:
            with self.subTest(nom):
                self.parcourir(programme, entree, avant, propre)

    def test_noms_longs_a_chaque_requete(self):
        self.assertTrue(os.path.exists(BIBLIOTHEQUE), BIBLIOTHEQUE)
        for nom, programme, entree, avant, propre in SCENARIOS_NOMS_LONGS:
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
                ligne = verifier_rapport(self, r.erreur)
                self.assertIn(ligne, (OUT_OF_MEMORY, propre), contexte)
                self.assertTrue(temoin.sortie.startswith(r.sortie), contexte)
                if ligne == OUT_OF_MEMORY:
                    self.assertFalse(leve_au_sommet(r.erreur), "%s: first location %r"
                                     % (contexte, lieux(r.erreur)[:1]))
            else:
                self.assertEqual(r.erreur, b"", contexte)
                self.assertEqual(r.sortie, temoin.sortie, contexte)
                self.assertEqual(fichiers, fichiers_temoin, contexte)

    def lancer(self, programme, entree, avant, n, compte=None):
        """The run, and every file of its directory afterwards (name: bytes)."""
        return lancer_refusant(programme, entree, avant, n, compte)


SOURCE = os.environ.get("VEC_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
# A location line with its source known; the routine's name may be missing,
# since naming it needs memory.
_LIEU = re.compile(rb"  \$[0-9A-F]{16}(?:  [^\r\n]+?, )? line (?P<n>[1-9][0-9]*) of (?P<p>[^\r\n]+)")


def lieux(erreur):
    """(source, text of the named line) of each location line, in order; None
    for a line whose source is not known."""
    resultat = []
    for ligne in erreur.split(b"\r\n")[2:]:
        m = _LIEU.fullmatch(ligne)
        if not m:
            resultat.append(None)
            continue
        chemin = m.group("p").decode()
        texte = ""
        if os.path.isfile(os.path.join(SOURCE, chemin)):
            with open(os.path.join(SOURCE, chemin), encoding="utf-8") as f:
                lignes = f.read().split("\n")
            n = int(m.group("n"))
            texte = lignes[n - 1] if n <= len(lignes) else ""
        resultat.append((chemin, texte))
    return resultat


def dans_l_ordre(appelants, suite):
    """Does each caller show on a location line of SUITE, in the order given?
    A routine that the optimiser kept out of line between two of them (a slow
    path's own frame) may show between them; a caller's line that is missing
    is not."""
    i = 0
    for x in suite:
        if i < len(appelants) and x is not None and x[0] == appelants[i][0] and appelants[i][1] in x[1]:
            i += 1
    return i == len(appelants)


def leve_au_sommet(erreur):
    """Is the memory failure of this report located at the top of the
    program, which catches what a refusal that no one checked has thrown (a
    platform call's own copy of a name, say), or unlocated? The start-up that
    finds no memory for raising at all is reported there too, rightly."""
    l = lieux(erreur)
    if not l or l[0] is None:
        return True
    return l[0][0] == "programme/Programme.cpp" and "if (!PRET)" not in l[0][1]


LONG_NOM = b"un_nom_de_fichier_de_quarante_octets.txt"
# (name, program, stdin, files made first, where the refusal must be
# reported: the source and a text of the first location line, then the
# source and a text of each caller up to the unit's routine, on the location
# lines after it in that order: the caller whose copy it was first)
POINTS = [
    ("vecprod, a typed name longer than the string's own buffer", VECPROD,
     b"2\n1.5\n2\n3\n4\n" + LONG_NOM + b"\n\n", {},
     ("flux/Flux.cpp", "LEVER_CODE(CODE_MEMOIRE)"),
     [("flux/Console.cpp", "FLUX_LIRE_LIGNE("), ("flux/Demande.cpp", "LIRE_LIGNE()")]),
    ("vecprod, that name copied into the file record", VECPROD,
     b"2\n1.5\n2\n3\n4\n" + LONG_NOM + b"\n\n", {},
     ("flux/Fichier.cpp", "LEVER_CODE(CODE_MEMOIRE)"),
     [("Unites/UFichierTexte.cpp", "FICHIER_ASSIGNER("), ("Unites/UFichierTexte.cpp", "SAUVER_VECTEURS(")]),
    ("vecshow, a file line across the end of the file's buffer", VECSHOW, b"v.txt\n\n",
     {"v.txt": b"1;2\r\n" + b" " * 200 + b"1.5;" + b" " * 100 + b"2\r\n"},
     ("flux/Flux.cpp", "LEVER_CODE(CODE_MEMOIRE)"),
     [("flux/Flux.cpp", "FLUX_LIRE_LIGNE("), ("Unites/UFichierTexte.cpp", "FICHIER_PRENDRE_LIGNE("),
      ("Unites/UFichierTexte.cpp", "CHARGER_VECTEURS(")]),
    # A line that starts short of the buffer's end but runs on long past it:
    # its first bytes, kept aside, go into the line's string with the rest.
    ("vecshow, a long file line begun near the end of the file's buffer", VECSHOW, b"v.txt\n\n",
     {"v.txt": b"1;2\r\n3;" + b" " * 216 + b"4\r\n1.5;" + b" " * 100 + b"2\r\n"},
     ("flux/Flux.cpp", "LEVER_CODE(CODE_MEMOIRE)"),
     [("flux/Flux.cpp", "PRENDRE_LIGNE_RESERVE("), ("Unites/UFichierTexte.cpp", "FICHIER_PRENDRE_LIGNE("),
      ("Unites/UFichierTexte.cpp", "CHARGER_VECTEURS(")]),
]


@seulement_sous("linux", "an allocator preloaded into the programs (LD_PRELOAD)")
@unittest.skipIf(sous_sanitizers(), "the sanitizer's allocator replaces malloc, so no allocator "
                 "can be preloaded; the default build runs these cases")
class CopiesRefusees(unittest.TestCase):
    """Where a line or a name is copied, a refusal is "Out of memory" raised
    right there: its report's first location is the copy's own, not the
    program's top."""

    def test_chaque_copie(self):
        for nom, programme, entree, avant, premier, appelants in POINTS:
            with self.subTest(nom):
                vus = []
                for n in range(1, self.requetes(programme, entree, avant) + 1):
                    r = self.lancer(programme, entree, avant, n)
                    if r.statut != CODE_ECHEC:
                        continue
                    self.assertEqual(verifier_rapport(self, r.erreur), OUT_OF_MEMORY, r)
                    l = lieux(r.erreur)
                    vus.append(l[:3 + len(appelants)])
                    if l and l[0] is not None and l[0][0] == premier[0] and premier[1] in l[0][1]:
                        if dans_l_ordre(appelants, l[1:]):
                            break
                else:
                    self.fail("no refusal reported at %s, called from %s; first locations: %r"
                              % (premier, appelants, vus))

    def requetes(self, programme, entree, avant):
        with tempfile.TemporaryDirectory() as d:
            compte = os.path.join(d, "compte")
            r = self.lancer(programme, entree, avant, 0, compte)
            self.assertEqual(r.statut, 0, r)
            with open(compte) as f:
                return int(f.read())

    def lancer(self, programme, entree, avant, n, compte=None):
        return lancer_refusant(programme, entree, avant, n, compte)[0]


if __name__ == "__main__":
    unittest.main()
