"""System calls of small runs of both programs, traced with strace.

Once the dialogue has started (the first write to standard output), a run may
make only the calls its input and output rules ask for: one read per 256-byte
block of standard input or of the file, one write per write statement on
standard output, the file in 256-byte blocks and its remainder at the close,
the open, status, both locks and truncation of the file once, and a few memory
requests. Anything per element beyond that (an fstat, lseek or ioctl in a
loop, a read byte by byte, a write per piece of a statement) fails the test.
strace comes from .ci/installer-dependances; without it the tests fail.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from commun import (CRLF, ETOILES, INVITE_ENTREE, INVITE_N, INVITE_SORTIE,
                    LIBELLE_PRODUIT, VECPROD, VECSHOW, env_base, forme_console,
                    forme_generale_exacte)
from commun import hors_emulateur, seulement_sous

BLOC = 256
# Memory requests the allocator may make while the vectors grow: a few per
# doubling of their size (a sanitized build maps two regions per size class),
# far below one per element.
MEMOIRE = {"brk", "mmap", "munmap", "mremap", "madvise"}


# strace sees the emulator's calls, the program's among its own (signal masks,
# mappings of translated code); the emulator's own call log has no data.
SOUS_EMULATEUR = hors_emulateur("strace would trace the emulator, whose own calls are mixed "
                                "with the program's")


def max_memoire(n):
    return 4 * n.bit_length()


# pid name(arguments) = result [errno text]
_APPEL = re.compile(r"^\d+ +(\w+)\((.*)\) += (-?\w+|\?)(?: .*)?$")
_DONNEES = re.compile(r'"((?:\\x[0-9a-f]{2})*)"')


class Appel:
    def __init__(self, nom, arguments, resultat):
        self.nom = nom
        self.arguments = arguments
        self.resultat = resultat

    def fd(self):
        return int(self.arguments.split(",", 1)[0])

    def donnees(self):
        """The bytes of a read or write (strace -xx shows every byte as \\xNN)."""
        m = _DONNEES.search(self.arguments)
        return bytes.fromhex(m.group(1).replace("\\x", "")) if m else b""

    def demande(self):
        """The count a read or write asked for: its last argument."""
        return int(self.arguments.rsplit(",", 1)[1])

    def __repr__(self):
        return "%s(%s) = %s" % (self.nom, self.arguments[:60], self.resultat)


def tracer(test, programme, entree, dossier):
    """Runs programme under strace with entree as standard input (a regular
    file, so that every refill gets a full block). Returns the calls made from
    the first write to standard output on, and the bytes of standard output."""
    strace = shutil.which("strace")
    if strace is None:
        test.fail("strace is missing: install it with .ci/installer-dependances")
    chemin_entree = os.path.join(dossier, "entree")
    chemin_sortie = os.path.join(dossier, "sortie")
    chemin_trace = os.path.join(dossier, "trace")
    with open(chemin_entree, "wb") as f:
        f.write(entree)
    env = env_base()
    # A sanitized build: the leak checker cannot run under a tracer.
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    with open(chemin_entree, "rb") as e, open(chemin_sortie, "wb") as s:
        p = subprocess.run([strace, "-f", "-qq", "-s", "4096", "-xx", "-o", chemin_trace,
                            programme], stdin=e, stdout=s, stderr=subprocess.PIPE,
                           cwd=dossier, env=env, timeout=120)
    test.assertEqual(p.returncode, 0, "run under strace failed: %r" % p.stderr)
    test.assertEqual(p.stderr, b"")
    appels = []
    with open(chemin_trace) as f:
        for ligne in f:
            if ligne.startswith(tuple("0123456789")) and "+++" not in ligne:
                m = _APPEL.match(ligne.rstrip("\n"))
                test.assertIsNotNone(m, "unparsed strace line: %r" % ligne)
                appels.append(Appel(m.group(1), m.group(2), m.group(3)))
    debut = next(i for i, a in enumerate(appels) if a.nom == "write" and a.fd() == 1)
    # Nothing of standard input is read before the first prompt is out.
    test.assertEqual([a for a in appels[:debut] if a.nom == "read" and a.fd() == 0], [])
    with open(chemin_sortie, "rb") as f:
        return appels[debut:], f.read()


def blocs(contenu):
    """Sizes of the 256-byte blocks of contenu, the remainder last."""
    tailles = [BLOC] * (len(contenu) // BLOC)
    if len(contenu) % BLOC:
        tailles.append(len(contenu) % BLOC)
    return tailles


class Controle:
    """Takes the expected calls out of a trace, one kind at a time; what is
    left at the end must be memory requests and the exit."""

    def __init__(self, test, appels):
        self.test = test
        self.reste = list(appels)

    def prendre(self, filtre):
        pris = [a for a in self.reste if filtre(a)]
        self.reste = [a for a in self.reste if not filtre(a)]
        return pris

    def lectures(self, fd, contenu, fins):
        """One read of 256 per block of contenu, in order, then fins reads
        that find the end."""
        lus = self.prendre(lambda a: a.nom == "read" and a.fd() == fd)
        self.test.assertEqual([a.demande() for a in lus], [BLOC] * len(lus), "read sizes asked")
        attendu = blocs(contenu) + [0] * fins
        self.test.assertEqual([int(a.resultat) for a in lus], attendu, "reads of fd %d" % fd)
        self.test.assertEqual(b"".join(a.donnees() for a in lus), contenu)

    def ecritures(self, fd, morceaux):
        """One write per expected piece, each taken whole."""
        ecrits = self.prendre(lambda a: a.nom == "write" and a.fd() == fd)
        self.test.assertEqual([a.donnees() for a in ecrits], morceaux, "writes to fd %d" % fd)
        for a in ecrits:
            self.test.assertEqual(int(a.resultat), a.demande())

    def une_fois(self, nom, motif):
        pris = self.prendre(lambda a: a.nom == nom and re.search(motif, a.arguments))
        self.test.assertEqual(len(pris), 1, "%s %s: %r" % (nom, motif, pris))
        return pris[0]

    def fin(self, n):
        sortie = self.prendre(lambda a: a.nom == "exit_group")
        self.test.assertEqual(len(sortie), 1)
        memoire = self.prendre(lambda a: a.nom in MEMOIRE)
        self.test.assertLessEqual(len(memoire), max_memoire(n), "memory calls: %r" % memoire)
        self.test.assertEqual(self.reste, [], "calls beyond the mandated ones")


def hexa(texte):
    return "".join("\\\\x%02x" % o for o in texte)


# Values of the exact range of the digit generation, of both signs and several
# text lengths, each exact in binary and in at most 15 digits: the expected
# texts come from the rules alone and the file reads back to the same values.
def valeurs(n, graine):
    return [(-1) ** (i % 3) * (4.0 + ((i * graine) % 9973) / 8 + i / 1024)
            for i in range(n)]


def produit_moyen(t1, t2):
    s = 0.0
    for a, b in zip(t1, t2):
        s = a * b + s
    return s / len(t1)


@seulement_sous("linux", "strace and the kernel calls")
@SOUS_EMULATEUR
class Vecprod(unittest.TestCase):

    def lancer(self, nom, n=300):
        t1, t2 = valeurs(n, 7), valeurs(n, 13)
        entree = (b"%d\n" % n + b"".join(b"%r\n" % v for v in t1 + t2)
                  + nom + b"\n\n")
        fichier = b"".join(forme_generale_exacte(a) + b";" + forme_generale_exacte(b) + CRLF
                           for a, b in zip(t1, t2))
        invites = [b"case %d = " % i for i in range(n)]
        console = ([INVITE_N] + invites * 2
                   + [LIBELLE_PRODUIT, forme_console(produit_moyen(t1, t2)) + CRLF,
                      INVITE_SORTIE])
        with tempfile.TemporaryDirectory() as d:
            appels, sortie = tracer(self, VECPROD, entree, d)
            c = Controle(self, appels)
            c.lectures(0, entree, fins=0)
            if nom:
                c.ecritures(1, console)
                self.assertEqual(sortie, b"".join(console))
                ouvert = c.une_fois("openat", r'^AT_FDCWD, "%s", O_WRONLY\|O_CREAT\|O_EXCL\|O_CLOEXEC, 0666$'
                                    % hexa(nom))
                fd = int(ouvert.resultat)
                c.une_fois("newfstatat", r"^%d, " % fd)
                # Both locks, on the whole file, before the file is cut.
                verrous = [c.une_fois("fcntl", r"^%d, F_OFD_SETLK, \{l_type=F_WRLCK, l_whence=SEEK_SET, "
                                      r"l_start=0, l_len=0\}$" % fd),
                           c.une_fois("flock", r"^%d, LOCK_EX\|LOCK_NB$" % fd)]
                coupe = c.une_fois("ftruncate", r"^%d, 0$" % fd)
                self.assertEqual(appels.index(coupe), max(appels.index(v) for v in verrous) + 1)
                ecrits = c.prendre(lambda a: a.nom == "write" and a.fd() == fd)
                self.assertEqual([len(a.donnees()) for a in ecrits], blocs(fichier))
                self.assertEqual(b"".join(a.donnees() for a in ecrits), fichier)
                c.une_fois("close", r"^%d$" % fd)
                with open(os.path.join(d, nom.decode()), "rb") as f:
                    self.assertEqual(f.read(), fichier)
            else:
                # The file is standard output, handed over at every line end.
                lignes = [l + CRLF for l in fichier.split(CRLF)[:-1]]
                c.ecritures(1, console + lignes)
                self.assertEqual(sortie, b"".join(console + lignes))
            c.fin(n)

    def test_fichier_en_blocs(self):
        self.lancer(b"twin.txt")

    def test_nom_vide_une_ecriture_par_ligne(self):
        self.lancer(b"")


def fichier_de_vecprod(t1, t2):
    return b"".join(forme_generale_exacte(a) + b";" + forme_generale_exacte(b) + CRLF
                    for a, b in zip(t1, t2))


@seulement_sous("linux", "strace and the kernel calls")
@SOUS_EMULATEUR
class Vecshow(unittest.TestCase):

    def lancer(self, contenu, n, entree=b"f\n\n", fins_entree=0):
        t1, t2 = valeurs(n, 5), valeurs(n, 11)
        listage = []
        for t in (t1, t2):
            listage.append(b"Tableau %d :" % (1 if t is t1 else 2) + CRLF)
            listage += [ETOILES + CRLF, b"Affichage du tableau" + CRLF, ETOILES + CRLF]
            for i, v in enumerate(t):
                listage += [b"case %d = " % i, forme_console(v) + CRLF]
            listage.append(ETOILES + CRLF)
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "f"), "wb") as f:
                f.write(contenu(t1, t2))
            appels, sortie = tracer(self, VECSHOW, entree, d)
            c = Controle(self, appels)
            # The name's block also holds the Enter line: one read, no other
            # (and those that find the end, when the input stops short).
            c.lectures(0, entree, fins=fins_entree)
            c.ecritures(1, [INVITE_ENTREE] + listage)
            self.assertEqual(sortie, INVITE_ENTREE + b"".join(listage))
            ouvert = c.une_fois("openat", r'^AT_FDCWD, "%s", O_RDONLY\|O_CLOEXEC$' % hexa(b"f"))
            fd = int(ouvert.resultat)
            c.une_fois("newfstatat", r"^%d, " % fd)
            c.une_fois("fcntl", r"^%d, F_OFD_SETLK, \{l_type=F_RDLCK, l_whence=SEEK_SET, l_start=0, l_len=0\}$" % fd)
            c.une_fois("flock", r"^%d, LOCK_SH\|LOCK_NB$" % fd)
            # The end of the file is found by one more read that gives nothing.
            c.lectures(fd, contenu(t1, t2), fins=1)
            c.une_fois("close", r"^%d$" % fd)
            c.fin(n)

    def test_fichier_de_vecprod(self):
        self.lancer(fichier_de_vecprod, 300)

    def test_nom_coupe_par_la_fin(self):
        # The name's line ends with the input: the read that finds the end
        # serves the whole statement, the name and its line skip; the wait for
        # Enter, a statement of its own, asks once more.
        self.lancer(fichier_de_vecprod, 3, entree=b"f", fins_entree=2)

    def test_taille_multiple_du_bloc(self):
        # Blanks before the last line end bring the file to whole blocks: the
        # last full block is followed by the one read that finds the end.
        def contenu(t1, t2):
            texte = b"".join(forme_generale_exacte(a) + b";" + forme_generale_exacte(b) + CRLF
                             for a, b in zip(t1, t2))
            blancs = -len(texte) % BLOC
            return texte[:-2] + b" " * blancs + CRLF
        self.assertEqual(len(contenu(valeurs(250, 5), valeurs(250, 11))) % BLOC, 0)
        self.lancer(contenu, 250)


@seulement_sous("linux", "strace and the kernel calls")
@SOUS_EMULATEUR
class Plancher(unittest.TestCase):
    """bench/floor stands for a run's system calls when the programs are
    timed: on the same input it must make the same reads and writes, of the
    same sizes, on the same descriptors, and the same file operations. The
    prompts of vecprod are spread over its reads by proportion, so there the
    order of the writes to standard output may differ, not their sizes."""

    def resume(self, appels):
        """Per call and descriptor role (0, 1, the file), the sizes asked and
        taken; and the other calls but memory requests, by name."""
        role = {0: "entree", 1: "sortie"}
        es = {}
        autres = []
        for a in appels:
            if a.nom in ("read", "write"):
                es.setdefault((a.nom, role.get(a.fd(), "fichier")), []).append(
                    (a.demande(), int(a.resultat)))
            elif a.nom not in MEMOIRE and a.nom != "exit_group":
                autres.append(a.nom)
        return es, autres

    def comparer(self, programme, arguments_plancher, fichier, entree, ordre_sortie):
        """Runs programme and the floor (arguments_plancher(dossier)), each in
        a directory holding fichier (name, content) when given."""
        plancher = os.path.join(os.environ["VEC_BIN"], "floor")
        if not os.access(plancher, os.X_OK):
            self.fail("floor is not built: %s" % plancher)
        resumes = []
        for commande in (lambda d: programme, lambda d: plancher_script(d, [plancher] + arguments_plancher(d))):
            with tempfile.TemporaryDirectory() as d:
                if fichier:
                    with open(os.path.join(d, fichier[0]), "wb") as f:
                        f.write(fichier[1])
                appels, sortie = tracer(self, commande(d), entree, d)
                resumes.append((self.resume(appels), len(sortie)))
        ((es_p, autres_p), long_p), ((es_f, autres_f), long_f) = resumes
        self.assertEqual(long_f, long_p, "bytes on standard output")
        self.assertEqual(autres_f, autres_p)
        self.assertEqual(sorted(es_f), sorted(es_p))
        for cle in es_p:
            if cle == ("write", "sortie") and not ordre_sortie:
                self.assertEqual(sorted(es_f[cle]), sorted(es_p[cle]), cle)
            else:
                self.assertEqual(es_f[cle], es_p[cle], cle)

    def test_vecprod(self):
        # Element counts on both sides of a new digit in the prompts.
        for n in (9, 700, 1001):
            with self.subTest(n=n):
                t1, t2 = valeurs(n, 7), valeurs(n, 13)
                entree = b"%d\n" % n + b"".join(b"%r\n" % v for v in t1 + t2) + b"twin.txt\n\n"
                taille = sum(len(forme_generale_exacte(a) + b";" + forme_generale_exacte(b) + CRLF)
                             for a, b in zip(t1, t2))
                self.comparer(VECPROD, lambda d: ["vecprod", str(n), str(len(entree)), str(taille),
                                                  os.path.join(d, "twin.txt")],
                              None, entree, ordre_sortie=False)

    def test_vecshow(self):
        n = 700
        t1, t2 = valeurs(n, 5), valeurs(n, 11)
        contenu = b"".join(forme_generale_exacte(a) + b";" + forme_generale_exacte(b) + CRLF
                           for a, b in zip(t1, t2))
        # Enter in the name's block; or not there yet, read after the listing.
        for entree in (b"f\n\n", b"f\n"):
            with self.subTest(entree=entree):
                self.comparer(VECSHOW, lambda d: ["vecshow", str(n)], ("f", contenu), entree,
                              ordre_sortie=True)


@seulement_sous("linux", "strace's fault injection and a umask")
@SOUS_EMULATEUR
class CreationApresEEXIST(unittest.TestCase):
    """The exclusive create of vecprod's file told EEXIST (strace injects it:
    the name seemed to exist, and was gone at the next call): the second,
    plain open then makes the file, with the mode of every new file, 0666
    less the umask."""

    def test_mode_du_fichier_cree(self):
        strace = shutil.which("strace")
        if strace is None:
            self.fail("strace is missing: install it with .ci/installer-dependances")
        entree = b"1\n4.5\n2\nf\n\n"
        for masque, mode in ((0o022, 0o644), (0o000, 0o666), (0o077, 0o600)):
            with self.subTest(umask=oct(masque)), tempfile.TemporaryDirectory() as d:
                trace = os.path.join(d, "trace")
                env = env_base()
                env["ASAN_OPTIONS"] = "detect_leaks=0"
                p = subprocess.run([strace, "-f", "-qq", "-o", trace, "-P", "f", "-e", "trace=openat",
                                    "-e", "inject=openat:error=EEXIST:when=1", VECPROD],
                                   input=entree, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   cwd=d, env=env, timeout=120,
                                   preexec_fn=lambda m=masque: os.umask(m))
                self.assertEqual((p.returncode, p.stderr), (0, b""))
                with open(trace) as f:
                    appels = [l for l in f.read().splitlines() if "openat(" in l]
                # the exclusive create refused by the injection, then the plain open
                self.assertEqual(len(appels), 2, appels)
                self.assertIn("O_EXCL", appels[0])
                self.assertIn("(INJECTED)", appels[0])
                self.assertNotIn("O_EXCL", appels[1])
                chemin = os.path.join(d, "f")
                self.assertEqual(os.stat(chemin).st_mode & 0o7777, mode)
                with open(chemin, "rb") as f:
                    self.assertEqual(f.read(), b"4.5;2" + CRLF)


def plancher_script(dossier, arguments):
    """tracer() runs a program without arguments: a script that execs the floor
    with its own."""
    script = os.path.join(dossier, "plancher.sh")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nexec " + " ".join("'%s'" % x for x in arguments) + "\n")
    os.chmod(script, 0o755)
    return script


if __name__ == "__main__":
    unittest.main()
