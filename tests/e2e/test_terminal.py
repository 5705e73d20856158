"""vecprod and vecshow on a pseudo-terminal: each prompt must be on the screen
before the answer is typed, and nothing appears that the dialogue does not
write. Output post-processing is turned off on the terminal, so the screen
holds the programs' own CR LF and the echo of each typed Enter as one LF."""
import os
import pty
import select
import signal
import tempfile
import termios
import time
import unittest

from commun import (CRLF, INVITE_ENTREE, INVITE_N, INVITE_SORTIE, VECPROD, VECSHOW,
                    env_base, forme_console, ligne_produit, lire_jusqua, listage,
                    verifier_rapport)
from commun import seulement_sous, LANCEUR


class Terminal:
    """A program on the slave side of a pty; stderr goes to a pipe."""

    def __init__(self, programme, cwd):
        lecture, ecriture = os.pipe()
        pid, maitre = pty.fork()
        if pid == 0:
            try:
                os.close(lecture)
                os.dup2(ecriture, 2)
                os.close(ecriture)
                attributs = termios.tcgetattr(0)
                attributs[1] &= ~termios.OPOST
                termios.tcsetattr(0, termios.TCSANOW, attributs)
                os.chdir(cwd)
                os.execve((LANCEUR + [programme])[0], LANCEUR + [programme], env_base())
            finally:
                os._exit(127)
        os.close(ecriture)
        self.pid, self.maitre, self.erreur_fd = pid, maitre, lecture
        self.ecran = b""
        self.statut = None

    def attendre_ecran(self, attendu, contexte):
        """Reads until the screen so far ends with the whole of attendu, then
        checks that nothing else has been written."""
        cible = self.ecran + attendu
        self.ecran += lire_jusqua(self.maitre, attendu, 10.0)
        if self.ecran != cible:
            raise AssertionError("%s: screen %r, expected %r" % (contexte, self.ecran, cible))

    def rien_de_plus(self, delai=0.4):
        """Nothing more appears on the screen for delai seconds."""
        pret, _, _ = select.select([self.maitre], [], [], delai)
        if pret:
            try:
                bloc = os.read(self.maitre, 4096)
            except OSError:
                bloc = b""
            if bloc:
                raise AssertionError("unexpected output %r after %r" % (bloc, self.ecran))

    def taper(self, octets):
        os.write(self.maitre, octets)

    def en_vie(self):
        pid, statut = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            return True
        self.statut = statut
        return False

    def fin(self, delai=10.0):
        """Waits for the end; returns (exit status or -signal, rest of the
        screen, stderr bytes)."""
        limite = time.monotonic() + delai
        while self.statut is None and self.en_vie():
            if time.monotonic() > limite:
                os.kill(self.pid, signal.SIGKILL)
                _, self.statut = os.waitpid(self.pid, 0)  # reaped: nothing left to abandon
                raise AssertionError("program still running; screen %r" % self.ecran)
            time.sleep(0.02)
        reste = b""
        while True:
            pret, _, _ = select.select([self.maitre], [], [], 0.2)
            if not pret:
                break
            try:
                bloc = os.read(self.maitre, 4096)
            except OSError:  # EIO: the slave side is closed
                break
            if not bloc:
                break
            reste += bloc
        erreur = b""
        while True:
            bloc = os.read(self.erreur_fd, 4096)
            if not bloc:
                break
            erreur += bloc
        os.close(self.maitre)
        os.close(self.erreur_fd)
        if os.WIFEXITED(self.statut):
            code = os.WEXITSTATUS(self.statut)
        else:
            code = -os.WTERMSIG(self.statut)
        return code, reste, erreur

    def abandonner(self):
        if self.statut is None and self.en_vie():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.statut = 0
        for fd in (self.maitre, self.erreur_fd):
            try:
                os.close(fd)
            except OSError:
                pass


def lire_fichier(chemin):
    try:
        with open(chemin, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


@seulement_sous("linux", "a Linux terminal (Ctrl-D, Ctrl-C as a signal); the Windows console has test_console_wine")
class VecprodSurTerminal(unittest.TestCase):

    def setUp(self):
        self.dossier = tempfile.TemporaryDirectory()
        self.addCleanup(self.dossier.cleanup)
        self.t = Terminal(VECPROD, self.dossier.name)
        self.addCleanup(self.t.abandonner)

    def dialogue(self, echanges):
        """echanges: (typed bytes, screen expected after it: echo + output)."""
        for tape, attendu in echanges:
            self.t.taper(tape)
            self.t.attendre_ecran(attendu, "after typing %r" % tape)

    def test_exemple(self):
        self.t.attendre_ecran(INVITE_N, "start")
        self.t.rien_de_plus()
        self.dialogue([
            (b"2\r", b"2\ncase 0 = "),
            (b"1.5\r", b"1.5\ncase 1 = "),
            (b"2\r", b"2\ncase 0 = "),
            (b"3\r", b"3\ncase 1 = "),
            (b"4\r", b"4\n" + ligne_produit(forme_console(6.25)) + INVITE_SORTIE),
            (b"sortie.txt\r", b"sortie.txt\n"),
        ])
        # the file is complete while the program waits for Enter
        chemin = os.path.join(self.dossier.name, "sortie.txt")
        limite = time.monotonic() + 10
        while lire_fichier(chemin) != b"1.5;3\r\n2;4\r\n":
            self.assertLess(time.monotonic(), limite, "file not written: %r" % lire_fichier(chemin))
            time.sleep(0.02)
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie(), "must wait for Enter")
        self.t.taper(b"\r")
        statut, reste, erreur = self.t.fin()
        self.assertEqual((statut, reste, erreur), (0, b"\n", b""))

    def test_lignes_vides_et_nombres_en_trop(self):
        self.t.attendre_ecran(INVITE_N, "start")
        # an empty line at a prompt: no new prompt, the read goes on waiting
        self.t.taper(b"\r")
        self.t.attendre_ecran(b"\n", "empty line")
        self.t.rien_de_plus()
        self.dialogue([
            (b"1 7 8\r", b"1 7 8\ncase 0 = "),
            (b"   \r", b"   \n"),
        ])
        self.t.rien_de_plus()
        self.dialogue([
            (b"-0.25 9\r", b"-0.25 9\ncase 0 = "),
            (b"-2\r", b"-2\n" + ligne_produit(forme_console(0.5)) + INVITE_SORTIE),
            (b"\r", b"\n" + b"-0.25;-2" + CRLF),
        ])
        # empty name: the line went to the screen, no file; then the wait
        self.assertEqual(os.listdir(self.dossier.name), [])
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie())
        self.t.taper(b"\r")
        self.assertEqual(self.t.fin(), (0, b"\n", b""))

    def test_echec_sur_terminal(self):
        self.t.attendre_ecran(INVITE_N, "start")
        self.dialogue([(b"1\r", b"1\ncase 0 = "), (b"1,5\r", b"1,5\n")])
        statut, reste, erreur = self.t.fin()
        self.assertEqual((statut, reste), (217, b""))
        self.assertEqual(verifier_rapport(self, erreur), "EInOutError: Invalid input")

    def test_fin_de_saisie_a_une_case(self):
        # the end-of-file key at an element prompt: Invalid input, no file
        self.t.attendre_ecran(INVITE_N, "start")
        self.dialogue([(b"1\r", b"1\ncase 0 = ")])
        self.t.taper(b"\x04")
        statut, reste, erreur = self.t.fin()
        self.assertEqual((statut, reste), (217, b""))
        self.assertEqual(verifier_rapport(self, erreur), "EInOutError: Invalid input")
        self.assertEqual(os.listdir(self.dossier.name), [])

    def test_fin_de_saisie_au_compte(self):
        # one end-of-file key at "n = ": the count reads as 0 and the run ends
        # at once with the mean of no products; no second key is waited for
        self.t.attendre_ecran(INVITE_N, "start")
        self.t.taper(b"\x04")
        statut, reste, erreur = self.t.fin()
        self.assertEqual((statut, reste), (217, b""))
        self.assertEqual(verifier_rapport(self, erreur), "EInvalidOp: Invalid floating point operation")

    def fin_de_ligne_par_la_touche(self, tape, attendu, contexte):
        """Types a line ended by the end-of-file key instead of Enter: the
        first key hands the text over and the read waits on; the second is
        the end, and the answer to the prompt is complete."""
        self.t.taper(tape + b"\x04")
        self.t.attendre_ecran(tape, contexte)
        self.t.rien_de_plus()
        self.t.taper(b"\x04")
        self.t.attendre_ecran(attendu, contexte)

    def test_reponses_finies_par_la_touche_de_fin(self):
        # every answer, the count, an element and the name, ended by the end
        # of input: its line skip asks for nothing more, so the next prompt
        # comes at once; the wait for Enter still waits for its own key
        self.t.attendre_ecran(INVITE_N, "start")
        self.fin_de_ligne_par_la_touche(b"1", b"case 0 = ", "count")
        self.fin_de_ligne_par_la_touche(b"2.5", b"case 0 = ", "element of T1")
        self.dialogue([(b"4\r", b"4\n" + ligne_produit(forme_console(10.0)) + INVITE_SORTIE)])
        self.fin_de_ligne_par_la_touche(b"f.txt", b"", "name")
        chemin = os.path.join(self.dossier.name, "f.txt")
        limite = time.monotonic() + 10
        while lire_fichier(chemin) != b"2.5;4\r\n":
            self.assertLess(time.monotonic(), limite, "file not written: %r" % lire_fichier(chemin))
            time.sleep(0.02)
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie(), "must wait for Enter")
        self.t.taper(b"\x04")
        self.assertEqual(self.t.fin(), (0, b"", b""))

    def test_fin_de_saisie_au_nom(self):
        # one end-of-file key at the name: the name is empty, the line goes
        # to the screen, and the wait for Enter waits for a key of its own
        self.t.attendre_ecran(INVITE_N, "start")
        self.dialogue([
            (b"1\r", b"1\ncase 0 = "),
            (b"3\r", b"3\ncase 0 = "),
            (b"-2\r", b"-2\n" + ligne_produit(forme_console(-6.0)) + INVITE_SORTIE),
        ])
        self.t.taper(b"\x04")
        self.t.attendre_ecran(b"3;-2" + CRLF, "lines of an empty name")
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie(), "must wait for Enter")
        self.assertEqual(os.listdir(self.dossier.name), [])
        self.t.taper(b"\r")
        self.assertEqual(self.t.fin(), (0, b"\n", b""))

    def test_interruption(self):
        # Ctrl-C is not a failure: the default action ends the program, no report
        self.t.attendre_ecran(INVITE_N, "start")
        self.t.taper(b"\x03")
        statut, _, erreur = self.t.fin()
        self.assertEqual((statut, erreur), (-signal.SIGINT, b""))


@seulement_sous("linux", "a Linux terminal (Ctrl-D, Ctrl-C as a signal); the Windows console has test_console_wine")
class VecshowSurTerminal(unittest.TestCase):

    def setUp(self):
        self.dossier = tempfile.TemporaryDirectory()
        self.addCleanup(self.dossier.cleanup)
        self.t = Terminal(VECSHOW, self.dossier.name)
        self.addCleanup(self.t.abandonner)

    def test_fichier(self):
        with open(os.path.join(self.dossier.name, "v.txt"), "wb") as f:
            f.write(b"1.5;2\r\n-0.25;100\r\n")
        self.t.attendre_ecran(INVITE_ENTREE, "start")
        self.t.rien_de_plus()
        self.t.taper(b"v.txt\r")
        self.t.attendre_ecran(
            b"v.txt\n" + b"Tableau 1 :" + CRLF + listage([forme_console(1.5), forme_console(-0.25)])
            + b"Tableau 2 :" + CRLF + listage([forme_console(2.0), forme_console(100.0)]),
            "listings")
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie(), "must wait for Enter")
        self.t.taper(b"\r")
        self.assertEqual(self.t.fin(), (0, b"\n", b""))

    def test_nom_vide_lignes_tapees(self):
        # the lines typed after an empty name, up to the end-of-file key; the
        # wait for Enter then waits again
        self.t.attendre_ecran(INVITE_ENTREE, "start")
        for tape in (b"\r", b"1.5;2\r", b"-0.25;100\r"):
            self.t.taper(tape)
            self.t.attendre_ecran(tape.replace(b"\r", b"\n"), "typing %r" % tape)
        self.t.rien_de_plus()
        self.t.taper(b"\x04")
        self.t.attendre_ecran(
            b"Tableau 1 :" + CRLF + listage([forme_console(1.5), forme_console(-0.25)])
            + b"Tableau 2 :" + CRLF + listage([forme_console(2.0), forme_console(100.0)]),
            "listings")
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie(), "must wait for Enter after the listings")
        self.t.taper(b"\r")
        self.assertEqual(self.t.fin(), (0, b"\n", b""))

    def test_fin_de_saisie_au_nom(self):
        # one end-of-file key at the name ends the name's statement: the
        # name is empty, and the lines come from the terminal next, up to a
        # key of their own; the first of them is not eaten by the name
        self.t.attendre_ecran(INVITE_ENTREE, "start")
        self.t.taper(b"\x04")
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie(), "must read the lines")
        self.t.taper(b"1.5;2\r")
        self.t.attendre_ecran(b"1.5;2\n", "typing a line")
        self.t.rien_de_plus()
        self.t.taper(b"\x04")
        self.t.attendre_ecran(
            b"Tableau 1 :" + CRLF + listage([forme_console(1.5)])
            + b"Tableau 2 :" + CRLF + listage([forme_console(2.0)]),
            "listings")
        self.t.rien_de_plus()
        self.assertTrue(self.t.en_vie(), "must wait for Enter after the listings")
        self.t.taper(b"\r")
        self.assertEqual(self.t.fin(), (0, b"\n", b""))


if __name__ == "__main__":
    unittest.main()
