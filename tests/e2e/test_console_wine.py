"""The Windows programs in a real console: under a pseudo-terminal, Wine gives
a program started by "cmd /c" a console of its own, which draws on the
terminal with escape sequences (its cursor moves over a prompt's last blank
rather than writing it). The tests keep a screen from what the terminal
receives and compare it, line by line and with the cursor, to what the user
would see: the README's two sessions, and a file name typed under the code
page 850 that reaches the disk in the ANSI code page."""
import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

from commun import (LANCEUR, VECPROD, VECSHOW, env_base, forme_console, seulement_sous)

LIGNES, COLONNES = 50, 100


class Ecran:
    """A screen that follows what a console draws: text, CR, LF, backspace,
    and the control sequences that move the cursor or erase. Others (the
    cursor's visibility, colours, the title) change nothing on it."""

    def __init__(self):
        self.lignes = [[]]
        self.ligne = self.colonne = 0
        self.reste = b""

    def recevoir(self, octets):
        texte = self.reste + octets
        self.reste = b""
        i = 0
        while i < len(texte):
            c = texte[i]
            if c == 0x1B:
                fin = self._sequence(texte, i)
                if fin is None:  # cut by the end of this read
                    self.reste = texte[i:]
                    return
                i = fin
                continue
            if c == 0x0D:
                self.colonne = 0
            elif c == 0x0A:
                self._aller(self.ligne + 1, self.colonne)
            elif c == 0x08:
                self.colonne = max(0, self.colonne - 1)
            elif c == 0x07:
                pass
            else:
                n = _longueur_utf8(c)
                if i + n > len(texte):
                    self.reste = texte[i:]
                    return
                self._ecrire(texte[i:i + n].decode("utf-8", "replace"))
                i += n
                continue
            i += 1

    def _sequence(self, texte, i):
        """Applies the sequence at i; returns the index after it, or None when
        it is not complete yet."""
        if i + 1 >= len(texte):
            return None
        genre = texte[i + 1]
        if genre == ord("]"):  # operating system command, up to BEL or ST
            for j in range(i + 2, len(texte)):
                if texte[j] == 0x07:
                    return j + 1
                if texte[j] == 0x1B and j + 1 < len(texte) and texte[j + 1] == ord("\\"):
                    return j + 2
            return None
        if genre != ord("["):
            return i + 2
        j = i + 2
        while j < len(texte) and not (0x40 <= texte[j] <= 0x7E):
            j += 1
        if j >= len(texte):
            return None
        parametres, final = texte[i + 2:j].decode("latin-1"), chr(texte[j])
        if not parametres.startswith("?"):
            nombres = [int(p) if p.isdigit() else 0 for p in parametres.split(";")] if parametres else []
            self._controle(final, nombres)
        return j + 1

    def _controle(self, final, nombres):
        n = nombres[0] if nombres and nombres[0] > 0 else 1
        if final == "C":
            self.colonne += n
        elif final == "D":
            self.colonne = max(0, self.colonne - n)
        elif final == "A":
            self._aller(max(0, self.ligne - n), self.colonne)
        elif final == "B":
            self._aller(self.ligne + n, self.colonne)
        elif final == "G":
            self.colonne = n - 1
        elif final in "Hf":
            ligne = nombres[0] if nombres and nombres[0] > 0 else 1
            colonne = nombres[1] if len(nombres) > 1 and nombres[1] > 0 else 1
            self._aller(ligne - 1, colonne - 1)
        elif final == "K":
            mode = nombres[0] if nombres else 0
            l = self.lignes[self.ligne]
            if mode == 0:
                del l[self.colonne:]
            elif mode == 1:
                l[:self.colonne + 1] = [" "] * min(len(l), self.colonne + 1)
            else:
                l.clear()
        elif final == "J":
            mode = nombres[0] if nombres else 0
            if mode == 0:
                del self.lignes[self.ligne][self.colonne:]
                del self.lignes[self.ligne + 1:]
            elif mode in (2, 3):
                self.lignes = [[] for _ in self.lignes]
        elif final == "X":
            l = self.lignes[self.ligne]
            for k in range(self.colonne, min(len(l), self.colonne + n)):
                l[k] = " "

    def _aller(self, ligne, colonne):
        while len(self.lignes) <= ligne:
            self.lignes.append([])
        self.ligne, self.colonne = ligne, colonne

    def _ecrire(self, caractere):
        if self.colonne >= COLONNES:  # the console wraps a long line itself
            self._aller(self.ligne + 1, 0)
        l = self.lignes[self.ligne]
        while len(l) < self.colonne:
            l.append(" ")
        if self.colonne < len(l):
            l[self.colonne] = caractere
        else:
            l.append(caractere)
        self.colonne += 1

    def texte(self):
        """The lines written so far, without the blanks at their ends and
        without the empty lines below the last one."""
        lignes = ["".join(l).rstrip() for l in self.lignes]
        while lignes and not lignes[-1]:
            lignes.pop()
        return lignes

    def curseur(self):
        return self.ligne, self.colonne


def _longueur_utf8(premier):
    if premier < 0xC0:
        return 1
    if premier < 0xE0:
        return 2
    if premier < 0xF0:
        return 3
    return 4


def chemin_windows(chemin):
    p = subprocess.run(LANCEUR + ["winepath", "-w", chemin], stdout=subprocess.PIPE,
                       env=env_base(), timeout=60, check=True)
    return p.stdout.decode().strip()


class ConsoleWine:
    """A command line run by "cmd /c" in a Wine console on the slave side of a
    pseudo-terminal."""

    def __init__(self, commande, cwd, env):
        pid, maitre = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", LIGNES, COLONNES, 0, 0))
                os.chdir(cwd)
                arguments = LANCEUR + ["cmd", "/c", commande]
                os.execve(arguments[0], arguments, env)
            finally:
                os._exit(127)
        self.pid, self.maitre = pid, maitre
        self.ecran = Ecran()
        self.statut = None

    def lire(self, delai):
        pret, _, _ = select.select([self.maitre], [], [], delai)
        if not pret:
            return False
        try:
            bloc = os.read(self.maitre, 4096)
        except OSError:  # EIO: the slave side is closed
            bloc = b""
        if not bloc:
            return False
        self.ecran.recevoir(bloc)
        return True

    def attendre(self, attendu, contexte, delai=30.0):
        """Waits until the screen holds exactly the lines attendu, the cursor
        at the end of the last one (its last blank included, which the console
        does not draw)."""
        ligne, colonne = len(attendu) - 1, len(attendu[-1])
        lignes = [l.rstrip() for l in attendu]
        while lignes and not lignes[-1]:
            lignes.pop()
        limite = time.monotonic() + delai
        while (self.ecran.texte() != lignes
               or self.ecran.curseur() != (ligne, colonne)):
            reste = limite - time.monotonic()
            if reste <= 0 or (not self.lire(reste) and not self.en_vie()):
                raise AssertionError("%s: screen %r, cursor %r; expected %r, cursor %r" % (
                    contexte, self.ecran.texte(), self.ecran.curseur(), attendu, (ligne, colonne)))

    def rien_de_plus(self, delai=0.5):
        avant = (self.ecran.texte(), self.ecran.curseur())
        limite = time.monotonic() + delai
        while time.monotonic() < limite and self.lire(limite - time.monotonic()):
            pass
        if (self.ecran.texte(), self.ecran.curseur()) != avant:
            raise AssertionError("unexpected output: %r after %r" % (self.ecran.texte(), avant[0]))

    def taper(self, octets):
        # The console turns the terminal's own echo and line editing off only
        # once the program reads, just after the prompt: text typed before
        # that would be echoed by the terminal and the line end changed.
        limite = time.monotonic() + 30
        while termios.tcgetattr(self.maitre)[3] & (termios.ICANON | termios.ECHO):
            if time.monotonic() > limite:
                raise AssertionError("the console never took the terminal; screen %r"
                                     % self.ecran.texte())
            self.lire(0.02)
        os.write(self.maitre, octets)

    def en_vie(self):
        if self.statut is not None:
            return False
        pid, statut = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            return True
        self.statut = statut
        return False

    def fin(self, delai=30.0):
        """Waits for the end; returns the exit status."""
        limite = time.monotonic() + delai
        while self.en_vie():
            if time.monotonic() > limite:
                raise AssertionError("still running; screen %r" % self.ecran.texte())
            self.lire(0.05)
        while self.lire(0.2):
            pass
        return os.WEXITSTATUS(self.statut) if os.WIFEXITED(self.statut) else -os.WTERMSIG(self.statut)

    def abandonner(self):
        if self.en_vie():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.statut = 0
        try:
            os.close(self.maitre)
        except OSError:
            pass


def _pseudo_terminal():
    """Why no pseudo-terminal can be had here, or None."""
    try:
        maitre, esclave = os.openpty()
    except OSError as e:
        return "no pseudo-terminal: %s" % e
    os.close(maitre)
    os.close(esclave)
    return None


PAS_DE_PTY = _pseudo_terminal()


@seulement_sous("windows", "a Wine console on a pseudo-terminal")
@unittest.skipIf(PAS_DE_PTY, PAS_DE_PTY)
class SessionsDansUneConsole(unittest.TestCase):

    def setUp(self):
        dossier = tempfile.TemporaryDirectory()
        self.addCleanup(dossier.cleanup)
        self.dossier = dossier.name

    def lancer(self, commande, env=None):
        c = ConsoleWine(commande, self.dossier, env or env_base())
        self.addCleanup(c.abandonner)
        return c

    def dialogue(self, console, ecran, echanges):
        """echanges: (typed line, lines the program writes after it, the last
        one the prompt it then waits at). The screen holds every typed line
        after its prompt, as the console echoes it."""
        for tape, suite in echanges:
            console.taper(tape + b"\r")
            ecran[-1] += tape.decode("utf-8")
            ecran += suite
            console.attendre(ecran, "after typing %r" % tape)
            console.rien_de_plus()
        return ecran

    def session_vecprod(self, commande, env=None):
        c = self.lancer(commande, env)
        ecran = ["n = "]
        c.attendre(ecran, "start")
        c.rien_de_plus()
        produit = "Produit croise =  6.2500000000000000E+000"
        self.dialogue(c, ecran, [
            (b"2", ["case 0 = "]), (b"1.5", ["case 1 = "]), (b"2", ["case 0 = "]),
            (b"3", ["case 1 = "]), (b"4", [produit, "Nom du fichier de sortie : "]),
        ])
        return c, ecran

    def test_session_vecprod(self):
        c, ecran = self.session_vecprod(chemin_windows(VECPROD))
        self.dialogue(c, ecran, [(b"paires.txt", [""])])
        with open(os.path.join(self.dossier, "paires.txt"), "rb") as f:
            self.assertEqual(f.read(), b"1.5;3\r\n2;4\r\n")
        self.assertTrue(c.en_vie(), "must wait for Enter")
        c.taper(b"\r")
        self.assertEqual(c.fin(), 0)
        self.assertEqual(c.ecran.texte(), [l.rstrip() for l in ecran[:-1]])

    def test_session_vecshow(self):
        with open(os.path.join(self.dossier, "paires.txt"), "wb") as f:
            f.write(b"1.5;3\r\n2;4\r\n")
        c = self.lancer(chemin_windows(VECSHOW))
        ecran = ["Nom du fichier a traiter : "]
        c.attendre(ecran, "start")
        c.rien_de_plus()

        # the README's screen, line for line
        self.dialogue(c, ecran, [(b"paires.txt", [
            "Tableau 1 :",
            "********************",
            "Affichage du tableau",
            "********************",
            "case 0 =  1.5000000000000000E+000",
            "case 1 =  2.0000000000000000E+000",
            "********************",
            "Tableau 2 :",
            "********************",
            "Affichage du tableau",
            "********************",
            "case 0 =  3.0000000000000000E+000",
            "case 1 =  4.0000000000000000E+000",
            "********************",
            ""])])
        self.assertTrue(c.en_vie(), "must wait for Enter")
        c.taper(b"\r")
        self.assertEqual(c.fin(), 0)

    def test_nom_tape_en_page_850(self):
        # Typed under the code page 850, the letters arrive in it (e acute is
        # 0x82 there, O with a stroke 0x9D, which is the yen sign in the
        # console's default 437); the file is named in the ANSI code page,
        # so the disk shows the letters typed. The terminal speaks UTF-8.
        env = dict(env_base(), LC_ALL="C.UTF-8")
        nom = "\u00e9t\u00e9_\u00d8.txt"
        c, ecran = self.session_vecprod("chcp 850 >nul & " + chemin_windows(VECPROD), env)
        self.dialogue(c, ecran, [(nom.encode("utf-8"), [""])])
        c.taper(b"\r")
        self.assertEqual(c.fin(), 0)
        self.assertEqual(os.listdir(self.dossier.encode()), [nom.encode("utf-8")])
        with open(os.path.join(self.dossier, nom), "rb") as f:
            self.assertEqual(f.read(), b"1.5;3\r\n2;4\r\n")

    def test_rapport_dans_la_page_de_la_console(self):
        # The report names the field in the ANSI code page (e acute is 0xE9
        # there); the console shows it in its own output code page, the
        # console's default and a UTF one alike.
        with open(os.path.join(self.dossier, "v.txt"), "wb") as f:
            f.write(b"\xe9;1\r\n")
        env = dict(env_base(), LC_ALL="C.UTF-8")
        for page in ("437", "850", "65001"):
            with self.subTest(page):
                c = self.lancer("chcp %s >nul & %s" % (page, chemin_windows(VECSHOW)), env)
                c.attendre(["Nom du fichier a traiter : "], "start")
                c.rien_de_plus()
                c.taper(b"v.txt\r")
                self.assertEqual(c.fin(), 217)
                lignes = c.ecran.texte()
                self.assertEqual(lignes[0], "Nom du fichier a traiter : v.txt")
                self.assertTrue(lignes[1].startswith("An unhandled exception occurred at $"), lignes)
                self.assertEqual(lignes[2], 'EConvertError: "\u00e9" is an invalid float')

    @unittest.skip("the Wine console cannot show it: a typed Ctrl-Z is dropped with the text "
                   "before it on its line, and the read gives only the line end")
    def test_ctrl_z_puis_entree_finit_la_saisie(self):
        # an empty name: the lines typed next, up to Ctrl-Z then Enter
        c = self.lancer(chemin_windows(VECSHOW))
        ecran = ["Nom du fichier a traiter : "]
        c.attendre(ecran, "start")
        self.dialogue(c, ecran, [(b"", [""]), (b"1.5;2", [""])])
        c.taper(b"\x1a\r")
        ecran[-1] = "^Z"
        ecran += ["Tableau 1 :", "*" * 20, "Affichage du tableau", "*" * 20,
                  "case 0 = " + forme_console(1.5).decode(), "*" * 20,
                  "Tableau 2 :", "*" * 20, "Affichage du tableau", "*" * 20,
                  "case 0 = " + forme_console(2.0).decode(), "*" * 20, ""]
        c.attendre(ecran, "after Ctrl-Z")


if __name__ == "__main__":
    unittest.main()
