#!/usr/bin/env python3
"""The end of a test run, short: how many tests passed and which failed, the
cases that were skipped with their reasons, each failed test's output in
full, and where the whole log is. Read from ctest's own output (LOG, saved
by test.sh) and from its detailed log (BUILD/Testing/Temporary/LastTest.log),
which holds every test's output.

    .ci/bilan.py BUILD_DIR LOG
"""
import os
import re
import sys

from sauts import sauts

# 12/448 Test  #7: e2e.test_vecprod ..........   Passed   12.34 sec
# 13/448 Test  #9: name ......................***Failed    0.50 sec
ETAT = re.compile(r"^\s*\d+/\d+ Test\s+#(?P<numero>\d+): (?P<nom>\S+) \.*\s*(?:\*\*\*)?(?P<etat>.+?)\s+[\d.]+ sec$")
# in LastTest.log: "N/M Test: name", then its output between two markers
DEBUT = re.compile(r"^\d+/\d+ Test: (?P<nom>.+)$")
SEPARATEUR = "-" * 58
FIN = "<end of output>"


def etats(lignes):
    """(name, state) of every test that ran, in the order the project lists
    them: a parallel run ends them in an order that changes from run to run."""
    trouves = [m for m in map(ETAT.match, lignes) if m]
    trouves.sort(key=lambda m: int(m.group("numero")))
    return [(m.group("nom"), m.group("etat")) for m in trouves]


def sorties(lignes):
    """Each test's output, by name."""
    resultat, nom, sortie = {}, None, None
    for i, ligne in enumerate(lignes):
        m = DEBUT.match(ligne)
        if m:
            nom, sortie = m.group("nom"), None
        elif nom is not None and sortie is None and ligne == SEPARATEUR and i > 0 \
                and lignes[i - 1] == "Output:":
            sortie = []
        elif sortie is not None:
            if ligne == FIN:
                resultat[nom] = sortie
                nom, sortie = None, None
            else:
                sortie.append(ligne)
    return resultat


def pluriel(n, mot):
    return "%d %s%s" % (n, mot, "" if n == 1 else "s")


def bilan(lignes_ctest, lignes_detail, journal):
    """The summary's lines."""
    tous = etats(lignes_ctest)
    echecs = [(nom, etat) for nom, etat in tous if etat not in ("Passed", "Skipped")]
    sautes = [nom for nom, etat in tous if etat == "Skipped"]
    passes = len(tous) - len(echecs) - len(sautes)
    lignes = ["passed: %d of %s" % (passes, pluriel(len(tous), "test"))]
    lignes.append("failed: %d" % len(echecs))
    lignes += ["  %s (%s)" % e for e in echecs]
    cas = sauts(lignes_detail)
    # a test that skipped itself whole counts as one case, its output the reason
    detail = sorties(lignes_detail)
    for nom in sautes:
        raison = " ".join(l.strip() for l in detail.get(nom, []) if l.strip())
        cas.append((nom, raison or "(no reason given)"))
    lignes.append("skipped: %s" % pluriel(len(cas), "case"))
    lignes += ["  %s: %s" % c for c in cas]
    for nom, etat in echecs:
        lignes.append("")
        lignes.append("%s (%s), its whole output:" % (nom, etat))
        lignes += ["    " + l for l in detail.get(nom) or ["(no output)"]]
    if not tous:
        # ctest itself stopped (no test found, a broken build directory)
        lignes.append("")
        lignes.append("ctest ran no test; its output:")
        lignes += ["    " + l for l in lignes_ctest]
    if echecs or not tous:
        lignes.append("")
    lignes.append("full log: %s" % journal)
    return lignes


def lire(chemin):
    with open(chemin, encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def main():
    if len(sys.argv) != 3:
        print("usage: .ci/bilan.py BUILD_DIR LOG", file=sys.stderr)
        return 2
    dossier, journal = sys.argv[1], sys.argv[2]
    try:
        ctest = lire(journal)
    except OSError as e:
        print("bilan: no ctest output: %s" % e, file=sys.stderr)
        return 1
    try:
        detail = lire(os.path.join(dossier, "Testing", "Temporary", "LastTest.log"))
    except OSError:
        detail = []  # ctest found nothing to run: its output says why
    print("\n".join(bilan(ctest, detail, journal)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
