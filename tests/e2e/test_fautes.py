"""Resource and signal faults, end to end.

Each run happens in a directory that also holds two files no run may touch
(a plain text and another twin-vector file): after every run the directory
holds exactly those, unchanged, plus what the run was expected to write.
The plain failure rows (missing files, locks, /dev/full as standard output,
too many open files...) are in test_vecprod.py and test_vecshow.py; here are
the faults that come from the process's surroundings: a reader that leaves
in the middle of a run, standard output that refuses writes, standard input
closed, a full device, a device that fails reads, an address-space limit,
and an interrupt. The file-size limit is in test_durcissement.py.
"""
import os
import resource
import signal
import subprocess
import tempfile
import threading
import time
import unittest

from commun import (CODE_ECHEC, INVITE_ENTREE, INVITE_N, VECPROD, VECSHOW,
                    controler, env_base, executer, fichiers, forme_console,
                    invites, lire_jusqua, sortie_vecprod, sortie_vecshow,
                    verifier_rapport)
from commun import EMULE, LANCEUR, emule_sur_32_bits, seulement_sous

DISK_FULL = "EInOutError: Disk Full"
OUT_OF_MEMORY = "EOutOfMemory: Out of memory"

# The sample run: 2 elements, 1.5 and 2, then 3 and 4.
EXEMPLE = b"2\n1.5\n2\n3\n4\n"
SORTIE_EXEMPLE = sortie_vecprod(2, forme_console(6.25))
FICHIER_EXEMPLE = b"1.5;3\r\n2;4\r\n"
# A file for vecshow and its listings.
FICHIER_VECSHOW = b"1.5;2\r\n-0.25;100\r\n"
LISTAGE_VECSHOW = sortie_vecshow([forme_console(1.5), forme_console(-0.25)],
                                 [forme_console(2.0), forme_console(100.0)])

# Files that every run finds in its directory and must leave as they are.
TEMOINS = {
    "temoin.txt": b"ne pas toucher\r\n",
    "autre.txt": b"7;8\r\n9;10\r\n",
}


def sous_sanitizers():
    """True when the programs under test come from the sanitizer build."""
    cache = os.path.join(os.environ.get("VEC_BUILD", ""), "CMakeCache.txt")
    with open(cache, encoding="utf-8", errors="replace") as f:
        return any(l.strip() in ("VEC_SANITIZE:BOOL=ON", "VEC_SANITIZE:BOOL=TRUE")
                   for l in f)


class Dossier:
    """A temporary working directory with the witness files in it."""

    def __init__(self, test, en_plus=None):
        self._tmp = tempfile.TemporaryDirectory()
        test.addCleanup(self._tmp.cleanup)
        self.chemin = self._tmp.name
        self.initiaux = dict(TEMOINS, **(en_plus or {}))
        for nom, contenu in self.initiaux.items():
            with open(os.path.join(self.chemin, nom), "wb") as f:
                f.write(contenu)
        self.dates = {nom: os.stat(os.path.join(self.chemin, nom)).st_mtime_ns
                      for nom in TEMOINS}

    def verifier(self, test, attendus=None, contexte=""):
        """The directory holds the witnesses unchanged and exactly the files
        of attendus (name -> bytes) besides them."""
        tout = dict(self.initiaux, **(attendus or {}))
        test.assertEqual(fichiers(self.chemin), tout, "files after " + contexte)
        for nom, date in self.dates.items():
            test.assertEqual(os.stat(os.path.join(self.chemin, nom)).st_mtime_ns, date,
                             "%s was written to (%s)" % (nom, contexte))


def demarrer(programme, dossier, env=None, preexec_fn=None):
    return subprocess.Popen(LANCEUR + [programme], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, cwd=dossier, env=env or env_base(),
                            preexec_fn=preexec_fn)


def finir(p, delai=30):
    """Waits for the end of p; returns (status, rest of stdout, stderr)."""
    try:
        reste = p.stdout.read() if not p.stdout.closed else b""
        erreur = p.stderr.read()
        return p.wait(timeout=delai), reste, erreur
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        for flux in (p.stdin, p.stdout, p.stderr):
            if not flux.closed:
                flux.close()


def envoyer(p, octets, fermer=False):
    """Writes to the program's stdin; a program that has already ended (its
    outcome is checked by the caller) is not an error here."""
    try:
        p.stdin.write(octets)
        p.stdin.flush()
        if fermer:
            p.stdin.close()
    except BrokenPipeError:
        pass


class LecteurParti(unittest.TestCase):
    """The reader of standard output leaves during the run: the next write
    fails with Disk Full, nothing more is done; when nothing more is
    written, the run ends normally."""

    def lancer(self, programme, avant, attendu, apres, en_plus=None):
        d = Dossier(self, en_plus)
        p = demarrer(programme, d.chemin)
        envoyer(p, avant)
        lu = lire_jusqua(p.stdout.fileno(), attendu)
        p.stdout.close()  # the reader goes; the program ignores SIGPIPE
        envoyer(p, apres, fermer=True)
        statut, _, erreur = finir(p)
        self.assertEqual(lu, attendu)
        return d, statut, erreur

    def test_vecprod(self):
        table = [
            ("after the count prompt", b"", INVITE_N, EXEMPLE + b"f\n"),
            ("after the last element prompt", EXEMPLE[:-2],
             INVITE_N + invites(2) * 2, b"4\nf\n"),
        ]
        for nom, avant, attendu, apres in table:
            with self.subTest(nom):
                d, statut, erreur = self.lancer(VECPROD, avant, attendu, apres)
                self.assertEqual(verifier_rapport(self, erreur), DISK_FULL, nom)
                self.assertEqual(statut, CODE_ECHEC, nom)
                d.verifier(self, contexte=nom)  # nothing saved

    def test_vecprod_rien_a_ecrire_apres_le_nom(self):
        # after the file-name prompt nothing more goes to standard output
        d, statut, erreur = self.lancer(VECPROD, EXEMPLE, SORTIE_EXEMPLE, b"f\n\n")
        self.assertEqual((statut, erreur), (0, b""))
        d.verifier(self, {"f": FICHIER_EXEMPLE})

    def test_vecshow(self):
        d, statut, erreur = self.lancer(VECSHOW, b"", INVITE_ENTREE, b"autre.txt\n")
        self.assertEqual(verifier_rapport(self, erreur), DISK_FULL)
        self.assertEqual(statut, CODE_ECHEC)
        d.verifier(self)


class SortieRefusee(unittest.TestCase):
    """Standard output that refuses every write (open for reading only)."""

    def test_sortie_en_lecture_seule(self):
        table = [(VECPROD, EXEMPLE + b"f\n"), (VECSHOW, b"autre.txt\n")]
        for programme, entree in table:
            with self.subTest(os.path.basename(programme)):
                d = Dossier(self)
                fd = os.open(os.path.join(d.chemin, "temoin.txt"), os.O_RDONLY)
                try:
                    r = executer(programme, entree, cwd=d.chemin, stdout=fd)
                finally:
                    os.close(fd)
                controler(self, r, b"", DISK_FULL)
                d.verifier(self)


@seulement_sous("linux", "a closed descriptor 0")
class EntreeFermee(unittest.TestCase):
    """vecshow started without a standard input (vecprod's case is in
    test_vecprod.py): the name read fails before any file is opened."""

    def test_vecshow(self):
        d = Dossier(self)
        r = executer(VECSHOW, cwd=d.chemin, stdin=subprocess.DEVNULL,
                     preexec_fn=lambda: os.close(0))
        controler(self, r, INVITE_ENTREE, "EInOutError: Invalid file handle")
        d.verifier(self)


def saisie(n):
    """stdin of a run of n elements: T1[i] = i + 0.25, T2[i] = n + i + 0.25."""
    valeurs = [b"%d.25" % i for i in range(2 * n)]
    return b"%d\n" % n + b"\n".join(valeurs) + b"\n"


def fichier_saisie(n):
    return b"".join(b"%d.25;%d.25\r\n" % (i, n + i) for i in range(n))


def moyenne_saisie(n):
    s = 0.0
    for i in range(n):
        s = (i + 0.25) * (n + i + 0.25) + s
    return s / n


class FichierEnCoursDEcriture(unittest.TestCase):
    """The output file stops taking bytes while vecprod writes its lines:
    Disk Full at the block that is refused; the file keeps what the system
    took, and no other file is touched."""

    N = 300  # about 4 KiB of lines: many 256-byte blocks before the close

    def test_dev_full(self):
        # the first full block fails, long before the close
        d = Dossier(self)
        r = executer(VECPROD, saisie(self.N) + b"/dev/full\n", cwd=d.chemin)
        controler(self, r, sortie_vecprod(self.N, forme_console(moyenne_saisie(self.N))),
                  DISK_FULL)
        d.verifier(self)


@seulement_sous("linux", "/proc/self/mem, whose reads fail")
class LectureRefusee(unittest.TestCase):
    """A file whose reads fail: /proc/self/mem opens, then its first read
    gives EIO, code 161. Nothing is listed."""

    def test_vecshow(self):
        d = Dossier(self)
        r = executer(VECSHOW, b"/proc/self/mem\n", cwd=d.chemin)
        controler(self, r, INVITE_ENTREE, "EInOutError: Unknown Run-Time error : 161")
        d.verifier(self)


def memoire_au_repos(programme, champ="VmPeak:"):
    """Peak address space of the program waiting at its first prompt, bytes
    (its present size with champ "VmSize:")."""
    p = demarrer(programme, None)
    try:
        lire_jusqua(p.stdout.fileno(), INVITE_N if programme == VECPROD else INVITE_ENTREE)
        with open("/proc/%d/status" % p.pid) as f:
            for ligne in f:
                if ligne.startswith(champ):
                    return int(ligne.split()[1]) * 1024
        raise AssertionError("no %s for the program" % champ)
    finally:
        p.stdin.close()
        finir(p)


SANS_LIMITE_32 = ("not under qemu-user for a 32-bit program: the emulator reserves the "
                  "program's whole address space at start-up, so no limit refuses its memory")


@seulement_sous("linux", "an address-space limit (RLIMIT_AS)")
class MemoireEpuisee(unittest.TestCase):
    """Vectors larger than the memory the process may have: Out of memory,
    status 217, a complete report, never a kill.

    The limit is the kernel's address-space limit (RLIMIT_AS). A sanitizer
    build reserves terabytes of shadow address space at start-up, so no such
    limit can apply to it; there the sanitizer allocator's own size limit
    stands in (allocator_may_return_null, max_allocation_size_mb), its
    warnings sent to a log file that must hold nothing else. That limit
    refuses one vector at a time, so it cannot refuse the second vector of
    vecprod after the first: that case is reported as skipped there.
    Under qemu-user the limit binds the emulator too, so the fixed limits
    are counted from the emulator's own address space at the first prompt
    (its size then: its start-up peak is some 50 MiB above it). For a 32-bit
    program the emulator has reserved all of its 4 GiB at start-up and maps
    the program's memory inside that: no limit refuses it, and only the
    count too large for 32 bits is refused there.
    """

    def setUp(self):
        self.sanitizers = sous_sanitizers()

    def executer_limite(self, programme, entree, d, limite, taille_max_mo):
        if not self.sanitizers:
            def limiter():
                resource.setrlimit(resource.RLIMIT_AS, (limite, limite))
            return executer(programme, entree, cwd=d.chemin, preexec_fn=limiter)
        journal = tempfile.TemporaryDirectory()
        self.addCleanup(journal.cleanup)
        env = env_base()
        env["ASAN_OPTIONS"] = ("allocator_may_return_null=1:max_allocation_size_mb=%d:"
                               "log_path=%s" % (taille_max_mo, os.path.join(journal.name, "asan")))
        r = executer(programme, entree, cwd=d.chemin, env=env)
        for nom in os.listdir(journal.name):
            with open(os.path.join(journal.name, nom), "rb") as f:
                for ligne in f.read().splitlines():
                    self.assertRegex(ligne, rb"^==\d+==WARNING: AddressSanitizer failed to allocate ",
                                     "sanitizer log")
        return r

    def test_vecprod(self):
        repos = memoire_au_repos(VECPROD)
        base = memoire_au_repos(VECPROD, "VmSize:") if EMULE else 0
        mo = 1 << 20
        # (case, count, limit): with 100000000 elements (800 MB) the first
        # vector is refused; the tight limits leave the report itself little
        # room (it may then name fewer routines, but stays complete).
        table = [("first vector, 256 MiB", 100000000, base + 256 * mo)]
        table += [("first vector, %d MiB above the idle program" % k, 100000000, repos + k * mo)
                  for k in (1, 2, 4, 8, 16)]
        table += [("second vector, 256 MiB", 20000000, base + 256 * mo),
                  ("largest count", 2147483647, base + 256 * mo)]
        for nom, n, limite in table:
            with self.subTest(nom):
                if self.sanitizers and n == 20000000:
                    self.skipTest("the sanitizer allocator limits one allocation at a time")
                if emule_sur_32_bits() and n < 2147483647:
                    self.skipTest(SANS_LIMITE_32)
                d = Dossier(self)
                r = self.executer_limite(VECPROD, b"%d\n1\n1\nf\n" % n, d, limite, 64)
                controler(self, r, INVITE_N, OUT_OF_MEMORY, nom)
                d.verifier(self, contexte=nom)

    @unittest.skipIf(emule_sur_32_bits(), SANS_LIMITE_32)
    def test_vecshow(self):
        # 8,000,000 lines need 128 MB in vectors alone, twice the limit of 64 MiB
        # in all (8 MiB per vector for the sanitizer allocator): under qemu-user
        # the idle size counted from the emulator can be some MiB too high, and
        # with vectors just at the limit the file was then listed.
        long_fichier = b"1;2\r\n" * 8000000
        d = Dossier(self, {"long.txt": long_fichier})
        base = memoire_au_repos(VECSHOW, "VmSize:") if EMULE else 0
        r = self.executer_limite(VECSHOW, b"long.txt\n", d, base + (64 << 20), 8)
        controler(self, r, INVITE_ENTREE, OUT_OF_MEMORY)
        d.verifier(self)


# The number of read(2) in /proc/<pid>/syscall, per processor.
NUMERO_READ = {"x86_64": 0, "aarch64": 63, "s390x": 3, "armv7l": 3, "i686": 3}


def lire_tout(test, fd, attendu, delai=60.0):
    """Reads fd until len(attendu) bytes have come, and checks them."""
    morceaux, n = [], 0
    fin = time.monotonic() + delai
    while n < len(attendu):
        test.assertLess(time.monotonic(), fin, "waited %.0f s for the output" % delai)
        bloc = os.read(fd, 1 << 16)
        test.assertTrue(bloc, "stream ended after %d of %d bytes" % (n, len(attendu)))
        morceaux.append(bloc)
        n += len(bloc)
    test.assertEqual(b"".join(morceaux), attendu)


def taille_memoire(pid):
    with open("/proc/%d/status" % pid) as f:
        for ligne in f:
            if ligne.startswith("VmSize:"):
                return int(ligne.split()[1]) * 1024
    raise AssertionError("no VmSize for the program")


def attendre_lecture_de_l_entree(test, p, condition=lambda: True, delai=30.0):
    """Waits until the program is blocked in a read of its standard input
    and condition() holds (what it did before that read is done)."""
    import platform
    numero = NUMERO_READ.get(platform.machine())
    test.assertIsNotNone(numero, "no read(2) number known for %s" % platform.machine())
    fin = time.monotonic() + delai
    while True:
        with open("/proc/%d/syscall" % p.pid) as f:
            champs = f.read().split()
        if (condition() and len(champs) > 1 and champs[0] == str(numero)
                and int(champs[1], 16) == 0):
            return
        test.assertIsNone(p.poll(), "the program ended before the read")
        test.assertLess(time.monotonic(), fin, "waited %.0f s for the read" % delai)
        time.sleep(0.01)


@seulement_sous("linux", "the process's address space and system call in /proc")
@unittest.skipIf(EMULE, "/proc shows the emulator's memory and calls, not the program's")
class MemoireRendueAvantLAttente(unittest.TestCase):
    """The vectors' memory goes back before the wait for Enter: waiting
    there, the program holds no more address space than at its first prompt
    but for less than half one vector's size (vectors this large are
    mappings of their own, given back to the system when released; one kept
    would add its whole size)."""

    N = 200000
    DEMI_VECTEUR = 8 * N // 2

    def env(self):
        # A sanitizer build keeps released memory in quarantine first: none
        # here, so that a release gives it back as the normal build does.
        env = env_base()
        env["ASAN_OPTIONS"] = "quarantine_size_mb=0"
        return env

    def jusqua_l_attente_vecprod(self, p, d):
        """vecprod's dialogue after its first prompt, up to the wait for
        Enter: two vectors of N elements, their file saved."""
        t1 = [b"%d.5" % (i + 4) for i in range(self.N)]
        entree = b"%d\n" % self.N + b"".join(v + b"\n" for v in t1 + t1) + b"f\n"
        ecrivain = threading.Thread(target=envoyer, args=(p, entree))
        ecrivain.start()
        s = 0.0
        for i in range(self.N):
            s = (i + 4.5) * (i + 4.5) + s
        lire_tout(self, p.stdout.fileno(), sortie_vecprod(self.N, forme_console(s / self.N))[len(INVITE_N):])
        ecrivain.join()
        fichier = b"".join(v + b";" + v + b"\r\n" for v in t1)
        attendre_lecture_de_l_entree(self, p, lambda: fichiers(d.chemin).get("f") == fichier)

    def jusqua_l_attente_vecshow(self, p, d):
        """vecshow's dialogue after its first prompt, up to the wait for
        Enter: a file of N lines loaded and listed."""
        envoyer(p, b"v.txt\n")
        listage = sortie_vecshow([forme_console(4.0)] * self.N, [forme_console(5.0)] * self.N)
        lire_tout(self, p.stdout.fileno(), listage[len(INVITE_ENTREE):])
        attendre_lecture_de_l_entree(self, p)

    def test_chaque_programme(self):
        # program, its first prompt, the files it finds, its dialogue from
        # that prompt up to the wait for Enter
        table = [
            (VECPROD, INVITE_N, None, self.jusqua_l_attente_vecprod),
            (VECSHOW, INVITE_ENTREE, {"v.txt": b"4;5\r\n" * self.N}, self.jusqua_l_attente_vecshow),
        ]
        for programme, invite, en_plus, jusqua_l_attente in table:
            with self.subTest(os.path.basename(programme)):
                d = Dossier(self, en_plus)
                p = demarrer(programme, d.chemin, env=self.env())
                try:
                    lire_tout(self, p.stdout.fileno(), invite)
                    avant = taille_memoire(p.pid)
                    jusqua_l_attente(p, d)
                    pendant = taille_memoire(p.pid)
                    self.assertLess(pendant - avant, self.DEMI_VECTEUR, (avant, pendant))
                    envoyer(p, b"\n", fermer=True)
                finally:
                    if not p.stdin.closed:  # a failure above: let the wait end
                        p.stdin.close()
                    statut, reste, erreur = finir(p)
                self.assertEqual((statut, reste, erreur), (0, b"", b""))


@seulement_sous("linux", "SIGINT and its default action")
class Interruption(unittest.TestCase):
    """SIGINT ends a run by its default action: no report, no status of its
    own, and what was saved before stays saved."""

    def interrompre(self, programme, entree, attendu, en_plus=None, fichier=None):
        d = Dossier(self, en_plus)
        # The interrupt's default action, whatever the test runner inherited.
        p = demarrer(programme, d.chemin,
                     preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        envoyer(p, entree)
        lu = lire_jusqua(p.stdout.fileno(), attendu)
        if fichier:
            # the file is complete once closed; the wait for Enter follows
            nom, contenu = fichier
            fin = time.monotonic() + 10
            while fichiers(d.chemin).get(nom) != contenu and time.monotonic() < fin:
                time.sleep(0.01)
        p.send_signal(signal.SIGINT)
        statut, reste, erreur = finir(p)
        self.assertEqual(lu + reste, attendu)
        self.assertEqual((statut, erreur), (-signal.SIGINT, b""))
        return d

    def test_vecprod(self):
        table = [
            ("count prompt", b"", INVITE_N, None),
            ("last element prompt", EXEMPLE[:-2], INVITE_N + invites(2) * 2, None),
            ("file-name prompt", EXEMPLE, SORTIE_EXEMPLE, None),
            ("wait for Enter", EXEMPLE + b"f\n", SORTIE_EXEMPLE, ("f", FICHIER_EXEMPLE)),
        ]
        for nom, entree, attendu, fichier in table:
            with self.subTest(nom):
                d = self.interrompre(VECPROD, entree, attendu, fichier=fichier)
                d.verifier(self, dict([fichier]) if fichier else None, nom)

    def test_vecshow(self):
        table = [
            ("file-name prompt", b"", INVITE_ENTREE),
            ("wait for Enter", b"v.txt\n", LISTAGE_VECSHOW),
        ]
        for nom, entree, attendu in table:
            with self.subTest(nom):
                d = self.interrompre(VECSHOW, entree, attendu, {"v.txt": FICHIER_VECSHOW})
                d.verifier(self, contexte=nom)


if __name__ == "__main__":
    unittest.main()
