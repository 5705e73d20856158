"""The sessions that every build must play to the same bytes, and how one is
played. Shared by test_memes_octets.py, which compares each run with the
expected files in tests/data/memes-octets/, and by the script there that
writes those files from the x86-64 Linux build.

A session is a few runs in one fresh directory, each fed its standard input
through a pipe; a run of vecshow reads what the vecprod before it saved. Each
session is played under a point and a comma setting of the decimal symbol.
What a run gives: its exit status, its standard output, the first two lines
of its standard error (the header's address masked: it moves with every
run), its whole standard error (for the report's shape) and the files it
made or changed in the directory.
"""
import contextlib
import gzip
import hashlib
import os
import random
import re
import struct
import tempfile

from commun import PLATEFORME, VECPROD, VECSHOW, env_locale, executer, reglages_windows

PROGRAMMES = {"vecprod": VECPROD, "vecshow": VECSHOW}

# Where the expected files are (tests/data/memes-octets).
DONNEES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                        "..", "data", "memes-octets"))


class Session:
    def __init__(self, nom, executions, donnes=None):
        self.nom = nom
        # (program name, standard input) in order
        self.executions = executions
        # files put in the directory before the first run: name -> bytes
        self.donnes = donnes or {}


# --- the random session ------------------------------------------------------

GRAINE = 20240518
N_ALEATOIRE = 10000


def _double_aleatoire(tirage):
    return struct.unpack("<d", struct.pack("<Q", tirage.getrandbits(64)))[0]


def vecteurs_aleatoires():
    """Two vectors of N_ALEATOIRE doubles drawn as random 64-bit patterns,
    the same for a given seed on every Python: a pair is drawn again until
    both are finite and their product stays below 2**1000, so that no
    product and no running sum overflows and the mean is a number whatever
    the processor. Subnormals, tiny products that underflow and every sign
    stay in."""
    tirage = random.Random(GRAINE)
    t1, t2 = [], []
    while len(t1) < N_ALEATOIRE:
        a, b = _double_aleatoire(tirage), _double_aleatoire(tirage)
        if a - a != 0 or b - b != 0 or abs(a * b) >= 2.0 ** 1000:
            continue
        t1.append(a)
        t2.append(b)
    return t1, t2


def _tapes(valeurs):
    # repr gives the shortest text that reads back as the same double
    return b"".join(repr(v).encode() + b"\n" for v in valeurs)


def _session_aleatoire():
    t1, t2 = vecteurs_aleatoires()
    saisie = b"%d\n" % N_ALEATOIRE + _tapes(t1) + _tapes(t2) + b"aleatoire.txt\n\n"
    return Session("aleatoire", [("vecprod", saisie), ("vecshow", b"aleatoire.txt\n\n")])


# --- every session -----------------------------------------------------------

# The special texts of both forms: NaN first, so that the sum is a NaN before
# any infinity comes and no infinities of both signs meet; no infinity meets
# a zero and no product overflows. Typed in the spellings the console takes.
PARTICULIERS_1 = [b"nan", b"INF", b"-Inf", b"-0", b"4.9406564584124654e-324",
                  b"1.7976931348623157E+308", b".1", b"1e23", b"2.2250738585072014e-308",
                  b"+.5", b"00012", b"6.865131309716875e5"]
PARTICULIERS_2 = [b"1.5", b"42", b"4.9406564584124654e-324", b"1.7976931348623157e308", b"0.5",
                  b"5e-324", b"-1e+", b"9.25611131711382e-100", b"-inf", b"1E-6", b"-8.049526696329694e-130",
                  b"1e-310"]


def _session_particuliere():
    saisie = (b"%d\n" % len(PARTICULIERS_1) + b"".join(t + b"\n" for t in PARTICULIERS_1)
              + b"".join(t + b"\n" for t in PARTICULIERS_2) + b"particuliers.txt\n\n")
    return Session("particuliers", [("vecprod", saisie), ("vecshow", b"particuliers.txt\n\n")])


def sessions():
    """Every session, in the order they are played."""
    return [
        # the README's two sessions
        Session("exemple", [("vecprod", b"2\n1.5\n2\n3\n4\npaires.txt\n\n"),
                            ("vecshow", b"paires.txt\n\n")]),
        _session_particuliere(),
        _session_aleatoire(),
        # one failure of each kind
        Session("fichier-absent", [("vecshow", b"absent.txt\n\n")]),
        Session("dossier-absent", [("vecprod", b"1\n2\n3\nabsent/f.txt\n\n")]),
        Session("champ-invalide", [("vecshow", b"champ.txt\n\n")],
                {"champ.txt": b"1;2\r\n3;abc\r\n"}),
        Session("compte-negatif", [("vecprod", b"-1\n")]),
        Session("compte-nul", [("vecprod", b"0\n")]),
        Session("depassement", [("vecprod", b"1\n1e200\n1e200\n")]),
        Session("saisie-invalide", [("vecprod", b"2\n1,5\n")]),
    ]


# --- the decimal symbol --------------------------------------------------------

# name -> (locale made by localedef on Linux, Windows decimal and thousands symbols)
REGLAGES = {
    "point": ("en_US.UTF-8", ".", ","),
    "virgule": ("de_DE.UTF-8", ",", "."),
}


@contextlib.contextmanager
def reglage(nom):
    """The programs' environment under one of REGLAGES."""
    locale, decimal, milliers = REGLAGES[nom]
    if PLATEFORME == "linux":
        yield env_locale(locale)
    else:
        with reglages_windows(decimal, milliers) as env:
            yield env


# --- playing a session ----------------------------------------------------------

_ADRESSE_ENTETE = re.compile(rb"^(An unhandled exception occurred at \$)[0-9A-F]{16}:")
ADRESSE_MASQUEE = b"X" * 16


def deux_premieres_lignes(erreur):
    """The first two lines of a standard error, with their line ends, the
    header's address replaced by ADRESSE_MASQUEE."""
    lignes = erreur.split(b"\r\n")
    tete = b"".join(l + b"\r\n" for l in lignes[:2]) if len(lignes) > 2 else erreur
    return _ADRESSE_ENTETE.sub(lambda m: m.group(1) + ADRESSE_MASQUEE + b":", tete)


class Execution:
    """One run as played: what it was given and what it gave."""

    def __init__(self, programme, entree, resultat, faits):
        self.programme = programme
        self.entree = entree
        self.statut = resultat.statut
        self.sortie = resultat.sortie
        self.erreur = resultat.erreur
        self.tete_erreur = deux_premieres_lignes(resultat.erreur)
        # files made or changed by the run: name -> bytes
        self.faits = faits
        self.disparus = []


def _contenu(dossier):
    resultat = {}
    for nom in sorted(os.listdir(dossier)):
        chemin = os.path.join(dossier, nom)
        if os.path.isfile(chemin):
            with open(chemin, "rb") as f:
                resultat[nom] = f.read()
        else:
            resultat[nom + "/"] = None
    return resultat


def jouer(session, env):
    """Plays a session in a fresh temporary directory; a list of Execution."""
    executions = []
    with tempfile.TemporaryDirectory(prefix="vec-memes-") as d:
        for nom, octets in session.donnes.items():
            with open(os.path.join(d, nom), "wb") as f:
                f.write(octets)
        avant = _contenu(d)
        for programme, entree in session.executions:
            r = executer(PROGRAMMES[programme], entree, cwd=d, env=env)
            apres = _contenu(d)
            faits = {n: c for n, c in apres.items() if n not in avant or avant[n] != c}
            e = Execution(programme, entree, r, faits)
            e.disparus = sorted(n for n in avant if n not in apres)
            executions.append(e)
            avant = apres
    return executions


def empreinte(octets):
    return hashlib.sha256(octets).hexdigest()


# --- the expected files -----------------------------------------------------------
# tests/data/memes-octets/<setting>/<session>/<k>-<program>.<what>, k counted
# from 1: .statut (the exit status and a line end), .sortie, .erreur (the
# first two lines), .fichier-<name> for each file the run made or changed;
# any of them larger than TAILLE_GZIP is stored gzip-compressed, with .gz
# appended to its name, or, when a setting written before has the same
# bytes there, as <name>.comme holding that setting's name. entrees.sha256 holds each run's standard input's
# digest, so that a change in the inputs' generation shows as such.

TAILLE_GZIP = 32 * 1024


def prefixe(k, programme):
    return "%d-%s" % (k + 1, programme)


def chemin_session(reglage_nom, session):
    return os.path.join(DONNEES, reglage_nom, session.nom)


def _lire(chemin):
    if os.path.exists(chemin + ".comme"):
        with open(chemin + ".comme") as f:
            autre = f.read().strip()
        session = os.path.dirname(chemin)
        return _lire(os.path.join(DONNEES, autre, os.path.basename(session),
                                  os.path.basename(chemin)))
    if os.path.exists(chemin + ".gz"):
        with gzip.open(chemin + ".gz", "rb") as f:
            return f.read()
    with open(chemin, "rb") as f:
        return f.read()


def _ecrire(chemin, octets, ailleurs):
    """ailleurs: the same file's path under each setting written before."""
    if len(octets) > TAILLE_GZIP:
        for reglage_nom, autre in ailleurs:
            if any(os.path.exists(autre + x) for x in ("", ".gz", ".comme")) and _lire(autre) == octets:
                with open(chemin + ".comme", "w") as f:
                    f.write(reglage_nom + "\n")
                return
        # mtime 0: the same bytes give the same file
        chemin, octets = chemin + ".gz", gzip.compress(octets, 9, mtime=0)
    with open(chemin, "wb") as f:
        f.write(octets)


class Attendu:
    """One run's expected files, read back."""

    def __init__(self, statut, sortie, erreur, fichiers):
        self.statut = statut
        self.sortie = sortie
        self.erreur = erreur
        self.fichiers = fichiers


def lire_attendus(reglage_nom, session):
    """The expected files of a session's runs, one Attendu per run."""
    dossier = chemin_session(reglage_nom, session)
    noms = os.listdir(dossier)
    attendus = []
    for k, (programme, _) in enumerate(session.executions):
        base = os.path.join(dossier, prefixe(k, programme))
        debut = prefixe(k, programme) + ".fichier-"
        fichiers = {}
        for n in noms:
            if n.startswith(debut):
                nom = n[len(debut):]
                for suffixe in (".gz", ".comme"):
                    if nom.endswith(suffixe):
                        nom = nom[:-len(suffixe)]
                fichiers[nom] = _lire(os.path.join(dossier, debut + nom))
        attendus.append(Attendu(int(_lire(base + ".statut")), _lire(base + ".sortie"),
                                _lire(base + ".erreur"), fichiers))
    return attendus


def ecrire_attendus(reglage_nom, session, executions):
    """Writes a session's runs as its expected files (the session's folder
    made afresh)."""
    dossier = chemin_session(reglage_nom, session)
    avant = [r for r in REGLAGES if r != reglage_nom
             and os.path.isdir(chemin_session(r, session))]
    os.makedirs(dossier)

    def ecrire(nom, octets):
        _ecrire(os.path.join(dossier, nom), octets,
                [(r, os.path.join(chemin_session(r, session), nom)) for r in avant])

    for k, e in enumerate(executions):
        base = prefixe(k, e.programme)
        ecrire(base + ".statut", b"%d\n" % e.statut)
        ecrire(base + ".sortie", e.sortie)
        ecrire(base + ".erreur", e.tete_erreur)
        for nom, octets in e.faits.items():
            if octets is None:
                raise RuntimeError("%s made a directory, %s" % (e.programme, nom))
            ecrire(base + ".fichier-" + nom, octets)


ENTREES = os.path.join(DONNEES, "entrees.sha256")


def lire_empreintes():
    """session/<k>-<program> -> digest of its standard input, as recorded."""
    resultat = {}
    with open(ENTREES) as f:
        for ligne in f:
            empreinte_, _, nom = ligne.rstrip("\n").partition("  ")
            resultat[nom] = empreinte_
    return resultat


def nom_execution(session, k):
    return "%s/%s" % (session.nom, prefixe(k, session.executions[k][0]))


def ecrire_empreintes(toutes):
    with open(ENTREES, "w") as f:
        for session in toutes:
            for k, (_, entree) in enumerate(session.executions):
                f.write("%s  %s\n" % (empreinte(entree), nom_execution(session, k)))
