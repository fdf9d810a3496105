// The proven bounds that need no chain: allowed mode's simple bounds and its dead ends, required mode's chance of a
// broken run and its long-text Shannon bound, and the rough bounds of pools that repeat or overlap characters.
// doc/strength-proof.md, "Bounds".
#include "generator/strength/StrengthParts.h"

#include <array>
#include <map>

namespace quorix::strength {
namespace {

// The largest sum of gain(t) over steps t where a neighbour may be blocked, no two such steps closer than a run
// allows: after a block at t the next is at t + MaxSequence at the earliest (t + MaxSequence + 1 with MaxEqual 1,
// which forbids turning back onto the character before). With MaxSequence 1, blocks at steps t .. t + k - 1 in a row
// mean the characters from t - 2 on go back and forth between two characters, k + 1 of them: k <= 2 MaxEqual - 1.
template <typename Gain> double BestBlockPattern(const Law& law, const Gain& gain) {
    const int gap = std::max(1, law.MaxEqual == 1 ? law.MaxSequence + 1 : law.MaxSequence);
    const int n = std::max(0, law.Length);
    const int inARow = law.MaxSequence == 1 && law.MaxEqual >= 2 ? 2 * law.MaxEqual - 1 : n + 1;
    const int rows = gap == 1 ? std::min(inARow, n + 1) + 1 : 1;
    // best[t * rows + c]: the largest sum from step t on, with c blocks in a row just before t.
    std::vector<double> best(static_cast<std::size_t>(n + gap + 1) * rows, 0.0);
    for (int t = n - 1; t >= 0; --t) {
        const double g = BlockPossible(law, t) ? gain(t) : 0.0;
        for (int c = 0; c < rows; ++c) {
            double value = best[static_cast<std::size_t>(t + 1) * rows];
            if (g > 0 && (gap > 1 || c < inARow)) {
                const std::size_t after = gap > 1 ? static_cast<std::size_t>(t + gap) * rows
                                                  : static_cast<std::size_t>(t + 1) * rows + std::min(c + 1, rows - 1);
                value = std::max(value, g + best[after]);
            }
            best[static_cast<std::size_t>(t) * rows + c] = value;
        }
    }
    return best[0];
}

// Allowed mode without dead ends, a lower bound on H = E[sum log2 |A_t|]: |A_t| is `most` (N, or N - t with
// MaxEqual 1) less a deficit of at most most - worst; log2 is concave, so E log2 |A_t| >= log2 most - E[deficit] *
// slope of the chord. E[deficit] <= E[characters used up] + blocked * P(a run of MaxSequence steps ends at t).
double AllowedSimpleShannon(const Law& law) {
    const int blocked = BlockedNeighbours(law);
    auto worstAt = [&](int t) { return FewestLeft(law, t) - (BlockPossible(law, t) ? blocked : 0); };
    double h = 0;
    for (int t = 0; t < law.Length; ++t) {
        const double most = law.MaxEqual == 1 ? law.Size - t : law.Size;
        const double worst = worstAt(t);
        if (worst >= most) {
            h += Log2(most);
            continue;
        }
        double deficit = 0;
        if (law.MaxEqual > 1 && t >= law.MaxEqual) {
            // a character is used up after MaxEqual draws of it, each at most 1/(fewest choices) likely
            double fewest = most;
            for (int j = 0; j < t; ++j) {
                fewest = std::min<double>(fewest, worstAt(j));
            }
            double ways =
                std::exp(std::lgamma(t + 1.0) - std::lgamma(law.MaxEqual + 1.0) - std::lgamma(t - law.MaxEqual + 1.0));
            deficit += std::min<double>(t / law.MaxEqual, law.Size * ways * std::pow(1.0 / fewest, law.MaxEqual));
        }
        if (BlockPossible(law, t)) {
            double run = law.MaxSequence == 0 ? 1.0 : 2.0;
            for (int j = t - law.MaxSequence; j < t; ++j) {
                run /= worstAt(j);
            }
            deficit += blocked * std::min(1.0, run);
        }
        deficit = std::min(deficit, most - worst);
        h += Log2(most) - deficit * (Log2(most) - Log2(worst)) / (most - worst);
    }
    return h;
}

// Sum over ascending runs of `width` consecutive code points of the pool of prod weight(c): width steps a run. Past
// the budget the cheaper bound (number of runs) * (largest weight)^width, weights being non-negative.
template <typename Weight> double SumOverRuns(const Law& law, const Pool& pool, int width, const Weight& weight) {
    const std::vector<char32_t>& d = pool.Distinct;
    const double runs = SumOverRunsCount(pool, width);
    if (!law.Steps->Take(runs * width)) {
        double most = 0;
        for (std::size_t i = 0; i < d.size(); ++i) {
            most = std::max(most, weight(i));
        }
        return runs * std::pow(most, width);
    }
    double sum = 0;
    int length = 0; // consecutive codes ending at i
    for (std::size_t i = 0; i < d.size(); ++i) {
        length = i > 0 && d[i] == d[i - 1] + 1 ? length + 1 : 1;
        if (length >= width) {
            double product = 1;
            for (std::size_t j = i + 1 - width; j <= i; ++j) {
                product *= weight(j);
            }
            sum += product;
        }
    }
    return sum;
}

// MaxEqual 1, distinct characters: sum over the runs of width codes of P(every character of the run in the text),
// each at most sum over forced subsets A of P(A forced) (F)_m / (N - r)_m. That bound depends only on how many
// characters of the run each class holds (the product over the run's characters does not depend on their order),
// so it is worked out once for each such count: 2^r (width + 1) terms a character. False, sum untouched, when that
// does not fit in the budget.
bool SumOverRunsOnce(const Law& law, const Pool& pool, const RequiredSetup& r, int width, double& sum) {
    const int classes = static_cast<int>(r.Sizes.size());
    const std::vector<char32_t>& d = pool.Distinct;
    if (classes > 4 || width > 255 || !law.Steps->Take(static_cast<double>(d.size()) * MapSteps)) {
        return false;
    }
    // How many runs hold each count of characters per class (8 bits a class).
    std::map<std::uint32_t, double> runsOf;
    std::array<int, 4> inWindow{};
    int length = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        length = i > 0 && d[i] == d[i - 1] + 1 ? length + 1 : 1;
        ++inWindow[pool.FirstClass[i]];
        if (i >= static_cast<std::size_t>(width)) {
            --inWindow[pool.FirstClass[i - width]];
        }
        if (length >= width) {
            std::uint32_t key = 0;
            for (int c = 0; c < 4; ++c) {
                key |= static_cast<std::uint32_t>(inWindow[c]) << (8 * c);
            }
            runsOf[key] += 1;
        }
    }
    const std::size_t masks = std::size_t{1} << classes;
    const std::size_t row = static_cast<std::size_t>(width) + 1;
    if (!law.Steps->Take(static_cast<double>(runsOf.size()) * width * masks * row)) {
        return false;
    }
    // (F)_m / (N - r)_m: the chance that m given characters outside the forced ones are all in the fill.
    std::vector<double> inFill(row, 0.0);
    const int rest = law.Size - classes;
    double ratio = 1;
    for (int m = 0; m <= width && m <= r.Fill; ++m) {
        inFill[m] = ratio;
        ratio *= static_cast<double>(r.Fill - m) / (rest - m);
    }
    // ways[mask * row + m]: the forced part of the run (one class per bit, at most one each), m of it in the fill.
    std::vector<double> ways(masks * row), next(masks * row);
    for (const auto& [key, count] : runsOf) {
        std::fill(ways.begin(), ways.end(), 0.0);
        ways[0] = 1;
        for (int c = 0; c < classes; ++c) {
            const std::size_t bit = std::size_t{1} << c;
            const double share = 1.0 / r.Sizes[c];
            for (std::uint32_t k = (key >> (8 * c)) & 0xFF; k > 0; --k) {
                std::fill(next.begin(), next.end(), 0.0);
                for (std::size_t mask = 0; mask < masks; ++mask) {
                    for (std::size_t m = 0; m + 1 < row; ++m) {
                        const double v = ways[mask * row + m];
                        next[mask * row + m + 1] += v;
                        if (!(mask & bit)) {
                            next[(mask | bit) * row + m] += v * share;
                        }
                    }
                }
                std::swap(ways, next);
            }
        }
        double p = 0;
        for (std::size_t mask = 0; mask < masks; ++mask) {
            for (std::size_t m = 0; m < row; ++m) {
                p += ways[mask * row + m] > 0 ? ways[mask * row + m] * inFill[m] : 0.0;
            }
        }
        sum += count * std::min(1.0, p);
    }
    return true;
}

} // namespace

// Whether a pass can reach a dead end: some step may have no more positions with uses left than the run rule
// blocks (at most BlockedNeighbours(law) times the most positions one character holds).
bool DeadEndPossible(const Law& law, int blockedPositions) {
    if (blockedPositions == 0) {
        return false;
    }
    for (int t = 1; t < law.Length; ++t) {
        if (BlockPossible(law, t) && FewestLeft(law, t) <= blockedPositions) {
            return true;
        }
    }
    return false;
}

// Allowed mode, the cheap bound on the largest path product: step t has at least FewestLeft(t) positions with uses
// left, less the blocked neighbours at the steps of a block pattern. A completed pass has at least one choice at
// every step.
double AllowedSimpleMinEntropy(const Law& law) {
    const int blocked = BlockedNeighbours(law);
    double base = 0;
    for (int t = 0; t < law.Length; ++t) {
        base += Log2(FewestLeft(law, t));
    }
    return base - BestBlockPattern(law, [&](int t) {
               double left = FewestLeft(law, t);
               return Log2(left) - Log2(std::max(1.0, left - blocked));
           });
}

// The upper end for allowed mode without dead ends: H = E[sum log2 |A_t|] <= sum log2 (the most |A_t| can be).
double AllowedHighestShannon(const Law& law) {
    double h = 0;
    for (int t = 0; t < law.Length; ++t) {
        h += Log2(law.MaxEqual == 1 ? law.Size - t : law.Size);
    }
    return h;
}

// Allowed mode, MaxEqual 1 and a run rule, a pass of the whole pool (the only case with a dead end): a dead end needs
// the last MaxSequence + 2 characters left to be consecutive codes. The chance that one given set T of w such
// characters outlives steps 0 .. N - w - 1 is at most prod (1 - a_t / (N - t)), a_t >= w - 1 of T being acceptable
// (w at steps where nothing can be blocked). A lower bound on Z, 0 when there is none.
double PermutationZLow(const Law& law, const Pool& pool) {
    if (law.MaxEqual != 1 || law.MaxSequence < 1 || law.Length != law.Size) {
        return 0;
    }
    const int w = law.MaxSequence + 2;
    const int n = law.Size;
    double logSurvive = 0;
    for (int t = 0; t < n - w; ++t) {
        logSurvive += Log2(n - t - w) - Log2(n - t);
    }
    Law window = law;
    window.Length = n - w;
    logSurvive += BestBlockPattern(window, [&](int t) { return Log2(n - t - w + 1) - Log2(n - t - w); });
    double sets = SumOverRunsCount(pool, w);
    return std::max(0.0, 1.0 - sets * std::exp2(logSurvive));
}

// Allowed mode with a use limit and a run rule of at least one step, any length: a lower bound on Z. A dead end at
// step t leaves one character r; the S + 1 characters before it ran towards r and were used up by it. So at step
// t0 = t - S - 1 the characters with uses left were exactly a set T of S + 2 consecutive codes, and the next S + 1
// characters were T less r in the run's order. Compare each history h with the same rules without the run rule:
// P(h) / P_free(h) = prod n_t / |A_t| over the steps where a neighbour was blocked (n_t the characters with uses
// left, at least max(S + 3, ceil((N E - t) / E)) before t0), at most one block every S steps (S + 1 with E = 1),
// and at most the steps t0 and t0 + 1 after it. Without the run rule the characters are alike, so T is the last
// set of S + 2 to be used up with chance 1 / C(N, S + 2); the S + 1 characters then come in the one order with
// chance 1 / (S + 2)!, and r may be drawn in between (a factor (S + 2) / (S + 1)). Two ends of T for r.
double DeadEndZLow(const Law& law, const Pool& pool) {
    const int s = law.MaxSequence;
    const int e = law.MaxEqual;
    if (s < 1 || e == 0) {
        return 0;
    }
    const int w = s + 2;
    const int n = law.Size;
    const double sets = SumOverRunsCount(pool, w);
    if (sets == 0) {
        return 1; // no run of S + 2 codes: no dead end
    }
    double logChance = Log2(2 * sets) - Log2(s + 1.0) - LogFactorial(s + 1) -
                       (LogFactorial(n) - LogFactorial(w) - LogFactorial(n - w));
    Law before = law;
    before.Length = law.Length - s - 2; // the steps before t0
    logChance += BestBlockPattern(before, [&](int t) {
        const int alive = std::min(n, std::max(s + 3, (n * e - t + e - 1) / e));
        return Log2(alive) - Log2(alive - 1);
    });
    logChance += Log2(s + 2.0) - Log2(double(s)); // blocks at t0 and t0 + 1
    return std::max(0.0, 1.0 - std::exp2(logChance));
}

StrengthFigure AllowedWithoutDeadEnds(const Law& law) {
    StrengthFigure f;
    f.Kind = StrengthKind::Proven;
    f.MinEntropyBits = AllowedSimpleMinEntropy(law);
    f.ShannonLowBits = AllowedSimpleShannon(law);
    f.ShannonHighBits = AllowedHighestShannon(law);
    f.MinEntropyExact = law.MaxSequence < 0;
    return f;
}

// A lower bound on Z for required mode (1 when there is no run rule).
double RequiredZLow(const Law& law, const Pool& pool, const RequiredSetup& r) {
    if (law.MaxSequence < 0) {
        return 1;
    }
    const int width = law.MaxSequence + 2;
    const int classes = static_cast<int>(r.Sizes.size());
    double sum = 0;
    if (!(law.MaxEqual == 1 && pool.AllDistinct && SumOverRunsOnce(law, pool, r, width, sum))) {
        // E[prod m_c] <= prod Q_c, Q_c the sum over list entries of the most a draw can give c: the forced draws
        // of its classes (ClassShare) and the fill.
        double fillShare = 0;
        for (int j = 0; j < r.Fill; ++j) {
            int left = law.MaxEqual == 0 ? law.Size : law.Size - (classes + j) / law.MaxEqual;
            fillShare += left > 0 ? 1.0 / left : 1.0;
        }
        std::vector<double> q(pool.Distinct.size());
        for (std::size_t i = 0; i < q.size(); ++i) {
            double cap = law.MaxEqual == 0 ? law.Length : double(law.MaxEqual) * pool.Multiplicity[i];
            q[i] = std::min(cap, pool.ClassShare[i] + pool.Multiplicity[i] * fillShare);
        }
        sum = SumOverRuns(law, pool, width, [&](std::size_t i) { return q[i]; });
    }
    double windows = law.Length - width + 1;
    double orderings = 1;
    for (int j = 0; j < width; ++j) {
        orderings *= law.Length - j;
    }
    return std::max(0.0, 1.0 - windows * 2.0 * sum / orderings);
}

// A lower bound on the Shannon entropy for rules with too many types. H0 >= H(list) + log2(L!/(L-r)!) - sum_i log2
// E[k_i]: the shuffle adds log2 L!, and given the text at most prod k_i (L-r)! orders lead to it (Jensen for the
// mean of log2 k_i). H(list) = sum log2 n_i + E[sum_j log2 |R_j|], the fill's chain over profiles (no run rule in
// the fill). The run check: H = H0 + log2 Z - E0[1_fail D]/Z with D = -log2 P0 - H0 <= Dmax, every P0 of a text
// being at least C N^-(L-r).
double RequiredLongShannonLow(const Law& law, const RequiredSetup& r, double zLow) {
    const int classes = static_cast<int>(r.Sizes.size());
    const int e = law.MaxEqual;
    // E[sum_j log2 |R_j|] >= sum_j (log2 N - E[e_j] * slope_j): log2 (N - e) is concave in the e_j characters used
    // up before fill step j, 0 <= e_j <= emax_j. A character is used up after E draws of it (E - 1 for a forced one),
    // each at most 1/(N - emax_j) likely given the past.
    double fill = 0;
    auto choose = [](int n, int k) {
        return k < 0 || k > n ? 0.0 : std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0));
    };
    for (int j = 0; j < r.Fill; ++j) {
        const int most = e == 0 ? 0 : (e == 1 ? classes + j : (classes + j) / e);
        const double n = law.Size;
        if (most == 0 || e == 1) {
            fill += Log2(n - most);
            continue;
        }
        const double w = n - most;
        const double used =
            classes * choose(j, e - 1) * std::pow(1 / w, e - 1) + (n - classes) * choose(j, e) * std::pow(1 / w, e);
        const double slope = (Log2(n) - Log2(w)) / most;
        fill += Log2(n) - std::min<double>(most, used) * slope;
    }
    double h0 = fill + LogFactorial(law.Length) - LogFactorial(r.Fill);
    for (int i = 0; i < classes; ++i) {
        double k = 1;
        for (int j = 0; j < r.Fill; ++j) {
            int left = e == 0 ? law.Size : law.Size - (e == 1 ? classes + j : (classes + j) / e);
            k += std::min(1.0, double(r.Sizes[i]) / left);
        }
        h0 += Log2(r.Sizes[i]) - Log2(k);
    }
    if (zLow >= 1) {
        return h0;
    }
    const double dMax = std::max(0.0, -r.LogC + r.Fill * Log2(law.Size) - h0);
    return h0 + Log2(zLow) - (1 - zLow) * dMax / zLow;
}

StrengthFigure RoughAllowed(const Law& law, const Pool& pool) {
    StrengthFigure f;
    f.Kind = StrengthKind::Rough;
    const int most = *std::max_element(pool.Multiplicity.begin(), pool.Multiplicity.end());
    const int blocked = BlockedNeighbours(law) * most;
    if (DeadEndPossible(law, blocked)) {
        return f; // 0 bits: nothing bounds the chance of a dead end here
    }
    double bits = 0;
    for (int t = 0; t < law.Length; ++t) {
        double left = FewestLeft(law, t) - (BlockPossible(law, t) ? blocked : 0);
        bits += std::max(0.0, Log2(left) - Log2(most));
    }
    f.MinEntropyBits = bits;
    return f;
}

StrengthFigure RoughRequired(const Law& law, const Pool& pool) {
    StrengthFigure f;
    f.Kind = StrengthKind::Rough;
    RequiredSetup r = MakeRequired(law, pool);
    const int classes = static_cast<int>(r.Sizes.size());
    if (law.MaxEqual != 0 && law.MaxEqual < classes) {
        return f; // a forced character may find its positions used up: 0 bits
    }
    const int most = *std::max_element(pool.Multiplicity.begin(), pool.Multiplicity.end());
    // P(list) <= prod_i (most_i / n_i) * prod_j min(1, most / left_j); the shuffle adds (L-r)!/L! prod k_i.
    double logP = LogFactorial(r.Fill) - LogFactorial(law.Length);
    const int inClasses = pool.MostClasses; // the most classes one character belongs to
    for (int i = 0; i < classes; ++i) {
        logP += Log2(pool.MostInClass[i]) - Log2(r.Sizes[i]);
    }
    for (int j = 0; j < r.Fill; ++j) {
        double left = law.MaxEqual == 0 ? law.Size : law.Size - (classes + j) / law.MaxEqual;
        logP += std::min(0.0, Log2(most) - Log2(left));
    }
    // prod k_i <= (inClasses * L / r)^r: the k_i sum to at most inClasses * L.
    logP += classes * Log2(std::max(1.0, double(inClasses) * law.Length / classes));
    const double zLow = RequiredZLow(law, pool, r);
    if (zLow <= 0) {
        return f;
    }
    f.MinEntropyBits = std::max(0.0, -logP + Log2(zLow));
    return f;
}

} // namespace quorix::strength
