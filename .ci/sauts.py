#!/usr/bin/env python3
"""Lists the cases that a ctest run skipped, each with its reason, from the
run's log (BUILD/Testing/Temporary/LastTest.log): the end-to-end tests'
"skipped 'reason'" lines and GoogleTest's skipped tests with their message.

    .ci/sauts.py BUILD_DIR
"""
import os
import re
import sys

# test_nom (module.Classe.test_nom) ... skipped 'reason'
# test_nom (module.Classe.test_nom) [sub-test] ... skipped 'reason'
# (a reason holding a quote is printed between double quotes)
PYTHON = re.compile(r"^\s*(\S+) \((?P<nom>[\w.]+)\)(?P<sous> .*?)? \.\.\. skipped (?P<q>['\"])(?P<raison>.*)(?P=q)$")
GTEST_SAUTE = re.compile(r"^\[  SKIPPED \] (?P<nom>\S+) \(\d+ ms\)$")
# file:line: Skipped, then the message, up to the [  SKIPPED ] line
GTEST_RAISON = re.compile(r"^.*: Skipped$")


def sauts(lignes):
    """(name, reason) of every skipped case, in the log's order, each once."""
    vus, resultat = set(), []
    raison = None
    for i, ligne in enumerate(lignes):
        m = PYTHON.match(ligne)
        if m:
            nom = m.group("nom") + (m.group("sous") or "")
            cle = (nom, m.group("raison"))
            if cle not in vus:
                vus.add(cle)
                resultat.append(cle)
            continue
        if GTEST_RAISON.match(ligne):
            raison = []
            continue
        m = GTEST_SAUTE.match(ligne)
        if m:
            cle = (m.group("nom"), " ".join(raison or []) or "(no reason given)")
            if cle not in vus:
                vus.add(cle)
                resultat.append(cle)
            raison = None
            continue
        if raison is not None:
            if ligne.startswith("["):
                raison = None
            elif ligne.strip():
                raison.append(ligne.strip())
    return resultat


def main():
    if len(sys.argv) != 2:
        print("usage: .ci/sauts.py BUILD_DIR", file=sys.stderr)
        return 2
    journal = os.path.join(sys.argv[1], "Testing", "Temporary", "LastTest.log")
    try:
        with open(journal, encoding="utf-8", errors="replace") as f:
            lignes = f.read().splitlines()
    except OSError as e:
        print("sauts: no test log: %s" % e, file=sys.stderr)
        return 1
    liste = sauts(lignes)
    print("skipped: %d case%s" % (len(liste), "" if len(liste) == 1 else "s"))
    for nom, raison in liste:
        print("  %s: %s" % (nom, raison))
    return 0


if __name__ == "__main__":
    sys.exit(main())
