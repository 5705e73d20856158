// The number cores against the standard library, in one run on the same data.
//
// Data: 1,000,000 doubles from uniformly random 64-bit patterns, zeros,
// infinities and NaNs left out, so the binary exponents are uniform over the
// whole finite range (subnormals included, at their share of the patterns, and
// both signs). Their texts are made once with "%.17g".
//
// A second set of texts is the programs' own kind: 1,000,000 doubles uniform
// between -1000 and 1000 in their shortest exact form (std::to_chars), as the
// console input of bench/compter.sh and bench/mesurer.sh: a sign or none,
// digits, a point and a fraction, which the conversion's window path takes.
//
// Every iteration converts all of them; items per second is numbers per second.
// bench/ratios.py turns a run with repetitions into the ratios of median times.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "nombres/FormeGenerale.h"
#include "nombres/FormesConsole.h"
#include "nombres/ConvReel.h"

namespace {

constexpr int NB = 1000000;
constexpr int LARGEUR = 32;  // one text per slot, NUL-terminated for strtod

struct Donnees {
  std::vector<double> valeurs;
  std::vector<char> textes;     // NB slots of LARGEUR bytes
  std::vector<uint8_t> longueurs;
};

// NB values drawn by TIRER (nullopt: drawn again), each with its text as
// ECRIRE writes it into its slot (returning the length).
template <class TTirer, class TEcrire>
Donnees REMPLIR(TTirer TIRER, TEcrire ECRIRE) {
  Donnees r;
  r.valeurs.reserve(NB);
  r.textes.assign(static_cast<size_t>(NB) * LARGEUR, 0);
  r.longueurs.reserve(NB);
  std::mt19937_64 g(0x5EEDull);
  while (static_cast<int>(r.valeurs.size()) < NB) {
    const std::optional<double> x = TIRER(g);
    if (!x) continue;
    char* t = &r.textes[r.valeurs.size() * LARGEUR];
    r.longueurs.push_back(static_cast<uint8_t>(ECRIRE(t, *x)));
    r.valeurs.push_back(*x);
  }
  return r;
}

// Uniform random bit patterns over the finite range, as "%.17g" writes them.
const Donnees& donnees() {
  static const Donnees d = REMPLIR(
      [](std::mt19937_64& g) -> std::optional<double> {
        const double x = std::bit_cast<double>(g());
        if (x == 0 || !std::isfinite(x)) return std::nullopt;
        return x;
      },
      [](char* t, double x) { return std::snprintf(t, LARGEUR, "%.17g", x); });
  return d;
}

// The programs' kind of texts, in the same slots.
const Donnees& donnees_programmes() {
  static const Donnees d = [] {
    std::uniform_real_distribution<double> u(-1000.0, 1000.0);
    return REMPLIR([&u](std::mt19937_64& g) -> std::optional<double> { return u(g); },
                   [](char* t, double x) { return int(std::to_chars(t, t + LARGEUR - 1, x).ptr - t); });
  }();
  return d;
}

// Text to double ------------------------------------------------------------

// The two conversions over one set of texts: the random bit patterns' texts,
// or the programs' own kind.
template <const Donnees& (*TEXTES)()>
void CONV_REEL_SUR(benchmark::State& s) {
  const Donnees& d = TEXTES();
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      std::optional<double> v = Nombres::CONV_REEL(std::string_view(&d.textes[i * LARGEUR], d.longueurs[i]));
      cumul += std::bit_cast<uint64_t>(*v);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

template <const Donnees& (*TEXTES)()>
void FROM_CHARS_SUR(benchmark::State& s) {
  const Donnees& d = TEXTES();
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      const char* t = &d.textes[i * LARGEUR];
      double v;
      std::from_chars(t, t + d.longueurs[i], v);
      cumul += std::bit_cast<uint64_t>(v);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

void BM_CONV_REEL(benchmark::State& s) { CONV_REEL_SUR<donnees>(s); }
void BM_from_chars(benchmark::State& s) { FROM_CHARS_SUR<donnees>(s); }
void BM_CONV_REEL_programmes(benchmark::State& s) { CONV_REEL_SUR<donnees_programmes>(s); }
void BM_from_chars_programmes(benchmark::State& s) { FROM_CHARS_SUR<donnees_programmes>(s); }

void BM_strtod(benchmark::State& s) {
  const Donnees& d = donnees();
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) cumul += std::bit_cast<uint64_t>(std::strtod(&d.textes[i * LARGEUR], nullptr));
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

// Console real form: 17 significant digits ---------------------------------

void BM_FORME_REEL(benchmark::State& s) {
  const Donnees& d = donnees();
  char t[64];
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      cumul += static_cast<uint64_t>(Nombres::FORME_REEL(d.valeurs[i], t));
      benchmark::DoNotOptimize(t);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

void BM_to_chars_scientifique16(benchmark::State& s) {
  const Donnees& d = donnees();
  char t[64];
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      cumul += static_cast<uint64_t>(std::to_chars(t, t + sizeof t, d.valeurs[i], std::chars_format::scientific, 16).ptr - t);
      benchmark::DoNotOptimize(t);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

void BM_snprintf_E16(benchmark::State& s) {
  const Donnees& d = donnees();
  char t[64];
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      cumul += static_cast<uint64_t>(std::snprintf(t, sizeof t, "%.16E", d.valeurs[i]));
      benchmark::DoNotOptimize(t);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

// General real form: 15 significant digits ---------------------------------

void BM_FORME_GENERALE(benchmark::State& s) {
  const Donnees& d = donnees();
  char t[64];
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      cumul += static_cast<uint64_t>(Nombres::FORME_GENERALE(d.valeurs[i], '.', t));
      benchmark::DoNotOptimize(t);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

void BM_to_chars_general15(benchmark::State& s) {
  const Donnees& d = donnees();
  char t[64];
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      cumul += static_cast<uint64_t>(std::to_chars(t, t + sizeof t, d.valeurs[i], std::chars_format::general, 15).ptr - t);
      benchmark::DoNotOptimize(t);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

void BM_snprintf_G15(benchmark::State& s) {
  const Donnees& d = donnees();
  char t[64];
  for (auto _ : s) {
    uint64_t cumul = 0;
    for (int i = 0; i < NB; ++i) {
      cumul += static_cast<uint64_t>(std::snprintf(t, sizeof t, "%.15G", d.valeurs[i]));
      benchmark::DoNotOptimize(t);
    }
    benchmark::DoNotOptimize(cumul);
  }
  s.SetItemsProcessed(s.iterations() * NB);
}

}  // namespace

BENCHMARK(BM_CONV_REEL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_from_chars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strtod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CONV_REEL_programmes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_from_chars_programmes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FORME_REEL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_to_chars_scientifique16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_snprintf_E16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FORME_GENERALE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_to_chars_general15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_snprintf_G15)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
