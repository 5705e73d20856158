#!/usr/bin/env python3
"""Writes the expected files of tests/e2e/test_memes_octets.py from the
x86-64 Linux build, the reference that every other build must match:

    python3 tests/data/memes-octets/generer.py build/bin

It plays every session of tests/e2e/sessions_memes_octets.py under each
decimal setting with the programs of that folder (the locales made by
localedef in a temporary directory, as the tests make them), replaces the
setting folders here and entrees.sha256, and leaves the rest alone. The
files are then what that build gives, not what anyone computed: run it only
after a change of the sessions or a deliberate change of the programs'
output, and review the difference before committing it.
"""
import os
import shutil
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.normpath(os.path.join(ICI, "..", "..", "e2e"))

# e_machine of x86-64 in an ELF header
EM_X86_64 = 62


def verifier_reference(dossier):
    """Refuses anything but the programs of an x86-64 Linux build."""
    for nom in ("vecprod", "vecshow"):
        chemin = os.path.join(dossier, nom)
        with open(chemin, "rb") as f:
            entete = f.read(20)
        if entete[:4] != b"\x7fELF" or entete[4] != 2 or entete[5] != 1 or \
                int.from_bytes(entete[18:20], "little") != EM_X86_64:
            sys.exit("%s: not an x86-64 Linux program; the expected files come from "
                     "that build alone" % chemin)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: generer.py <x86-64 Linux build>/bin")
    dossier = os.path.abspath(sys.argv[1])
    verifier_reference(dossier)
    os.environ["VEC_BIN"] = dossier
    for variable in ("VEC_LANCEUR", "VEC_SUFFIXE"):
        os.environ.pop(variable, None)
    sys.path.insert(0, E2E)
    import sessions_memes_octets as s

    toutes = s.sessions()
    # all at once: a later setting's file may name an earlier one's
    for reglage_nom in s.REGLAGES:
        shutil.rmtree(os.path.join(ICI, reglage_nom), ignore_errors=True)
    for reglage_nom in s.REGLAGES:
        with s.reglage(reglage_nom) as env:
            for session in toutes:
                s.ecrire_attendus(reglage_nom, session, s.jouer(session, env))
                print("%s/%s" % (reglage_nom, session.nom), file=sys.stderr)
    s.ecrire_empreintes(toutes)


if __name__ == "__main__":
    main()
