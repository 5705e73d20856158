#!/usr/bin/env python3
"""The examples of the documentation (sessions, failure reports, the messages
of the files vecshow refuses), made from real runs of the built programs.

    tests/e2e/exemples.py            compares every example with a run; a
                                     difference is shown and the status is 1
    tests/e2e/exemples.py --ecrire   writes every example again from a run

The programs are those of VEC_BIN (default: build/bin of the repository).
Each example stands in its files between two marker lines, invisible to a
reader: in Markdown `<!-- exemple NAME -->` and `<!-- /exemple -->`, in a
manual page `.\\" exemple NAME` and `.\\" /exemple`. The Windows README.txt,
which has no comments, holds one report, found by its first line.

A report's addresses change from one run to the next (the system loads the
program at a random place): they are never compared, and writing an example
again keeps the addresses already in the files, place by place, so that only
what changed (a routine, a line, a file, a message) shows in the diff.
tests/e2e/test_exemples.py makes the same comparison under CTest.
"""
import os
import re
import subprocess
import sys
import tempfile

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(os.path.dirname(ICI))
os.environ.setdefault("VEC_BIN", os.path.join(RACINE, "build", "bin"))
sys.path.insert(0, ICI)

import commun  # noqa: E402  (needs VEC_BIN)
from commun import VECPROD, VECSHOW, env_base, env_locale, lire_jusqua  # noqa: E402

ADRESSE = re.compile(r"\$[0-9A-F]{16}")


# --- runs ----------------------------------------------------------------------

def _lignes(octets):
    """The lines a terminal shows for these bytes (CR LF, LF or CR ends)."""
    texte = octets.decode("utf-8", "surrogateescape")
    lignes = re.split(r"\r\n|\n|\r", texte)
    if lignes and lignes[-1] == "":
        lignes.pop()
    return lignes


def _rapport(programme, saisie, fichiers=None):
    """The report of one piped run that must fail: its lines, without the
    empty line that ends it."""
    with tempfile.TemporaryDirectory(prefix="vec-exemple-") as dossier:
        for nom, contenu in (fichiers or {}).items():
            with open(os.path.join(dossier, nom), "wb") as f:
                f.write(contenu)
        r = commun.executer(programme, saisie, cwd=dossier)
    if r.statut != commun.CODE_ECHEC or not r.erreur.endswith(b"\r\n\r\n"):
        raise AssertionError("%s did not fail with a report: %r" % (programme, r))
    return _lignes(r.erreur[:-2])


def _terminal(programme, echanges, dossier):
    """A session on a pseudo-terminal, as its user sees it: echanges are
    (what the screen ends with before typing, bytes typed). Output
    post-processing is off, so the screen holds the program's own CR LF and
    the echo of each Enter."""
    import pty
    import termios
    pid, maitre = pty.fork()
    if pid == 0:
        try:
            attributs = termios.tcgetattr(0)
            attributs[1] &= ~termios.OPOST
            termios.tcsetattr(0, termios.TCSANOW, attributs)
            os.chdir(dossier)
            os.execve(programme, [programme], env_base())
        finally:
            os._exit(127)
    ecran = b""
    try:
        for attendu, tape in echanges:
            while not ecran.endswith(attendu):
                ecran += lire_jusqua(maitre, attendu, 10.0)
            os.write(maitre, tape)
        _, statut = os.waitpid(pid, 0)
        pid = 0
        while True:
            try:
                bloc = os.read(maitre, 4096)
            except OSError:  # EIO: the program has closed the terminal
                break
            if not bloc:
                break
            ecran += bloc
    finally:
        if pid:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
        os.close(maitre)
    if os.waitstatus_to_exitcode(statut) != 0:
        raise AssertionError("%s on a terminal: status %r, screen %r" % (programme, statut, ecran))
    return ecran


def _sessions_terminal():
    """vecprod, then vecshow on the file it saved, from the same directory."""
    with tempfile.TemporaryDirectory(prefix="vec-exemple-") as dossier:
        prod = _terminal(VECPROD, [
            (commun.INVITE_N, b"2\r"), (b"case 0 = ", b"1.5\r"), (b"case 1 = ", b"2\r"),
            (b"case 0 = ", b"3\r"), (b"case 1 = ", b"4\r"),
            (commun.INVITE_SORTIE, b"paires.txt\r"), (b"paires.txt\n", b"\r")], dossier)
        show = _terminal(VECSHOW, [
            (commun.INVITE_ENTREE, b"paires.txt\r"),
            (b"case 1 =  4.0000000000000000E+000\r\n********************\r\n", b"\r")], dossier)
    # the last Enter's echo is an empty line, which ends the example unseen
    return ["$ " + os.path.basename(VECPROD)] + _lignes(prod) + \
           ["$ " + os.path.basename(VECSHOW)] + _lignes(show)[:-1]


def _shell(commandes, env=None):
    """Shell commands run one by one in a new directory, with the programs
    first on the PATH; each shown after "$ " and followed by what it wrote
    (standard output and error in the order written)."""
    env = dict(env or env_base())
    env["PATH"] = os.path.dirname(VECPROD) + os.pathsep + env["PATH"]
    lignes = []
    with tempfile.TemporaryDirectory(prefix="vec-exemple-") as dossier:
        for commande in commandes:
            p = subprocess.run(["bash", "-c", commande], cwd=dossier, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
            lignes.append("$ " + commande)
            lignes += _lignes(p.stdout)
    return lignes


# What vecshow refuses: (what the file is, its bytes); each row shows the
# message of the report that a run on it gives.
REFUS_VECSHOW = [
    ("an empty line between two lines", b"1.5;3\r\n\r\n2;4\r\n"),
    ("a blank line at the end", b"1.5;3\r\n2;4\r\n\r\n"),
    ("a line of blanks", b"1.5;3\r\n  \r\n"),
    ("a line without `;`", b"1.5;3\r\n2\r\n"),
    ("a byte order mark at the start (as some Windows editors save UTF-8)",
     b"\xef\xbb\xbf1.5;3\r\n2;4\r\n"),
]


def _octets_montres(octets):
    """A file's bytes as printf(1) would write them."""
    return "".join(
        {0x0d: "\\r", 0x0a: "\\n"}.get(o, chr(o) if 32 <= o < 127 else "\\x%02x" % o)
        for o in octets)


def _table_refus():
    lignes = ["| the file holds | its bytes | what vecshow says (status 217) |", "|---|---|---|"]
    for quoi, octets in REFUS_VECSHOW:
        rapport = _rapport(VECSHOW, b"f.txt\n\n", {"f.txt": octets})
        lignes.append("| %s | `%s` | `%s` |" % (quoi, _octets_montres(octets), rapport[1]))
    return lignes


# The prompt of the Windows README's command lines.
INVITE_WINDOWS = "C:\\Users\\me\\essais>"


def _sessions_windows():
    """The same sessions as a Windows console shows them, after its own
    prompt: the typed text is echoed there too."""
    return [INVITE_WINDOWS + l[2:] if l.startswith("$ ") else l for l in _sessions_terminal()]


# name -> how to make its lines
EXEMPLES = {
    "session": _sessions_terminal,
    "session-windows": _sessions_windows,
    "rapport-nom-invalide": lambda: _rapport(VECPROD, b"2\n1.5\n2\n3\n4\nnosuch/paires.txt\n\n"),
    "refus-vecshow": _table_refus,
    "rapport-disque-plein": lambda: _rapport(VECPROD, b"2\n1.5\n2\n3\n4\n/dev/full\n\n"),
    "rapport-fichier-absent": lambda: _rapport(VECSHOW, b"absent.txt\n\n"),
    "rapport-champ-invalide": lambda: _rapport(VECSHOW, b"f.txt\n\n", {"f.txt": b"1;2\r\nabc;3\r\n"}),
    "tube-vecprod": lambda: _shell([
        "printf '2\\n1.5\\n2\\n3\\n4\\nvecteurs.txt\\n\\n' | vecprod; echo",
        "od -c vecteurs.txt"]),
    "virgule-vecshow": lambda: _shell([
        "printf '1,5;2\\r\\n-0,25;1E-6\\r\\n' > v.txt",
        "echo v.txt | LC_ALL=de_DE.UTF-8 vecshow"], env_locale("de_DE.UTF-8")),
}


# --- the files -----------------------------------------------------------------

def _echapper_roff(ligne):
    ligne = ligne.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq")
    return "\\&" + ligne if ligne.startswith((".", "\\(aq")) else ligne


class Bloc:
    """One example's place in one file: the lines between its markers."""

    def __init__(self, chemin, nom, debut, fin, marge, sorte):
        self.chemin, self.nom, self.debut, self.fin = chemin, nom, debut, fin
        self.marge, self.sorte = marge, sorte

    def rendre(self, lignes):
        """The file's lines for the example's lines."""
        if self.sorte == "man":
            return [_echapper_roff(l.rstrip()) for l in lignes]
        if self.sorte == "brut":
            return lignes
        return [(self.marge + l).rstrip() or "" for l in lignes]


DEBUT_MD = re.compile(r"^\s*<!-- exemple (\S+) -->\s*$")
FIN_MD = re.compile(r"^\s*<!-- /exemple -->\s*$")
DEBUT_MAN = re.compile(r'^\.\\" exemple (\S+)\s*$')
FIN_MAN = re.compile(r'^\.\\" /exemple\s*$')

# The files that hold examples, from the repository's root.
FICHIERS = ["README.md", "docs/architecture.md", "docs/testing.md", "docs/performance.md",
            "man/vecprod.1", "man/vecshow.1", "cmake/windows/README.txt"]


def blocs(chemin, lignes):
    """Every example block of one file."""
    resultat = []
    if chemin.endswith(".txt"):
        # the session, from its first command line to the blank line before
        # the text that follows it; the one report, from its first line to
        # the "..." that cuts it
        for i, l in enumerate(lignes):
            marge = l[:len(l) - len(l.lstrip())]
            if l.strip() == INVITE_WINDOWS + "vecprod":
                j = i
                while j < len(lignes) and (not lignes[j].strip() or lignes[j].startswith(marge)):
                    j += 1
                while j > i and not lignes[j - 1].strip():
                    j -= 1
                resultat.append(Bloc(chemin, "session-windows", i, j, marge, "md"))
            if "An unhandled exception occurred at" in l:
                j = i
                while j < len(lignes) and lignes[j].strip() != "...":
                    j += 1
                resultat.append(Bloc(chemin, "rapport-champ-invalide", i, j, marge, "coupe"))
        return resultat
    debut, fin = (DEBUT_MAN, FIN_MAN) if chemin.endswith(".1") else (DEBUT_MD, FIN_MD)
    ouvert = None
    for i, l in enumerate(lignes):
        m = debut.match(l)
        if m:
            if ouvert:
                raise ValueError("%s:%d: example inside example" % (chemin, i + 1))
            ouvert = (m.group(1), i + 1)
        elif fin.match(l):
            if not ouvert:
                raise ValueError("%s:%d: end of no example" % (chemin, i + 1))
            nom, d = ouvert
            f = i
            if chemin.endswith(".md"):
                # a blank line after the opening marker and before the closing
                # one keeps the markers apart from the example in Markdown
                if d < f and not lignes[d].strip():
                    d += 1
                if d < f and not lignes[f - 1].strip():
                    f -= 1
            corps = [x for x in lignes[d:f] if x.strip()]
            marge = corps[0][:len(corps[0]) - len(corps[0].lstrip())] if corps else "    "
            sorte = "man" if chemin.endswith(".1") else ("brut" if nom.startswith("refus") else "md")
            resultat.append(Bloc(chemin, nom, d, f, marge, sorte))
            ouvert = None
    if ouvert:
        raise ValueError("%s:%d: example %s not ended" % (chemin, ouvert[1], ouvert[0]))
    return resultat


def _sans_adresses(lignes):
    return [ADRESSE.sub("$ADDRESS", l) for l in lignes]


def _garder_adresses(anciennes, nouvelles):
    """The new lines with the old block's addresses, place by place."""
    def ordre(lignes):
        vues = []
        for l in lignes:
            for a in ADRESSE.findall(l):
                if a not in vues:
                    vues.append(a)
        return vues
    table = dict(zip(ordre(nouvelles), ordre(anciennes)))
    return [ADRESSE.sub(lambda m: table.get(m.group(0), m.group(0)), l) for l in nouvelles]


def comparer(ecrire=False, noms=None):
    """(differences, unknown names): each difference is (file, example,
    lines in the file, lines of the run), addresses left out. With ecrire,
    the files are written again."""
    faits = {}
    differences, inconnus = [], []
    for relatif in FICHIERS:
        chemin = os.path.join(RACINE, relatif)
        if not os.path.exists(chemin):
            continue
        with open(chemin, encoding="utf-8", errors="surrogateescape", newline="") as f:
            texte = f.read()
        fin_de_ligne = "\r\n" if "\r\n" in texte else "\n"
        lignes = texte.split(fin_de_ligne)
        change = False
        for b in reversed(blocs(relatif, lignes)):
            if b.nom not in EXEMPLES:
                inconnus.append((relatif, b.nom))
                continue
            if noms and b.nom not in noms:
                continue
            if b.nom not in faits:
                faits[b.nom] = EXEMPLES[b.nom]()
            attendu = b.rendre(faits[b.nom])
            present = lignes[b.debut:b.fin]
            if b.sorte == "coupe":
                attendu = attendu[:len(present)]
            if _sans_adresses(present) != _sans_adresses(attendu):
                attendu = _garder_adresses(present, attendu)
                differences.append((relatif, b.nom, present, attendu))
                if ecrire:
                    lignes[b.debut:b.fin] = attendu
                    change = True
        if change:
            with open(chemin, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
                f.write(fin_de_ligne.join(lignes))
    return differences, inconnus


def exemples_des_fichiers():
    """name -> files, for every example block found."""
    trouves = {}
    for relatif in FICHIERS:
        chemin = os.path.join(RACINE, relatif)
        if os.path.exists(chemin):
            with open(chemin, encoding="utf-8", errors="surrogateescape", newline="") as f:
                lignes = f.read().replace("\r\n", "\n").split("\n")
            for b in blocs(relatif, lignes):
                trouves.setdefault(b.nom, []).append(relatif)
    return trouves


def montrer(difference):
    import difflib
    relatif, nom, present, attendu = difference
    return "%s, example %s:\n%s" % (relatif, nom, "\n".join(difflib.unified_diff(
        present, attendu, "in the file", "from a run", lineterm="")))


def main(arguments):
    ecrire = "--ecrire" in arguments
    differences, inconnus = comparer(ecrire)
    for relatif, nom in inconnus:
        print("%s: unknown example %s" % (relatif, nom), file=sys.stderr)
    for d in differences:
        print(montrer(d), file=sys.stderr)
    if ecrire:
        print("%d example blocks written again" % len(differences), file=sys.stderr)
        return 1 if inconnus else 0
    return 1 if differences or inconnus else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
