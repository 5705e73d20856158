#!/usr/bin/env python3
"""Mutation run: plants one small fault in one line at a time and runs the
tests against it; a fault that no test notices shows a behaviour left untested.

Run by hand, never by CI (a run takes tens of minutes):

    tests/mutation/mutants.py                      # the default sample
    tests/mutation/mutants.py --echantillon 200 --dossiers nombres flux
    tests/mutation/mutants.py --mutant 1a2b3c4d    # re-check one mutant
    tests/mutation/mutants.py --lister             # the sample, nothing run

Each worker is a copy of the source tree in a temporary directory, configured
once with the default preset (Ninja) and built; a mutant is applied there,
rebuilt incrementally (the unit tests and the two programs), then the unit
tests run (stopping at the first failure, skipped when the mutant is not in
their binary; the soft-float control's binary likewise, where it is built), then every end-to-end file (stopping at the first failure),
each under a time limit: a hang counts as killed. A mutant that does not
build is not viable and not counted. A mutant that changes none of the
binaries a stage runs skips that stage. The number cores' plain C++ paths,
which the default build on x86-64 leaves out, are built in a second copy of
each worker's build (the portable preset): a mutant of nombres/ that the
default build does not kill is tried there too, and the report says which
build killed it, or for a survivor, in which build its line changed nothing. Known equivalent mutants (equivalents.txt
beside this script, matched by file path and line content) are not run and
not counted. The report goes to standard output and to <sortie>/rapport.txt
(plus the raw results in resultats.json). The exit status is always 0.
"""
import argparse
import collections
import hashlib
import json
import os
import platform
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(os.path.dirname(ICI))
EQUIVALENTS = os.path.join(ICI, "equivalents.txt")

# The folders whose sources are mutated; a folder that does not exist (yet) is
# skipped, so that the list survives files moving between folders.
DOSSIERS = ["nombres", "flux", "Unites", "failure", "platform", "programme",
            "vecprod", "vecshow"]
# Another system's layer is not built on Linux, nor another processor's
# floating-point control on this one: their mutants could not be tested. The
# soft-float control is tested natively on x86-64 in a binary of its own.
EXCLUS = ["platform/windows",
          "platform/cfenv" if platform.machine() in ("x86_64", "AMD64") else "platform/x86_64"]
# What a mutant rebuilds; the preloaded allocator of the memory tests only where
# the preset builds it.
CIBLES = ["tests_unitaires", "vecprod", "vecshow"]
CIBLES_SI_PRESENTES = {"malloc_refuse": "bin/libmalloc_refuse.so"}
# Unit test binaries besides tests_unitaires where the preset builds them:
# the soft-float control's, built natively on x86-64 only.
UNITAIRES_SI_PRESENTS = ["tests_fpu_logiciel"]
# Folders whose sources another preset compiles otherwise: the number cores'
# plain C++ paths, which the default build on x86-64 leaves out for its SSE2
# ones and the 128-bit product. A mutant there that the default build does not
# kill is tried in that build as well; killed by either counts as killed.
SECONDES = {"nombres": "portable"}

# ---------------------------------------------------------------- the lines


def masquer(lignes):
    """For each line, its code with comments removed and the contents of string
    and character literals blanked (columns kept), or None for a line that is
    not mutated (preprocessor, static_assert, a raw string, templates)."""
    resultat = []
    dans_commentaire = False
    suite_directive = False
    for ligne in lignes:
        directive = suite_directive or ligne.lstrip().startswith("#")
        suite_directive = directive and ligne.rstrip().endswith("\\")
        sortie = []
        i = 0
        n = len(ligne)
        while i < n:
            if dans_commentaire:
                fin = ligne.find("*/", i)
                if fin < 0:
                    sortie.append(" " * (n - i))
                    i = n
                else:
                    sortie.append(" " * (fin + 2 - i))
                    i = fin + 2
                    dans_commentaire = False
                continue
            c = ligne[i]
            if ligne.startswith("//", i):
                break
            if ligne.startswith("/*", i):
                dans_commentaire = True
                sortie.append("  ")
                i += 2
                continue
            if c in "\"'":
                j = i + 1
                while j < n and ligne[j] != c:
                    j += 2 if ligne[j] == "\\" else 1
                j = min(j, n - 1)
                sortie.append(c + " " * (j - i - 1) + c)
                i = j + 1
                continue
            sortie.append(c)
            i += 1
        code = "".join(sortie).rstrip("\n")
        brut = code.strip()
        if (not brut or directive or "static_assert" in code
                or 'R"' in ligne or "template" in code):
            resultat.append(None)
        else:
            resultat.append(code)
    return resultat


# Binary operators are only taken with a blank on each side, the project's
# style: that tells `a < b` from `std::array<int, 3>`, `->`, `<<` and a unary minus.
REMPLACEMENTS = {
    "<": ["<=", ">="], "<=": ["<", ">"], ">": [">=", "<="], ">=": [">", "<"],
    "==": ["!="], "!=": ["=="], "+": ["-"], "-": ["+"], "+=": ["-="], "-=": ["+="],
    "&&": ["||"], "||": ["&&"], "&": ["|"], "|": ["&"],
}
RE_OPERATEUR = re.compile(r"(?<= )(<=|>=|==|!=|\+=|-=|&&|\|\||<|>|\+|-|&|\|)(?= )")
RE_CONSTANTE = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)(?![\w.'])")
RE_BOOLEEN = re.compile(r"\b(true|false)\b")
RE_APPEL = re.compile(r"^(\s*)[A-Za-z_][\w:]*(?:(?:\.|->)[A-Za-z_]\w*)*\s*\(.*\)\s*;\s*$")
RE_RETOUR = re.compile(r"^(\s*return\s+)(.+?)(\s*;\s*)$")
RE_SI = re.compile(r"\b(if|while)\s*\(")
MOTS_NON_APPELS = {"return", "if", "while", "for", "switch", "case", "else", "do",
                   "sizeof", "throw", "delete", "new"}


def equilibree(texte):
    profondeur = 0
    for c in texte:
        profondeur += {"(": 1, ")": -1}.get(c, 0)
        if profondeur < 0:
            return False
    return profondeur == 0


def mutations_de_ligne(ligne, code):
    """The mutants of one line: (kind, mutated line). Replacements are made in
    the original line at the columns found in its masked code."""
    sortie = []

    def a(genre, debut, fin, texte):
        sortie.append((genre, ligne[:debut] + texte + ligne[fin:]))

    for m in RE_OPERATEUR.finditer(code):
        for r in REMPLACEMENTS[m.group(1)]:
            a("operateur", m.start(1), m.end(1), r)
    for m in RE_CONSTANTE.finditer(code):
        texte, suffixe = m.group(1), m.group(2)
        valeur = int(texte, 0) if not (len(texte) > 1 and texte[0] == "0" and texte[1] not in "xX") else int(texte, 8)
        vues = set()
        for v in (valeur + 1, valeur - 1, 0):
            if v < 0 or v == valeur or v in vues:
                continue
            vues.add(v)
            nouveau = (hex(v) if texte.lower().startswith("0x") else str(v)) + suffixe
            a("constante", m.start(), m.end(), nouveau)
    for m in RE_BOOLEEN.finditer(code):
        a("booleen", m.start(), m.end(), "false" if m.group(1) == "true" else "true")
    m = RE_APPEL.match(code)
    if m and code.split("(")[0].strip() not in MOTS_NON_APPELS and equilibree(code):
        # The line count is kept: the report's line numbers must not move.
        sortie.append(("appel retire", m.group(1) + ";\n"))
    m = RE_RETOUR.match(code)
    if m and equilibree(m.group(2)) and m.group(2) not in ("true", "false"):
        a("retour nie", m.start(2), m.end(2), "!(" + ligne[m.start(2):m.end(2)] + ")")
    for m in RE_SI.finditer(code):
        debut = m.end()
        profondeur = 1
        j = debut
        while j < len(code) and profondeur:
            profondeur += {"(": 1, ")": -1}.get(code[j], 0)
            j += 1
        if profondeur == 0:
            a("condition niee", debut, j - 1, "!(" + ligne[debut:j - 1] + ")")
    return sortie


def identifiant(fichier, original, mutant, rang):
    cle = "\0".join([fichier, original.strip(), mutant.strip(), str(rang)])
    return hashlib.sha1(cle.encode()).hexdigest()[:8]


def dossier_de(fichier):
    return fichier.split("/")[0]


def sources(dossiers):
    fichiers = []
    for d in dossiers:
        base = os.path.join(RACINE, d)
        if not os.path.isdir(base):
            continue
        for racine, _, noms in os.walk(base):
            rel = os.path.relpath(racine, RACINE).replace(os.sep, "/")
            if any(rel == e or rel.startswith(e + "/") for e in EXCLUS):
                continue
            for nom in noms:
                if nom.endswith((".cpp", ".h")):
                    fichiers.append(rel + "/" + nom)
    return sorted(fichiers)


def tous_les_mutants(dossiers):
    """Every mutant of the folders, grouped by line: {folder: [[mutant...]...]}."""
    parDossier = collections.OrderedDict()
    for fichier in sources(dossiers):
        with open(os.path.join(RACINE, fichier), encoding="utf-8") as f:
            lignes = f.readlines()
        rangs = collections.Counter()
        for numero, (ligne, code) in enumerate(zip(lignes, masquer(lignes)), 1):
            if code is None:
                continue
            groupe = []
            for genre, mute in mutations_de_ligne(ligne, code):
                if mute == ligne:
                    continue
                cle = (ligne.strip(), mute.strip())
                rangs[cle] += 1
                groupe.append({
                    "id": identifiant(fichier, ligne, mute, rangs[cle]),
                    "fichier": fichier, "ligne": numero, "genre": genre,
                    "original": ligne.rstrip("\n"), "mutant": mute.rstrip("\n"),
                    "rang": rangs[cle],
                })
            if groupe:
                parDossier.setdefault(dossier_de(fichier), []).append(groupe)
    return parDossier


def echantillon(parDossier, taille, minimum, graine):
    """A share of the sample for each folder by its number of mutants, never
    fewer than `minimum` (nor more than it has); in a folder, lines drawn
    without replacement and one mutant per line, so that a long table does not
    crowd out the logic. Fixed by the seed."""
    tirage = random.Random(graine)
    total = sum(sum(len(g) for g in groupes) for groupes in parDossier.values())
    choisis = []
    for dossier, groupes in parDossier.items():
        nombre = sum(len(g) for g in groupes)
        part = max(minimum, round(taille * nombre / total)) if total else 0
        part = min(part, nombre)
        ordre = list(range(len(groupes)))
        tirage.shuffle(ordre)
        restants = {i: list(groupes[i]) for i in ordre}
        pris = []
        while len(pris) < part:
            for i in ordre:
                if len(pris) >= part:
                    break
                if restants[i]:
                    pris.append(restants[i].pop(tirage.randrange(len(restants[i]))))
        choisis.extend(pris)
    return choisis


# ---------------------------------------------------------------- equivalents


def lire_equivalents():
    """Blocks of `file:`, `line:`, `original:`, `mutant:`, `occurrence:`, `why:`
    separated by blank lines; a mutant matches on its file's path, the two
    lines' text (blanks at the ends ignored) and, when the same line comes more
    than once in the file, which of them it is (1 when not given); never on the
    line number. A block with `caught: <preset>` in place of `why:` is a mutant
    that only that preset's tests kill (an out-of-bounds access or an undefined
    shift that the sanitizers report), checked with --preset: counted as
    killed, not run."""
    entrees = []
    if not os.path.exists(EQUIVALENTS):
        return entrees
    with open(EQUIVALENTS, encoding="utf-8") as f:
        bloc = {}
        for ligne in f.read().splitlines() + [""]:
            if ligne.startswith("#"):
                continue
            if not ligne.strip():
                if bloc:
                    entrees.append(bloc)
                bloc = {}
                continue
            cle, _, valeur = ligne.partition(":")
            bloc[cle.strip()] = valeur.strip()
    return entrees


def orphelins(entrees, parDossier, dossiers):
    """The entries that match no mutant of their sources any more: their line
    is gone or was changed, or their path names no source (a bare file name, a
    folder misspelt). Those of the folders left out of this run or not built
    here are not checked."""
    tous = [m for groupes in parDossier.values() for g in groupes for m in g]
    restes = []
    for e in entrees:
        fichier = e.get("file", "")
        if dossier_de(fichier) in DOSSIERS and dossier_de(fichier) not in dossiers:
            continue
        if any(fichier == x or fichier.startswith(x + "/") for x in EXCLUS):
            continue
        if not any(est_equivalent(m, [e]) for m in tous if m["fichier"] == fichier):
            restes.append(e)
    return restes


def est_equivalent(mutant, entrees):
    # The whole path: the two programs have files of the same name, whose
    # identical lines are not the same mutants.
    for e in entrees:
        if (e.get("file", "") == mutant["fichier"]
                and e.get("original") == mutant["original"].strip()
                and e.get("mutant") == mutant["mutant"].strip()
                and int(e.get("occurrence", "1")) == mutant["rang"]):
            return e
    return None


# ---------------------------------------------------------------- running

ARRET = threading.Event()


def tuer_restes(copie):
    """Kills, by their id, the programs of a worker's copy still running after a
    test was stopped (a pseudo-terminal's child has a session of its own)."""
    prefixe = os.path.realpath(copie) + "/"
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            exe = os.readlink("/proc/%s/exe" % pid)
        except OSError:
            continue
        if exe.startswith(prefixe):
            try:
                os.kill(int(pid), signal.SIGKILL)
            except OSError:
                pass


def lancer(commande, dossier, env, limite, copie):
    """Runs a command in its own process group; returns (status, seconds), the
    status None when the time limit was reached (the group is killed)."""
    debut = time.monotonic()
    with open(os.path.join(copie, "etape.log"), "wb") as journal:
        p = subprocess.Popen(commande, cwd=dossier, env=env, stdin=subprocess.DEVNULL,
                             stdout=journal, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        statut = p.wait(timeout=limite)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()
        statut = None
    tuer_restes(copie)
    return statut, time.monotonic() - debut


def etape_unitaire(binaire):
    """The stage of a unit test binary: "unit" for tests_unitaires, as the
    reports have always named it, "unit.<name>" for another."""
    return "unit" if binaire == "tests_unitaires" else "unit." + binaire


class Construction:
    """One configured build of a worker's copy: its directory, what a mutant
    rebuilds there, each test stage's time limit, and the fingerprints of the
    unmutated binaries, by which a mutant that changes none of them is known."""

    def __init__(self, copie, preset, nom):
        self.preset = preset
        self.build = os.path.join(copie, nom)
        self.cibles = list(CIBLES)
        self.unitaires = ["tests_unitaires"]
        self.limites = {}
        self.e2e = []
        self.temoins = {}

    def binaires(self):
        """The files that the tests run, by stage: each unit test binary, and
        what the end-to-end files run (the programs, the preloaded allocator)."""
        resultat = {etape_unitaire(u): [os.path.join(self.build, "bin", u)] for u in self.unitaires}
        programmes = [os.path.join(self.build, "bin", n) for n in ("vecprod", "vecshow")]
        programmes += [os.path.join(self.build, f) for c, f in CIBLES_SI_PRESENTES.items()
                       if c in self.cibles]
        resultat["e2e"] = programmes
        return resultat

    def empreintes(self):
        resultat = {}
        for etape, fichiers in self.binaires().items():
            h = hashlib.sha1()
            for chemin in fichiers:
                try:
                    with open(chemin, "rb") as f:
                        h.update(f.read())
                except OSError:
                    h.update(b"absent")
            resultat[etape] = h.hexdigest()
        return resultat


class Ouvrier:
    def __init__(self, numero, base, taches, presets):
        self.numero = numero
        self.copie = os.path.join(base, "copie%d" % numero)
        self.taches = taches
        # The first preset builds in build/, any other in build-<preset>/.
        self.constructions = {p: Construction(self.copie, p, "build" if i == 0 else "build-" + p)
                              for i, p in enumerate(presets)}
        self.premiere = presets[0]
        self.erreur = None

    def env_e2e(self, c):
        env = dict(os.environ)
        env.update(VEC_BIN=os.path.join(c.build, "bin"), VEC_BUILD=c.build,
                   VEC_SOURCE=self.copie, VEC_SUFFIXE="")
        return env

    def preparer(self):
        ignorer = shutil.ignore_patterns(".git", "build*", "__pycache__")
        shutil.copytree(RACINE, self.copie, ignore=ignorer, symlinks=True)
        journal = os.path.join(self.copie, "preparation.log")
        dossier = os.path.join(self.copie, "tests", "e2e")
        e2e = sorted(n[:-3] for n in os.listdir(dossier)
                     if n.startswith("test_") and n.endswith(".py"))
        with open(journal, "w") as j:
            for c in self.constructions.values():
                for commande in (["cmake", "--preset", c.preset, "-B", c.build, "-G", "Ninja"],
                                 ["cmake", "--build", c.build, "-j%d" % self.taches]):
                    if subprocess.call(commande, cwd=self.copie, stdout=j, stderr=j) != 0:
                        self.erreur = "%s (%s) failed, see %s" % (commande[1], c.preset, journal)
                        return
                for cible, fichier in CIBLES_SI_PRESENTES.items():
                    if os.path.exists(os.path.join(c.build, fichier)):
                        c.cibles.append(cible)
                for cible in UNITAIRES_SI_PRESENTS:
                    if os.path.exists(os.path.join(c.build, "bin", cible)):
                        c.cibles.append(cible)
                        c.unitaires.append(cible)
                c.e2e = list(e2e)
                c.temoins = c.empreintes()

    def etapes(self, c):
        """(name, command, directory, environment) of each test stage."""
        for u in c.unitaires:
            yield (etape_unitaire(u), [os.path.join(c.build, "bin", u), "--gtest_fail_fast", "--gtest_brief=1"],
                   c.build, dict(os.environ))
        for nom in c.e2e:
            yield ("e2e." + nom, [sys.executable, "-m", "unittest", "-f", nom],
                   os.path.join(self.copie, "tests", "e2e"), self.env_e2e(c))

    def temoin(self):
        """Runs every stage of every build on the unmutated copy: each must
        pass, and its time sets its limit (five times as long, and a minute
        besides)."""
        for c in self.constructions.values():
            durees = {}
            for nom, commande, dossier, env in self.etapes(c):
                statut, duree = lancer(commande, dossier, env, 1800, self.copie)
                if statut != 0:
                    with open(os.path.join(self.copie, "etape.log"), errors="replace") as j:
                        fin = j.read()[-3000:]
                    self.erreur = "%s (%s) fails on the unmutated tree:\n%s" % (nom, c.preset, fin)
                    return
                durees[nom] = duree
                c.limites[nom] = 5 * duree + 60
            # The quick files first: a mutant is usually killed by the first that fails.
            c.e2e.sort(key=lambda n: durees["e2e." + n])

    def presets_de(self, mutant):
        """The builds that try a mutant, in order: the first, then the second
        build of its folder when there is one."""
        presets = [self.premiere]
        seconde = SECONDES.get(dossier_de(mutant["fichier"]))
        if seconde in self.constructions and seconde != self.premiere:
            presets.append(seconde)
        return presets

    def essayer_dans(self, c):
        """Rebuilds the mutated copy in one build and runs its tests there:
        (outcome, detail), the outcome "tue", "non viable", "survivant" or
        "meme" (the mutant changes none of the binaries the tests run: its
        line is not compiled in this build, or compiled to the same code)."""
        statut, _ = lancer(["cmake", "--build", c.build, "-j%d" % self.taches, "--target"]
                           + c.cibles, self.copie, dict(os.environ), 900, self.copie)
        if statut != 0:
            return "non viable", "build"
        empreintes = c.empreintes()
        if empreintes == c.temoins:
            return "meme", ""
        for nom, commande, dossier, env in self.etapes(c):
            etape = nom if nom in empreintes else "e2e"
            if empreintes[etape] == c.temoins[etape]:
                continue  # the mutant is not in what this stage runs
            statut, _ = lancer(commande, dossier, env, c.limites[nom], self.copie)
            if statut is None:
                return "tue", nom + " (time limit)"
            if statut != 0:
                return "tue", nom
        return "survivant", ""

    def essayer(self, mutant):
        chemin = os.path.join(self.copie, mutant["fichier"])
        with open(chemin, encoding="utf-8") as f:
            lignes = f.readlines()
        original = lignes[mutant["ligne"] - 1]
        if original.rstrip("\n") != mutant["original"]:
            return "erreur", "line changed"
        lignes[mutant["ligne"] - 1] = mutant["mutant"] + "\n"
        try:
            with open(chemin, "w", encoding="utf-8") as f:
                f.writelines(lignes)
            presets = self.presets_de(mutant)
            notes = []
            for preset in presets:
                issue, detail = self.essayer_dans(self.constructions[preset])
                # A second build is named in the detail, so that the report
                # tells which build killed a mutant.
                nom = preset + ": " if len(presets) > 1 else ""
                if issue == "tue":
                    return "tue", nom + detail
                if issue == "non viable":
                    return "non viable", nom + detail
                notes.append(preset + (": same binaries" if issue == "meme" else ": survived"))
            return "survivant", "; ".join(notes)
        finally:
            lignes[mutant["ligne"] - 1] = original
            with open(chemin, "w", encoding="utf-8") as f:
                f.writelines(lignes)


def executer(mutants, options, base, en_cours=None):
    # A folder's second build only beside the default one: the sanitizer
    # build re-checks single mutants.
    presets = [options.preset]
    if options.preset == "default":
        for m in mutants:
            seconde = SECONDES.get(dossier_de(m["fichier"]))
            if seconde and seconde not in presets:
                presets.append(seconde)
    ouvriers = [Ouvrier(i, base, options.taches, presets) for i in range(options.ouvriers)]
    print("preparing %d workers in %s" % (len(ouvriers), base), file=sys.stderr)
    fils = [threading.Thread(target=lambda o=o: (o.preparer(), o.erreur or o.temoin()))
            for o in ouvriers]
    for f in fils:
        f.start()
    for f in fils:
        f.join()
    prets = [o for o in ouvriers if not o.erreur]
    for o in ouvriers:
        if o.erreur:
            print("worker %d: %s" % (o.numero, o.erreur), file=sys.stderr)
    if not prets:
        return None
    # Batches of one file's mutants, so that a worker rebuilds a file once per
    # mutant; at most a few per batch, so that the workers end together.
    parFichier = collections.OrderedDict()
    for m in sorted(mutants, key=lambda m: (m["fichier"], m["ligne"])):
        parFichier.setdefault(m["fichier"], []).append(m)
    lots = []
    for liste in parFichier.values():
        for i in range(0, len(liste), 6):
            lots.append(liste[i:i + 6])
    lots.sort(key=len, reverse=True)
    verrou = threading.Lock()
    resultats = {}
    fait = [0]

    def travailler(o):
        while not ARRET.is_set():
            with verrou:
                if not lots:
                    return
                lot = lots.pop(0)
            for m in lot:
                issue, detail = o.essayer(m)
                with verrou:
                    resultats[m["id"]] = (issue, detail)
                    fait[0] += 1
                    print("[%d/%d] %-10s %s:%d %s %s" % (fait[0], len(mutants), issue, m["fichier"],
                                                          m["ligne"], m["id"], detail),
                          file=sys.stderr, flush=True)
                    if en_cours and fait[0] % 10 == 0:
                        en_cours(dict(resultats))

    fils = [threading.Thread(target=travailler, args=(o,)) for o in prets]
    for f in fils:
        f.start()
    try:
        for f in fils:
            while f.is_alive():
                f.join(1)
    except KeyboardInterrupt:
        ARRET.set()
        print("interrupted: finishing the mutants under way", file=sys.stderr)
        for f in fils:
            f.join()
    return resultats


# ---------------------------------------------------------------- report


def rapport(mutants, resultats, options, entete):
    colonnes = ["mutants", "killed", "survived", "not viable", "equivalent"]
    parDossier = collections.OrderedDict()
    survivants = []
    for m in mutants:
        issue = resultats.get(m["id"], ("non fait", ""))[0]
        ligne = parDossier.setdefault(dossier_de(m["fichier"]), collections.Counter())
        ligne["mutants"] += 1
        ligne[{"tue": "killed", "survivant": "survived", "non viable": "not viable",
               "equivalent": "equivalent"}.get(issue, "not run")] += 1
        if issue == "survivant":
            survivants.append(m)
    texte = list(entete)
    texte.append("")
    texte.append("%-10s %8s %8s %8s %10s %10s %8s %7s" % ("folder", *colonnes, "not run", "score"))
    total = collections.Counter()
    for dossier, c in list(parDossier.items()) + [("total", None)]:
        if c is None:
            c = total
        else:
            total.update(c)
        compte = c["killed"] + c["survived"]
        score = "%.1f %%" % (100.0 * c["killed"] / compte) if compte else "-"
        texte.append("%-10s %8d %8d %8d %10d %10d %8d %7s" % (
            dossier, *(c[k] for k in colonnes), c["not run"], score))
    # Which build killed a mutant, when its folder has a second one: the first
    # build's kills name only the stage, a second build's kills its preset.
    secondes = sorted(set(SECONDES.values()))
    for dossier in [d for d in parDossier if d in SECONDES and options.preset == "default"]:
        premiere = [m for m in mutants if dossier_de(m["fichier"]) == dossier
                    and resultats.get(m["id"], ("",))[0] == "tue"]
        parSeconde = [m for m in premiere
                      if resultats[m["id"]][1].startswith(tuple(p + ": " for p in secondes))]
        if not premiere:
            continue
        texte.append("")
        texte.append("%s: %d killed, %d of them by the %s build only: id  file:line  kind  stage" % (
            dossier, len(premiere), len(parSeconde), SECONDES[dossier]))
        for m in sorted(parSeconde, key=lambda m: (m["fichier"], m["ligne"])):
            texte.append("%s  %s:%d  %s  %s" % (m["id"], m["fichier"], m["ligne"], m["genre"],
                                                resultats[m["id"]][1]))
    texte.append("")
    texte.append("survivors (%d): id  file:line  kind  [each build: survived, or same binaries"
                 " (the line not in that build, or the same code)]" % len(survivants))
    for m in sorted(survivants, key=lambda m: (m["fichier"], m["ligne"])):
        detail = resultats[m["id"]][1]
        texte.append("%s  %s:%d  %s%s" % (m["id"], m["fichier"], m["ligne"], m["genre"],
                                          "  [" + detail + "]" if detail else ""))
        texte.append("    - %s" % m["original"].strip())
        texte.append("    + %s" % m["mutant"].strip())
    return "\n".join(texte) + "\n"


def principal():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--echantillon", type=int, default=700, help="sample size (default 700)")
    p.add_argument("--minimum", type=int, default=40, help="least mutants per folder (default 40)")
    p.add_argument("--graine", type=int, default=1, help="seed of the sample (default 1)")
    p.add_argument("--dossiers", nargs="+", default=DOSSIERS, help="folders to mutate")
    p.add_argument("--mutant", action="append", default=[], metavar="ID",
                   help="run only this mutant (any mutant of the folders, sampled or not); repeatable")
    p.add_argument("--ouvriers", type=int, default=max(1, (os.cpu_count() or 3) // 3),
                   help="worker copies run side by side (default: processors / 3)")
    p.add_argument("--taches", type=int, default=2, help="build jobs per worker (default 2)")
    p.add_argument("--preset", default="default",
                   help="configure preset of the workers (default; sanitize re-checks a mutant under the sanitizers)")
    p.add_argument("--sortie", help="directory of the report (default: a new temporary one)")
    p.add_argument("--lister", action="store_true", help="list the sample and stop")
    p.add_argument("--garder", action="store_true", help="keep the worker copies")
    options = p.parse_args()
    # Started in the background by a shell, the run may have inherited an
    # ignored SIGINT, which the programs would inherit in turn: their Ctrl-C
    # tests would fail on every mutant.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGQUIT, signal.SIG_DFL)

    parDossier = tous_les_mutants(options.dossiers)
    if options.mutant:
        tous = [m for groupes in parDossier.values() for g in groupes for m in g]
        mutants = [m for m in tous if m["id"] in options.mutant]
        inconnus = set(options.mutant) - {m["id"] for m in mutants}
        for i in sorted(inconnus):
            print("no mutant %s in %s" % (i, " ".join(options.dossiers)), file=sys.stderr)
    else:
        mutants = echantillon(parDossier, options.echantillon, options.minimum, options.graine)
    # The tree as it is when the workers copy it.
    try:
        commit = subprocess.run(["git", "-C", RACINE, "rev-parse", "--short", "HEAD"],
                                capture_output=True, text=True).stdout.strip()
        if subprocess.run(["git", "-C", RACINE, "diff", "--quiet", "HEAD"]).returncode != 0:
            commit += " with changes"
    except OSError:
        commit = "?"
    entrees = lire_equivalents()
    for e in orphelins(entrees, parDossier, options.dossiers):
        print("equivalents.txt: no mutant matches %s (line %s): %s -> %s" % (
            e.get("file"), e.get("line", "?"), e.get("original"), e.get("mutant")), file=sys.stderr)
    resultats = {}
    for m in mutants:
        e = est_equivalent(m, entrees)
        if e and e.get("caught"):
            # Killed only by another build's tests, checked with --preset: not run again here.
            resultats[m["id"]] = ("tue", "listed: " + e["caught"])
        elif e:
            resultats[m["id"]] = ("equivalent", "")
    if options.lister:
        for m in mutants:
            print("%s %-10s %s:%d %s\n    - %s\n    + %s" % (
                m["id"], resultats.get(m["id"], ("",))[0], m["fichier"], m["ligne"], m["genre"],
                m["original"].strip(), m["mutant"].strip()))
        return 0
    sortie = options.sortie or tempfile.mkdtemp(prefix="mutation-rapport-")
    os.makedirs(sortie, exist_ok=True)
    base = tempfile.mkdtemp(prefix="mutation-copies-")
    a_faire = [m for m in mutants if m["id"] not in resultats]
    debut = time.time()

    def en_cours(faits):
        # The report so far, for whoever reads it before the run ends.
        partiel = dict(resultats, **faits)
        texte = rapport(mutants, partiel, options, ["PARTIAL: %d of %d mutants run so far" % (
            len(faits), len(a_faire))])
        with open(os.path.join(sortie, "rapport.txt"), "w", encoding="utf-8") as f:
            f.write(texte)

    try:
        faits = executer(a_faire, options, base, en_cours) if a_faire else {}
    finally:
        if not options.garder:
            shutil.rmtree(base, ignore_errors=True)
    if faits is None:
        print("no worker could be prepared: nothing was run", file=sys.stderr)
        faits = {}
    resultats.update(faits)
    entete = ["mutation run of %s: seed %d, %s, %d workers, %.0f min" % (
        commit or "?", options.graine,
        ("mutants " + " ".join(options.mutant)) if options.mutant else
        "sample %d (at least %d per folder) of %s" % (options.echantillon, options.minimum,
                                                     " ".join(options.dossiers)),
        options.ouvriers, (time.time() - debut) / 60)]
    secondes = ["%s in the %s build too" % (d, p) for d, p in SECONDES.items()
                if d in options.dossiers and options.preset == "default"]
    entete.append("build: %s%s" % (options.preset, "; " + ", ".join(secondes) if secondes else ""))
    texte = rapport(mutants, resultats, options, entete)
    with open(os.path.join(sortie, "rapport.txt"), "w", encoding="utf-8") as f:
        f.write(texte)
    with open(os.path.join(sortie, "resultats.json"), "w", encoding="utf-8") as f:
        json.dump([dict(m, issue=resultats.get(m["id"], ("non fait", ""))[0],
                        detail=resultats.get(m["id"], ("", ""))[1]) for m in mutants], f, indent=1)
    sys.stdout.write(texte)
    print("report: %s" % os.path.join(sortie, "rapport.txt"), file=sys.stderr)
    return 0


if __name__ == "__main__":
    try:
        principal()
    except Exception as e:  # run by hand: say what went wrong, still exit 0
        print("mutation run failed: %r" % e, file=sys.stderr)
    sys.exit(0)
