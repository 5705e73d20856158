"""Faults found by trying the programs as a user and as an adversary would,
end to end: backslashes in file names, a file-size limit with the default
signal action, non-blocking standard streams, a read-only file saved to by
root, and the two options --help and --version.
"""
import fcntl
import os
import re
import resource
import signal
import subprocess
import tempfile
import time
import unittest

from commun import (INVITE_ENTREE, INVITE_N, INVITE_SORTIE, VECPROD, VECSHOW, controler, env_base,
                    executer, forme_console, lire_jusqua, sortie_vecprod,
                    sortie_vecshow)
from commun import seulement_sous, LANCEUR, PLATEFORME, SUFFIXE

SOURCE = os.environ.get("VEC_SOURCE", "")

# A run whose every number has a console form known from the rules alone.
EXEMPLE = b"2\n1.5\n2\n6.25\n-0.25\n"
SORTIE_EXEMPLE = sortie_vecprod(2, forme_console((1.5 * 6.25 + 2 * -0.25) / 2))
FICHIER_EXEMPLE = b"1.5;6.25\r\n2;-0.25\r\n"
LISTAGE_EXEMPLE = sortie_vecshow([forme_console(1.5), forme_console(2.0)],
                                 [forme_console(6.25), forme_console(-0.25)])

INVALID_FILENAME = "EInOutError: Invalid filename"
ACCESS_DENIED = "EInOutError: Access denied"
DISK_FULL = "EInOutError: Disk Full"


def arbre(dossier):
    """Every file and directory under dossier: relative path -> bytes, or
    None for a directory."""
    resultat = {}
    for racine, reps, noms in os.walk(dossier):
        for n in reps:
            resultat[os.path.relpath(os.path.join(racine, n), dossier)] = None
        for n in noms:
            with open(os.path.join(racine, n), "rb") as f:
                resultat[os.path.relpath(os.path.join(racine, n), dossier)] = f.read()
    return resultat


class SeparateursDeRepertoires(unittest.TestCase):
    """A backslash in a name separates directories as "/" does; a name that
    ends with either names a directory, never a file."""

    def lancer(self, programme, entree, sortie, ligne2, avant, apres):
        with tempfile.TemporaryDirectory() as d:
            for chemin, contenu in avant.items():
                if contenu is None:
                    os.makedirs(os.path.join(d, chemin))
                else:
                    with open(os.path.join(d, chemin), "wb") as f:
                        f.write(contenu)
            r = executer(programme, entree, cwd=d)
            controler(self, r, sortie, ligne2)
            self.assertEqual(arbre(d), apres)

    def test_vecprod(self):
        table = [
            ("sub\\out.txt", {"sub": None}, None,
             {"sub": None, "sub/out.txt": FICHIER_EXEMPLE}),
            ("sub\\deep\\out.txt", {"sub/deep": None}, None,
             {"sub": None, "sub/deep": None, "sub/deep/out.txt": FICHIER_EXEMPLE}),
            ("nodir\\out.txt", {}, INVALID_FILENAME, {}),
            ("d\\", {"d": None}, ACCESS_DENIED, {"d": None}),
            ("d/", {"d": None}, ACCESS_DENIED, {"d": None}),
            # a missing directory named as such is a missing directory
            ("nosuch/", {}, INVALID_FILENAME, {}),
            ("nosuch\\", {}, INVALID_FILENAME, {}),
        ]
        for nom, avant, ligne2, apres in table:
            with self.subTest(nom):
                self.lancer(VECPROD, EXEMPLE + nom.encode() + b"\n\n", SORTIE_EXEMPLE,
                            ligne2, avant, apres)

    def test_vecshow(self):
        avant = {"sub": None, "sub/in.txt": FICHIER_EXEMPLE}
        self.lancer(VECSHOW, b"sub\\in.txt\n\n", LISTAGE_EXEMPLE, None,
                    avant, avant)
        for nom in (b"absent\\x.txt", b"nosuch/", b"nosuch\\"):
            self.lancer(VECSHOW, nom + b"\n\n", INVITE_ENTREE, INVALID_FILENAME, {}, {})
        self.lancer(VECSHOW, b"d/\n\n", INVITE_ENTREE, ACCESS_DENIED, {"d": None}, {"d": None})


def limite_de_taille(octets, action=signal.SIG_DFL):
    """preexec_fn: a file-size limit, with SIGXFSZ at its default action (the
    kill) as a shell's ulimit -f leaves it, or ignored as a shell may leave it,
    so that only the refused write (EFBIG) tells the program."""
    def limiter():
        signal.signal(signal.SIGXFSZ, action)
        resource.setrlimit(resource.RLIMIT_FSIZE, (octets, octets))
    return limiter


# Values of the digit generation's exact range (4 <= |x| < 2**64), so that
# their console forms come from the rules alone.
def grand_fichier(n):
    return b"".join(b"%d.5;-%d\r\n" % (i + 4, i + 4) for i in range(n))


def listage_grand_fichier(n):
    return sortie_vecshow([forme_console(i + 4.5) for i in range(n)],
                          [forme_console(-float(i + 4)) for i in range(n)])


@seulement_sous("linux", "a file size limit (RLIMIT_FSIZE)")
class LimiteDeTaille(unittest.TestCase):
    """ulimit -f: the refused write is "Disk Full" with the report and 217,
    never a kill; the file keeps exactly the bytes the system accepted: the
    whole blocks written before, and of the block that crossed the limit the
    part below it."""

    # whole blocks only (ulimit -f 1 is 1024), and a limit inside a block
    LIMITES = (512, 600, 1024)

    def test_fichier_de_vecprod(self):
        n = 300  # about 4 KiB of lines: many blocks before the close
        entree = b"%d\n" % n + b"".join(b"%d.25\n" % i for i in range(2 * n)) + b"f\n\n"
        fichier = b"".join(b"%d.25;%d.25\r\n" % (i, n + i) for i in range(n))
        s = 0.0
        for i in range(n):
            s = (i + 0.25) * (n + i + 0.25) + s
        table = [(limite, signal.SIG_DFL) for limite in self.LIMITES] + [
            (self.LIMITES[1], signal.SIG_IGN), (self.LIMITES[2], signal.SIG_IGN)]
        for limite, action in table:
            nom = "limit %d, SIGXFSZ %s" % (limite, "ignored" if action == signal.SIG_IGN else "default")
            with self.subTest(nom), tempfile.TemporaryDirectory() as d:
                autre = b"1;2\r\n" * 100  # another file of the directory, never touched
                with open(os.path.join(d, "autre.txt"), "wb") as f:
                    f.write(autre)
                r = executer(VECPROD, entree, cwd=d, preexec_fn=limite_de_taille(limite, action))
                controler(self, r, sortie_vecprod(n, forme_console(s / n)), DISK_FULL, nom)
                self.assertEqual(arbre(d), {"f": fichier[:limite], "autre.txt": autre}, nom)

    def test_sortie_standard_de_vecshow_dans_un_fichier(self):
        n = 200
        for limite in self.LIMITES:
            with self.subTest(limite=limite), tempfile.TemporaryDirectory() as d:
                with open(os.path.join(d, "in.txt"), "wb") as f:
                    f.write(grand_fichier(n))
                chemin = os.path.join(d, "listage")
                with open(chemin, "wb") as sortie:
                    r = executer(VECSHOW, b"in.txt\n\n", cwd=d, stdout=sortie,
                                 preexec_fn=limite_de_taille(limite))
                controler(self, r, b"", DISK_FULL)
                with open(chemin, "rb") as f:
                    self.assertEqual(f.read(), listage_grand_fichier(n)[:limite])


@seulement_sous("linux", "non-blocking descriptors (O_NONBLOCK)")
class FluxNonBloquants(unittest.TestCase):
    """Standard streams left non-blocking by whoever started the program: no
    data yet, or a full pipe, is waited for, not a failure."""

    def test_entree_sans_donnees_encore(self):
        for programme, entree, sortie, fichier in (
                (VECPROD, EXEMPLE + b"f\n\n", SORTIE_EXEMPLE, FICHIER_EXEMPLE),
                (VECSHOW, b"f\n\n", LISTAGE_EXEMPLE, FICHIER_EXEMPLE)):
            with self.subTest(os.path.basename(programme)), tempfile.TemporaryDirectory() as d:
                if programme == VECSHOW:
                    with open(os.path.join(d, "f"), "wb") as f:
                        f.write(FICHIER_EXEMPLE)
                lecture, ecriture = os.pipe()
                fcntl.fcntl(lecture, fcntl.F_SETFL,
                            fcntl.fcntl(lecture, fcntl.F_GETFL) | os.O_NONBLOCK)
                p = subprocess.Popen(LANCEUR + [programme], stdin=lecture, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=d, env=env_base())
                os.close(lecture)
                time.sleep(0.3)  # the program meets an empty non-blocking pipe first
                for i in range(0, len(entree), 3):  # and then input in small pieces
                    os.write(ecriture, entree[i:i + 3])
                    time.sleep(0.01)
                os.close(ecriture)
                out, err = p.communicate(timeout=60)
                self.assertEqual((p.returncode, out, err), (0, sortie, b""))
                with open(os.path.join(d, "f"), "rb") as f:
                    self.assertEqual(f.read(), fichier)

    def test_entree_sans_donnees_sans_descripteur_libre(self):
        # Under an open-file limit of 0 the kernel refuses the wait itself
        # (poll asks for more descriptors than the limit): the read is tried
        # again until the input comes, as without the limit.
        with tempfile.TemporaryDirectory() as d:
            lecture, ecriture = os.pipe()
            fcntl.fcntl(lecture, fcntl.F_SETFL,
                        fcntl.fcntl(lecture, fcntl.F_GETFL) | os.O_NONBLOCK)
            p = subprocess.Popen(LANCEUR + [VECPROD], stdin=lecture, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, cwd=d, env=env_base())
            os.close(lecture)
            try:
                limite = resource.prlimit(p.pid, resource.RLIMIT_NOFILE)
                invites = [INVITE_N] + [b"case %d = " % (i % 2) for i in range(4)]
                lu = b""
                # Each line once its prompt is out: the program has met the
                # empty pipe by then, from the first element on under the limit.
                for i, (invite, ligne) in enumerate(zip(invites, EXEMPLE.splitlines(True))):
                    lu += lire_jusqua(p.stdout.fileno(), invite)
                    if i == 0:
                        resource.prlimit(p.pid, resource.RLIMIT_NOFILE, (0, limite[1]))
                    os.write(ecriture, ligne)
                lu += lire_jusqua(p.stdout.fileno(), INVITE_SORTIE)
                resource.prlimit(p.pid, resource.RLIMIT_NOFILE, limite)  # for the file
                os.write(ecriture, b"f\n\n")
                os.close(ecriture)
                ecriture = None
                lu += p.stdout.read()
                err = p.stderr.read()
                statut = p.wait(timeout=60)
            finally:
                if ecriture is not None:
                    os.close(ecriture)
                if p.poll() is None:
                    p.kill()
                    p.wait()
                p.stdout.close()
                p.stderr.close()
            self.assertEqual((statut, lu, err), (0, SORTIE_EXEMPLE, b""))
            with open(os.path.join(d, "f"), "rb") as f:
                self.assertEqual(f.read(), FICHIER_EXEMPLE)

    def test_sortie_momentanement_pleine(self):
        n = 3000  # a listing far larger than a pipe holds
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "in.txt"), "wb") as f:
                f.write(grand_fichier(n))
            lecture, ecriture = os.pipe()
            fcntl.fcntl(ecriture, fcntl.F_SETFL,
                        fcntl.fcntl(ecriture, fcntl.F_GETFL) | os.O_NONBLOCK)
            p = subprocess.Popen(LANCEUR + [VECSHOW], stdin=subprocess.PIPE, stdout=ecriture,
                                 stderr=subprocess.PIPE, cwd=d, env=env_base())
            os.close(ecriture)
            p.stdin.write(b"in.txt\n\n")
            p.stdin.close()
            time.sleep(0.3)  # the pipe fills up before anyone reads it
            morceaux = []
            while True:
                bloc = os.read(lecture, 65536)
                if not bloc:
                    break
                morceaux.append(bloc)
            os.close(lecture)
            err = p.stderr.read()
            p.stderr.close()
            self.assertEqual(p.wait(timeout=60), 0, err)
            self.assertEqual(err, b"")
            self.assertEqual(b"".join(morceaux), listage_grand_fichier(n))


class LectureSeule(unittest.TestCase):
    """A regular file without any write permission bit is never replaced,
    also when vecprod runs as root, whom the kernel would let open it."""

    def test_fichier_en_lecture_seule_sous_root(self):
        if os.geteuid() != 0:
            self.skipTest("needs root: as another user the kernel itself refuses "
                          "the read-only file, which is not the case under test")
        for mode in (0o444, 0o400, 0o000):
            with self.subTest(mode=oct(mode)), tempfile.TemporaryDirectory() as d:
                chemin = os.path.join(d, "ro.txt")
                with open(chemin, "wb") as f:
                    f.write(b"garde\r\n")
                os.chmod(chemin, mode)
                r = executer(VECPROD, EXEMPLE + b"ro.txt\n\n", cwd=d)
                controler(self, r, SORTIE_EXEMPLE, ACCESS_DENIED)
                self.assertEqual(arbre(d), {"ro.txt": b"garde\r\n"})
                self.assertEqual(os.stat(chemin).st_mode & 0o777, mode)

    def test_fichier_ordinaire_remplace(self):
        # one write bit is enough: the file is replaced as before
        with tempfile.TemporaryDirectory() as d:
            chemin = os.path.join(d, "rw.txt")
            with open(chemin, "wb") as f:
                f.write(b"ancien contenu plus long\r\n")
            os.chmod(chemin, 0o644)
            r = executer(VECPROD, EXEMPLE + b"rw.txt\n\n", cwd=d)
            controler(self, r, SORTIE_EXEMPLE)
            self.assertEqual(arbre(d), {"rw.txt": FICHIER_EXEMPLE})


def aide_attendue(nom):
    """The usage text that the build's system gives: the Linux one kept in
    aide/ (LF there, CR LF on the screen), and on Windows the same in the
    words of Windows, the regional settings and the README for the locale
    variables and the manual page."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "aide",
                           nom.decode() + ".linux.txt"), "rb") as f:
        texte = f.read().replace(b"\n", b"\r\n")
    if PLATEFORME == "windows":
        texte = texte.replace(b"the locale (LC_ALL, LC_NUMERIC, LANG)", b"the user's regional settings")
        texte = texte.replace(b"See " + nom + b"(1).", b"See README.txt.")
    return texte


def version_du_projet():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"project\(\S+ VERSION (\S+)", f.read()).group(1).encode()


class Options(unittest.TestCase):
    """Exactly one argument, --help or --version, prints a text and exits 0
    without the dialogue; any other arguments are ignored."""

    def executer_avec(self, programme, arguments, entree=b"", cwd=None, stdout=subprocess.PIPE):
        p = subprocess.run(LANCEUR + [programme] + arguments, input=entree, stdout=stdout,
                           stderr=subprocess.PIPE, cwd=cwd, env=env_base(), timeout=60)
        return p.returncode, p.stdout or b"", p.stderr

    def test_aide(self):
        for programme in (VECPROD, VECSHOW):
            nom = os.path.basename(programme).removesuffix(SUFFIXE).encode()
            with self.subTest(nom):
                statut, sortie, erreur = self.executer_avec(programme, ["--help"], b"2\n")
                self.assertEqual((statut, erreur), (0, b""))
                self.assertEqual(sortie, aide_attendue(nom))
                lignes = sortie.split(b"\r\n")[:-1]
                self.assertNotIn(b"\n", b"".join(lignes))
                self.assertTrue(all(len(l) <= 79 for l in lignes), lignes)
                for texte in (b"Exit status: 0", b"217", b"standard error"):
                    self.assertIn(texte, sortie)
                mots = b" ".join(sortie.split())
                if PLATEFORME == "windows":
                    # nothing that only Linux has: no locale variables, no manual pages
                    for texte in (b"LC_ALL", b"LC_NUMERIC", b"LANG", b"(1)"):
                        self.assertNotIn(texte, sortie)
                    self.assertIn(b"the decimal separator of the user's regional settings", mots)
                else:
                    self.assertIn(b"the decimal separator of the locale (LC_ALL, LC_NUMERIC, LANG)", mots)

    def test_version(self):
        for programme in (VECPROD, VECSHOW):
            nom = os.path.basename(programme).removesuffix(SUFFIXE).encode()
            with self.subTest(nom):
                self.assertEqual(self.executer_avec(programme, ["--version"]),
                                 (0, nom + b" " + version_du_projet() + b"\r\n", b""))

    def test_autres_arguments_ignores(self):
        for arguments in (["--help", "x"], ["--version", "--help"], ["-h"], ["--HELP"],
                          ["help"], [""], ["--help="]):
            with self.subTest(arguments), tempfile.TemporaryDirectory() as d:
                resultat = self.executer_avec(VECPROD, arguments, EXEMPLE + b"f\n\n", cwd=d)
                self.assertEqual(resultat, (0, SORTIE_EXEMPLE, b""))
                self.assertEqual(arbre(d), {"f": FICHIER_EXEMPLE})

    def test_sortie_refusee(self):
        with open("/dev/full", "wb") as plein:
            statut, _, erreur = self.executer_avec(VECSHOW, ["--help"], stdout=plein)
        self.assertEqual(statut, 217)
        self.assertIn(b"\r\nEInOutError: Disk Full\r\n", erreur)


if __name__ == "__main__":
    unittest.main()
