"""Shared helpers for the end-to-end tests of vecprod and vecshow.

The programs come from the build directory named by VEC_BIN; every run goes
through real pipes, with a clean environment unless a test asks otherwise.
"""
import atexit
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest


# A cross build's programs run through a launcher (Wine for the Windows
# build): VEC_LANCEUR names it and VEC_SUFFIXE is the programs' file suffix.
LANCEUR = [os.environ["VEC_LANCEUR"]] if os.environ.get("VEC_LANCEUR") else []
SUFFIXE = os.environ.get("VEC_SUFFIXE", "")
# The system the programs were built for.
PLATEFORME = "windows" if SUFFIXE == ".exe" else "linux"
# A Linux build for another processor, run by qemu-user: the emulator is the
# process that the kernel sees, so limits and tracers apply to it as well.
EMULE = PLATEFORME == "linux" and bool(LANCEUR)


def seulement_sous(plateforme, raison):
    """Marks a test of a case that only one platform can show; on the other it
    is reported as skipped, with its reason."""
    return unittest.skipUnless(PLATEFORME == plateforme,
                               "%s only: %s" % (plateforme, raison))


def cas_de_plateforme(testcase, plateforme, raison):
    """The same for one case of a table, inside its subTest."""
    if PLATEFORME != plateforme:
        testcase.skipTest("%s only: %s" % (plateforme, raison))


def hors_emulateur(raison):
    """Marks a test of a case that a run under qemu-user cannot show; there it
    is reported as skipped, with its reason."""
    return unittest.skipIf(EMULE, "not under qemu-user: " + raison)


def env_precharge(env, bibliotheque):
    """env with bibliotheque preloaded into the program. Under qemu-user the
    variable goes to the emulated program alone (QEMU_SET_ENV): in the
    environment it would also reach the emulator and the launcher, whose
    loader cannot load a library of another processor."""
    env = dict(env)
    if EMULE:
        env["QEMU_SET_ENV"] = "LD_PRELOAD=" + bibliotheque
    else:
        env["LD_PRELOAD"] = bibliotheque
    return env


def _programme(nom):
    dossier = os.environ.get("VEC_BIN")
    if not dossier:
        raise RuntimeError("VEC_BIN is not set: run these tests through CTest "
                           "or set VEC_BIN=<build>/bin")
    chemin = os.path.join(dossier, nom + SUFFIXE)
    if not os.access(chemin, os.X_OK):
        raise RuntimeError("program not found or not executable: " + chemin)
    return chemin


VECPROD = _programme("vecprod")
VECSHOW = _programme("vecshow")

CODE_ECHEC = 217


class Resultat:
    """Outcome of one run: exit status, stdout bytes, stderr bytes."""

    def __init__(self, statut, sortie, erreur):
        self.statut = statut
        self.sortie = sortie
        self.erreur = erreur

    def __repr__(self):
        return "Resultat(statut=%r, sortie=%r, erreur=%r)" % (
            self.statut, self.sortie, self.erreur)


def env_base():
    """Clean environment: the C locale and a PATH, nothing else."""
    return {"LC_ALL": "C", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}


def env_sans_descripteur_libre():
    """For a run held at its descriptor limit: the leak checker of a sanitizer
    build needs a descriptor of its own at exit (the variable does nothing in
    the normal build)."""
    env = env_base()
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    return env


def wine_n_a_pas_demarre(statut, sortie, erreur):
    """A start that Wine itself failed, before the program ran: status 1 and
    nothing on either stream. About one start in 15,000 under load, for a
    program of a few lines as for ours: Wine could not map the shared user
    data at its fixed address ("err:virtual:virtual_alloc_first_teb wine:
    failed to map the shared user data: c0000018", shown when WINEDEBUG lets
    errors through; the launcher silences them). The programs themselves end
    with 0 or 217 only."""
    return PLATEFORME == "windows" and statut == 1 and sortie == b"" and erreur == b""


def executer(programme, entree=b"", cwd=None, env=None, timeout=60,
             preexec_fn=None, stdin=None, stdout=None):
    """Run a program once.

    entree is fed through a pipe unless stdin (a file object or descriptor)
    is given; stdout likewise replaces the capture pipe (then .sortie is b"").
    A run that outlives timeout raises subprocess.TimeoutExpired, which fails
    the calling test. Under Wine, a start that Wine failed before the program
    ran (wine_n_a_pas_demarre) is made once more, and said on standard error;
    only when this function feeds and reads the program itself, so that the
    second start gets the same input and nothing of the first is lost.
    """
    if env is None:
        env = env_base()
    arguments = dict(cwd=cwd, env=env, preexec_fn=preexec_fn,
                     stderr=subprocess.PIPE,
                     stdout=subprocess.PIPE if stdout is None else stdout)
    if stdin is None:
        arguments["stdin"] = subprocess.PIPE
    else:
        arguments["stdin"] = stdin
    for essai in (1, 2):
        with subprocess.Popen(LANCEUR + [programme], **arguments) as p:
            try:
                sortie, erreur = p.communicate(
                    input=entree if stdin is None else None, timeout=timeout)
            except subprocess.TimeoutExpired:
                p.kill()
                p.communicate()
                raise
        resultat = Resultat(p.returncode, sortie or b"", erreur or b"")
        if (essai == 1 and stdin is None and stdout is None
                and wine_n_a_pas_demarre(resultat.statut, resultat.sortie, resultat.erreur)):
            sys.stderr.write("note: Wine did not start %s (status 1, no output): started once more\n"
                             % os.path.basename(programme))
            continue
        return resultat


# --- locales -------------------------------------------------------------

_LOCALES = {}


def _entete_elf():
    """The first bytes of the programs' ELF header (b"" for another format)."""
    with open(VECPROD, "rb") as f:
        entete = f.read(6)
    return entete if entete[:4] == b"\x7fELF" else b""


def _ordre_des_octets():
    """localedef's option for the byte order of the programs' own processor,
    read from their ELF header: the localedef run is the build machine's,
    whose order an emulated program's may not share."""
    entete = _entete_elf()
    if not entete:
        return []
    return ["--big-endian"] if entete[5] == 2 else ["--little-endian"]


def emule_sur_32_bits():
    """A 32-bit Linux program under qemu-user, which reserves the program's
    whole address space when it starts."""
    entete = _entete_elf()
    return EMULE and bool(entete) and entete[4] == 1


def _dossier_locales():
    if "dossier" not in _LOCALES:
        dossier = tempfile.mkdtemp(prefix="vec-locales-")
        atexit.register(shutil.rmtree, dossier, True)
        _LOCALES["dossier"] = dossier
    return _LOCALES["dossier"]


def env_locale(nom):
    """Environment selecting the locale nom.

    'C' and 'POSIX' need nothing; any other name 'll_CC.UTF-8' is built once
    per process with localedef into a private directory (LOCPATH). A failing
    localedef raises, so the test fails instead of being skipped.
    """
    env = env_base()
    if nom in ("C", "POSIX"):
        env["LC_ALL"] = nom
        return env
    if nom not in _LOCALES:
        source, _, jeu = nom.partition(".")
        jeu = jeu or "UTF-8"
        dossier = _dossier_locales()
        p = subprocess.run(["localedef"] + _ordre_des_octets() + ["-i", source, "-f", jeu,
                            os.path.join(dossier, nom)],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if p.returncode not in (0, 1) or not os.path.isdir(
                os.path.join(dossier, nom)):
            # localedef returns 1 for warnings only; anything else is fatal
            raise RuntimeError("localedef failed for %s (status %d): %s" % (
                nom, p.returncode, p.stdout.decode(errors="replace")))
        _LOCALES[nom] = dossier
    env["LOCPATH"] = _LOCALES[nom]
    env["LC_ALL"] = nom
    # With LOCPATH set, the C library's locale loading keeps a path list it
    # never frees; a sanitized build would report it as the program's leak.
    env["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" + _suppressions_fuite()
    return env


def _suppressions_fuite():
    chemin = os.path.join(_dossier_locales(), "lsan.supp")
    if not os.path.exists(chemin):
        with open(chemin, "w") as f:
            f.write("leak:__argz_add_sep\n")
    return chemin


_CATEGORIES_COPIEES = ("LC_IDENTIFICATION", "LC_CTYPE", "LC_COLLATE", "LC_TIME",
                       "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME",
                       "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT")


def env_symboles(decimal, milliers):
    """Environment selecting a locale of its own whose decimal symbol is the
    character decimal and whose grouping symbol is milliers (one character
    each, any code point: UTF-8 gives it 1 to 4 bytes); every other category
    copies en_US. Built once per process with localedef, like env_locale, and
    a failing build raises."""
    nom = "zz_ZZ%x_%x.UTF-8" % (ord(decimal), ord(milliers))
    if nom not in _LOCALES:
        dossier = _dossier_locales()
        source = os.path.join(dossier, nom + ".src")
        with open(source, "w") as f:
            f.write("comment_char %\nescape_char /\n")
            for c in _CATEGORIES_COPIEES:
                f.write('%s\ncopy "en_US"\nEND %s\n' % (c, c))
            f.write('LC_NUMERIC\ndecimal_point "<U%08X>"\nthousands_sep "<U%08X>"\n'
                    "grouping 3;3\nEND LC_NUMERIC\n" % (ord(decimal), ord(milliers)))
        p = subprocess.run(["localedef"] + _ordre_des_octets() + ["-i", source, "-f", "UTF-8",
                            os.path.join(dossier, nom)],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if p.returncode not in (0, 1) or not os.path.isdir(os.path.join(dossier, nom)):
            raise RuntimeError("localedef failed for symbols %r %r (status %d): %s" % (
                decimal, milliers, p.returncode, p.stdout.decode(errors="replace")))
        _LOCALES[nom] = dossier
    env = env_base()
    env["LOCPATH"] = _LOCALES[nom]
    env["LC_ALL"] = nom
    env["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" + _suppressions_fuite()
    return env


def env_virgule():
    """Environment whose decimal separator is a comma (German locale)."""
    return env_locale("de_DE.UTF-8")


# --- regional settings under Wine ----------------------------------------

_CLE_INTERNATIONAL = "HKEY_CURRENT_USER\\Control Panel\\International"


def _valeur_reg(texte):
    """A .reg string value of any characters, as UTF-16 bytes."""
    return "hex(1):" + ",".join("%02x" % o for o in (texte + "\0").encode("utf-16-le"))


def _reg(dossier, *arguments):
    """Wine's reg, made once more when Wine itself failed to start it
    (wine_n_a_pas_demarre): reg says why when it refuses ("reg: The file ...
    was not found."), so its status 1 with both streams empty is that failed
    start, not a refusal."""
    for essai in (1, 2):
        r = subprocess.run(LANCEUR + ["reg"] + list(arguments), cwd=dossier, env=env_base(),
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if essai == 1 and wine_n_a_pas_demarre(r.returncode, r.stdout, r.stderr):
            sys.stderr.write("reg %s: Wine did not start it; started once more\n" % " ".join(arguments))
            continue
        break
    r.check_returncode()


@contextlib.contextmanager
def reglages_windows(decimal, milliers):
    """For the Windows programs: the user's regional settings given these
    decimal and thousands symbols (texts) in the build's Wine prefix
    (sDecimal and sThousand), put back as they were on leaving; yields the
    environment to run the programs in. They run in the C locale, like the
    rest of the tests: a program that Wine starts in another locale rewrites
    these settings."""
    with tempfile.TemporaryDirectory() as d:
        _reg(d, "export", _CLE_INTERNATIONAL, "avant.reg", "/y")
        with open(os.path.join(d, "symboles.reg"), "w", encoding="utf-16") as f:
            f.write('Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"sDecimal"=%s\r\n'
                    '"sThousand"=%s\r\n' % (_CLE_INTERNATIONAL, _valeur_reg(decimal),
                                            _valeur_reg(milliers)))
        _reg(d, "import", "symboles.reg")
        try:
            yield env_base()
        finally:
            _reg(d, "import", "avant.reg")


# --- failure report ------------------------------------------------------

_ENTETE = re.compile(rb"An unhandled exception occurred at \$([0-9A-F]{16}):")
_GENRE = re.compile(r"(Exception|E[A-Za-z]+): ")
_ADRESSE = re.compile(rb"  \$([0-9A-F]{16})")
# rest of a location line after its address: [  routine][, ][ line N][ of path]
_SUITE = re.compile(rb"(?:  (?P<r>[^\r\n]+?))?(?P<sep>, )?"
                    rb"(?: line (?P<n>[1-9][0-9]*))?(?: of (?P<p>[^\r\n]+))?")


def verifier_rapport(testcase, erreur, octets=False):
    """Check the failure report shape on stderr and return its second line.

    The second line is returned as str decoded from UTF-8 with
    surrogateescape (so any byte survives), or as bytes when octets is true.
    """
    testcase.assertTrue(erreur.endswith(b"\r\n\r\n"),
                        "report must end with an empty line: %r" % erreur)
    corps = erreur[:-2]
    lignes = corps.split(b"\r\n")
    testcase.assertEqual(lignes[-1], b"", "report: %r" % erreur)
    lignes = lignes[:-1]
    for l in lignes:
        testcase.assertNotIn(b"\n", l, "bare LF in report: %r" % erreur)
        testcase.assertNotIn(b"\r", l, "bare CR in report: %r" % erreur)
    testcase.assertGreaterEqual(len(lignes), 3, "report too short: %r" % erreur)
    m = _ENTETE.fullmatch(lignes[0])
    testcase.assertIsNotNone(m, "bad first report line: %r" % lignes[0])
    deuxieme = lignes[1]
    texte = deuxieme.decode("utf-8", "surrogateescape")
    testcase.assertIsNotNone(_GENRE.match(texte),
                             "bad second report line: %r" % deuxieme)
    lieux = lignes[2:]
    testcase.assertTrue(1 <= len(lieux) <= 17,
                        "%d location lines: %r" % (len(lieux), erreur))
    for l in lieux:
        testcase.assertLessEqual(len(l), 255, "location line too long: %r" % l)
        a = _ADRESSE.match(l)
        testcase.assertIsNotNone(a, "bad location line: %r" % l)
        if len(l) == 255:
            continue  # cut at 255: the tail may be any part
        s = _SUITE.fullmatch(l, a.end())
        testcase.assertIsNotNone(s, "bad location line: %r" % l)
        if s.group("sep"):
            testcase.assertTrue(s.group("r") and s.group("p"),
                                "separator without routine and source: %r" % l)
    testcase.assertEqual(_ADRESSE.match(lieux[0]).group(1), m.group(1),
                         "header address differs from first location")
    return deuxieme if octets else texte


# --- expected texts --------------------------------------------------------
# Computed from the rules alone: exact decimal formatting where the digit
# generation is exact, and the fixed examples for the other values.

import math
import struct

CRLF = b"\r\n"
INVITE_N = b"n = "
INVITE_SORTIE = b"Nom du fichier de sortie : "
INVITE_ENTREE = b"Nom du fichier a traiter : "
ETOILES = b"*" * 20
LIBELLE_PRODUIT = b"Produit croise = "


def double_de_bits(h):
    return struct.unpack(">d", bytes.fromhex(h))[0]


def bits_de_double(x):
    return struct.pack(">d", x).hex().upper()


# The digit generation works on exact integers when the value, as a 64-bit
# significand with bit 63 set, has a binary exponent from -61 to 0: that is
# 4 <= |x| < 2**64. There the 17 digits are the correctly rounded ones.
def dans_plage_exacte(x):
    return math.isfinite(x) and 4.0 <= abs(x) < 2.0 ** 64


# Console forms (without the sign column) of magnitudes outside that range,
# as the rules give them.
_FORMES_CONNUES = {
    1.5: "1.5000000000000000E+000",
    2.0: "2.0000000000000000E+000",
    0.25: "2.5000000000000000E-001",
    0.1: "1.0000000000000001E-001",
    0.5: "5.0000000000000000E-001",
    1 / 3: "3.3333333333333331E-001",
    2 / 3: "6.6666666666666663E-001",
    0.95: "9.4999999999999996E-001",
    1e-6: "9.9999999999999995E-007",
    1e23: "9.9999999999999992E+022",
    1e300: "1.0000000000000001E+300",
    1.7976931348623157e308: "1.7976931348623157E+308",
    5e-324: "4.9406564584124654E-324",
    2.2250738585072014e-308: "2.2250738585072014E-308",
    1e-310: "9.9999999999999694E-311",
    abs(double_de_bits("A521DADD8B03EE7C")): "8.0495266963296939E-130",
}


def _chiffres17(x):
    """17 correctly rounded digits and the exponent of |x|."""
    m, _, e = ("%.16e" % abs(x)).partition("e")
    return m.replace(".", ""), int(e)


def forme_console(x):
    """The 24-character console real form of x, as bytes.

    Only for values whose text is known independently of the programs: the
    special values, the exact range, and the fixed examples above.
    """
    if math.isnan(x):
        return b" " * 21 + b"Nan"
    if math.isinf(x):
        return b" " * 20 + (b"+Inf" if x > 0 else b"-Inf")
    signe = "-" if math.copysign(1.0, x) < 0 else " "
    if x == 0:
        return (signe + "0.0000000000000000E+000").encode()
    if dans_plage_exacte(x):
        d, e = _chiffres17(x)
        texte = "%s.%sE%s%03d" % (d[0], d[1:], "-" if e < 0 else "+", abs(e))
    elif abs(x) in _FORMES_CONNUES:
        texte = _FORMES_CONNUES[abs(x)]
    else:
        raise ValueError("no independent console form for %r" % x)
    return (signe + texte).encode()


def forme_generale_exacte(x, separateur="."):
    """The file form of x (15 digits), for values in the exact range."""
    if not dans_plage_exacte(x):
        raise ValueError("not in the exact range: %r" % x)
    d, e = _chiffres17(x)
    # 15 digits from the 17: round up on a 16th digit of 5 or more
    n = int(d[:15]) + (1 if d[15] >= "5" else 0)
    if n == 10 ** 15:
        n, e = 10 ** 14, e + 1
    d = str(n).rstrip("0") or "0"
    if -5 <= e <= 14:
        if e >= 0:
            entier = d[:e + 1].ljust(e + 1, "0")
            reste = d[e + 1:]
            texte = entier + (separateur + reste if reste else "")
        else:
            texte = "0" + separateur + "0" * (-e - 1) + d
    else:
        texte = d[0] + (separateur + d[1:] if len(d) > 1 else "") + "E" + str(e)
    return (("-" if x < 0 else "") + texte).encode()


def invites(n):
    """The element prompts of one vector of n elements."""
    return b"".join(b"case %d = " % i for i in range(n))


def ligne_produit(forme):
    return LIBELLE_PRODUIT + forme + CRLF


def sortie_vecprod(n, forme):
    """Piped stdout of a vecprod run that reaches the file-name prompt."""
    return INVITE_N + invites(n) * 2 + ligne_produit(forme) + INVITE_SORTIE


def listage(formes):
    """The framed listing of one vector, its element forms given."""
    lignes = [ETOILES, b"Affichage du tableau", ETOILES]
    lignes += [b"case %d = " % i + f for i, f in enumerate(formes)]
    lignes.append(ETOILES)
    return b"".join(l + CRLF for l in lignes)


def sortie_vecshow(formes1, formes2):
    """Piped stdout of a vecshow run that lists both vectors."""
    return (INVITE_ENTREE + b"Tableau 1 :" + CRLF + listage(formes1)
            + b"Tableau 2 :" + CRLF + listage(formes2))


def ulp_ecart(a, b):
    """Distance in units of the last place between two finite doubles."""
    def ordre(x):
        i = struct.unpack("<q", struct.pack("<d", x))[0]
        return i if i >= 0 else -(i & 0x7FFFFFFFFFFFFFFF)
    return abs(ordre(a) - ordre(b))


def fichiers(dossier):
    """Every regular file of a directory (not recursive): name -> bytes."""
    resultat = {}
    for nom in os.listdir(dossier):
        chemin = os.path.join(dossier, nom)
        if os.path.isfile(chemin):
            with open(chemin, "rb") as f:
                resultat[nom] = f.read()
    return resultat


def controler(testcase, resultat, sortie, ligne2=None, contexte=""):
    """Check one run: stdout bytes, then either a clean end (ligne2 None:
    status 0, nothing on stderr) or a failure report with that second line
    (str, or bytes to compare byte for byte) and status 217."""
    # A wrong standard output shows the run's status and standard error too:
    # a program that never started (a launcher's failure) shows why.
    testcase.assertEqual(resultat.sortie, sortie, "stdout %s (status %r, stderr %r)" % (
        contexte, resultat.statut, resultat.erreur[:400]))
    if ligne2 is None:
        testcase.assertEqual(resultat.erreur, b"", "stderr " + contexte)
        testcase.assertEqual(resultat.statut, 0, "status " + contexte)
    else:
        octets = isinstance(ligne2, bytes)
        testcase.assertEqual(verifier_rapport(testcase, resultat.erreur, octets),
                             ligne2, "report " + contexte)
        testcase.assertEqual(resultat.statut, CODE_ECHEC, "status " + contexte)


def lire_jusqua(fd, attendu, delai=10.0):
    """Read from fd until the bytes read end with attendu; returns all read.
    Fails (AssertionError) when attendu has not arrived within delai."""
    import select
    import time
    lu = b""
    fin = time.monotonic() + delai
    while not lu.endswith(attendu):
        reste = fin - time.monotonic()
        if reste <= 0:
            raise AssertionError("waited %.0f s for %r; got %r" % (delai, attendu, lu))
        pret, _, _ = select.select([fd], [], [], reste)
        if pret:
            try:
                bloc = os.read(fd, 4096)
            except OSError:
                bloc = b""
            if not bloc:
                raise AssertionError("stream ended before %r; got %r" % (attendu, lu))
            lu += bloc
    return lu


def executer_sans_descripteur(programme, avant, invite, apres, cwd):
    """Run a program, feed it avant, wait until invite is on its output, then
    lower its open-file limit to 3 (the three standard streams) and feed it
    apres. The limit is lowered at the prompt, not before exec: set earlier,
    it would stop the loader from opening the libraries. Returns a Resultat
    whose .sortie is everything written to standard output."""
    import resource
    p = subprocess.Popen(LANCEUR + [programme], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, cwd=cwd, env=env_sans_descripteur_libre())
    try:
        if avant:
            p.stdin.write(avant)
            p.stdin.flush()
        lu = lire_jusqua(p.stdout.fileno(), invite)
        resource.prlimit(p.pid, resource.RLIMIT_NOFILE, (3, 3))
        p.stdin.write(apres)
        p.stdin.close()
        lu += p.stdout.read()
        erreur = p.stderr.read()
        statut = p.wait(timeout=30)
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        p.stdout.close()
        p.stderr.close()
    return Resultat(statut, lu, erreur)
