"""The same bytes on every build: the sessions of sessions_memes_octets.py
(the README's two sessions, the special values, 10,000 random elements and
the same through vecshow, one failure of each kind), each under a point and
a comma decimal symbol, compared byte for byte with the files in
tests/data/memes-octets/ that the x86-64 Linux build wrote: the exit status,
standard output, the first two lines of standard error (the header's
address masked) and every file a run made or changed. The location lines
that follow carry addresses, routines and lines of the build: only their
shape is checked.

The memory failure is not among them: nothing makes it the same on every
build. Without a limit a count of 2147483647 asks for 16 GiB per vector,
which a 64-bit process may well get; the limits that refuse it are the
kernel's address-space limit, which binds Wine and qemu themselves, or the
sanitizer allocator's own. test_fautes and test_espace_adresses check it
where those limits hold.
"""
import unittest

from commun import CODE_ECHEC, verifier_rapport
from sessions_memes_octets import (REGLAGES, empreinte, jouer, lire_attendus, lire_empreintes,
                                   nom_execution, reglage, sessions)


def premiere_difference(obtenu, attendu):
    """Where two texts first differ: (line number, line got, line expected),
    lines split at LF; a missing line is None."""
    lo, la = obtenu.split(b"\n"), attendu.split(b"\n")
    for i in range(max(len(lo), len(la))):
        a = lo[i] if i < len(lo) else None
        b = la[i] if i < len(la) else None
        if a != b:
            return i + 1, a, b
    return None


class MemesOctets(unittest.TestCase):

    def setUp(self):
        self.empreintes = lire_empreintes()

    def octets(self, obtenu, attendu, quoi):
        """Byte for byte, told by the first line that differs rather than
        by two texts of hundreds of kilobytes."""
        if obtenu == attendu:
            return
        ligne, a, b = premiere_difference(obtenu, attendu)
        self.fail("%s: %d bytes, expected %d; line %d is %r, expected %r" % (
            quoi, len(obtenu), len(attendu), ligne, a, b))

    def execution(self, session, k, e, attendu):
        quoi = nom_execution(session, k)
        self.assertEqual(empreinte(e.entree), self.empreintes.get(quoi),
                         "%s: its input is not the one the expected files were made from" % quoi)
        self.assertEqual(e.statut, attendu.statut, "%s: status" % quoi)
        self.octets(e.sortie, attendu.sortie, quoi + ": standard output")
        self.octets(e.tete_erreur, attendu.erreur, quoi + ": standard error's first two lines")
        if attendu.statut == CODE_ECHEC:
            verifier_rapport(self, e.erreur)
        else:
            self.assertEqual(e.erreur, b"", "%s: standard error" % quoi)
        self.assertEqual(sorted(e.faits), sorted(attendu.fichiers), "%s: files made" % quoi)
        for nom, octets in e.faits.items():
            self.octets(octets, attendu.fichiers[nom], "%s: file %s" % (quoi, nom))
        self.assertEqual(e.disparus, [], "%s: files gone" % quoi)

    def test_sessions(self):
        for nom in REGLAGES:
            with reglage(nom) as env:
                for session in sessions():
                    with self.subTest(reglage=nom, session=session.nom):
                        attendus = lire_attendus(nom, session)
                        for k, e in enumerate(jouer(session, env)):
                            self.execution(session, k, e, attendus[k])


if __name__ == "__main__":
    unittest.main()
