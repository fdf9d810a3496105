#include "generator/Strength.h"

#include "platform/portable/CodePoints.h"

// Every bound below is argued in doc/strength-proof.md; the section names there match the function names here.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace quorix {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------------------------------------------------------
// The pool as the generator draws from it (ClassSetsOf): one code point per position.

struct Pool {
    std::vector<std::vector<char32_t>> Classes; // the selected classes that hold characters, in pool order
    std::vector<char32_t> Positions;            // the pool: the classes one after the other
    std::vector<char32_t> Distinct;             // its characters, sorted, each once
    std::vector<int> Multiplicity;              // how many positions each character of Distinct holds
    std::vector<int> FirstClass;                // the first class holding each character of Distinct
    std::vector<double> ClassShare;             // the sum over the positions of each character of 1 / class size
    std::vector<int> MostInClass;               // per class, the most positions one character holds in it
    int MostClasses = 0;                        // the most classes one character is in
    bool AllDistinct = false;
};

Pool MakePool(const PasswordRules& rules) {
    Pool pool;
    for (const CharacterClass& c : ClassSetsOf(rules)) {
        const std::u32string points = CodePointsOf(c.Set);
        if (!points.empty()) {
            pool.Positions.insert(pool.Positions.end(), points.begin(), points.end());
            pool.Classes.emplace_back(points.begin(), points.end());
        }
    }
    // (character, class) as one key, character << 2 | class, sorted by character and then class: a radix sort of
    // two passes, so that the work stays linear in the pool however long the special set.
    std::vector<std::uint32_t> sorted, scratch;
    sorted.reserve(pool.Positions.size());
    for (std::size_t i = 0; i < pool.Classes.size(); ++i) {
        for (char32_t c : pool.Classes[i]) {
            sorted.push_back(static_cast<std::uint32_t>(c) << 2 | static_cast<std::uint32_t>(i));
        }
    }
    scratch.resize(sorted.size());
    for (int shift : {0, 12}) { // code points below 2^21, so keys below 2^23: two passes of 12 bits
        std::vector<std::size_t> start(4097, 0);
        for (std::uint32_t key : sorted) {
            ++start[((key >> shift) & 0xFFF) + 1];
        }
        for (std::size_t b = 1; b < start.size(); ++b) {
            start[b] += start[b - 1];
        }
        for (std::uint32_t key : sorted) {
            scratch[start[(key >> shift) & 0xFFF]++] = key;
        }
        std::swap(sorted, scratch);
    }
    pool.MostInClass.assign(pool.Classes.size(), 0);
    int inClass = 0;     // positions of the current character in the current class
    int classesHere = 0; // classes holding the current character
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const char32_t c = static_cast<char32_t>(sorted[i] >> 2);
        const int k = static_cast<int>(sorted[i] & 3);
        const bool newCharacter = pool.Distinct.empty() || pool.Distinct.back() != c;
        if (newCharacter) {
            pool.Distinct.push_back(c);
            pool.Multiplicity.push_back(0);
            pool.FirstClass.push_back(k);
            pool.ClassShare.push_back(0);
            classesHere = 0;
        }
        if (newCharacter || (sorted[i - 1] & 3) != static_cast<std::uint32_t>(k)) {
            inClass = 0;
            pool.MostClasses = std::max(pool.MostClasses, ++classesHere);
        }
        pool.MostInClass[k] = std::max(pool.MostInClass[k], ++inClass);
        ++pool.Multiplicity.back();
        pool.ClassShare.back() += 1.0 / static_cast<double>(pool.Classes[k].size());
    }
    pool.AllDistinct = pool.Distinct.size() == pool.Positions.size();
    return pool;
}

// ---------------------------------------------------------------------------------------------------------------
// The budget of steps one figure may take (StrengthStepBudget): a method asks for the steps it will take before it
// runs, or for each part as it goes, and is left out, or given up, when they do not fit.

// A look-up in a hash table (hashing, probing, a node made when new) counts as this many steps: about the time of
// as many passes of a plain loop.
constexpr double HashSteps = 32;
// A look-up in a small ordered map, or in a table too large for the processor's caches.
constexpr double MapSteps = 8;
constexpr double TableSteps = 8;

class StepBudget {
public:
    StepBudget(std::uint64_t budget, StrengthWork& work) : budget_(budget), work_(work) {}

    // True, with the steps counted, when they fit in what is left; false (the budget marked hit) otherwise.
    bool Take(double steps) {
        const double need = std::ceil(steps); // NaN stays NaN, and fits nowhere
        if (!(need <= static_cast<double>(budget_ - std::min(budget_, work_.Steps)))) {
            work_.BudgetHit = true;
            return false;
        }
        work_.Steps += static_cast<std::uint64_t>(std::max(0.0, need));
        return true;
    }

private:
    std::uint64_t budget_;
    StrengthWork& work_;
};

// ---------------------------------------------------------------------------------------------------------------
// The rules in the form the methods use.

struct Law {
    bool Required = false;
    int Length = 0;
    int MaxEqual = 0;     // 0: no use limit, also when the limit can never be reached (MaxEqual >= Length)
    int MaxSequence = -1; // -1: no run rule, also when no run can break it (MaxSequence >= Length - 1)
    int Size = 0;         // pool positions
    StrengthMethods Methods;
    StepBudget* Steps = nullptr; // shared by every method of one figure
};

// Characters blocked by the run rule at a step where a block is possible: the successor and the predecessor
// both for MaxSequence 0, one of them otherwise.
int BlockedNeighbours(const Law& law) {
    return law.MaxSequence < 0 ? 0 : (law.MaxSequence == 0 ? 2 : 1);
}

// Whether a step t may find a neighbour blocked: a run of MaxSequence steps needs MaxSequence + 1 characters
// (the first character is never a step: U+0001 is not in any pool).
bool BlockPossible(const Law& law, int t) {
    return law.MaxSequence >= 0 && t >= law.MaxSequence + 1 && t >= 1;
}

// The fewest positions with uses left before step t of a pass (t characters written): each used-up position took
// MaxEqual uses.
int FewestLeft(const Law& law, int t) {
    return law.MaxEqual == 0 ? law.Size : law.Size - t / law.MaxEqual;
}

double Log2(double x) {
    return std::log2(x);
}

double LogFactorial(int n) {
    return std::lgamma(static_cast<double>(n) + 1) / std::log(2.0);
}

// The ascending runs of `width` consecutive code points in the pool.
double SumOverRunsCount(const Pool& pool, int width) {
    double count = 0;
    int length = 0;
    for (std::size_t i = 0; i < pool.Distinct.size(); ++i) {
        length = i > 0 && pool.Distinct[i] == pool.Distinct[i - 1] + 1 ? length + 1 : 1;
        count += length >= width ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------------------------
// Allowed mode, no use limit: the exact chain over (previous character, run).

struct ChainValues {
    double Z = 0; // chance a pass completes
    double M = 0; // the largest product of 1/|A_t| over one completed pass
    double G = 0; // E[completed * sum of log2 |A_t|]
};

StrengthFigure AllowedRunChain(const Law& law, const Pool& pool) {
    const int n = static_cast<int>(pool.Distinct.size());
    const int s = law.MaxSequence;
    const int states = 2 * s + 1; // run -s..s
    std::vector<int> up(n, -1), down(n, -1);
    for (int i = 0; i + 1 < n; ++i) {
        if (pool.Distinct[i + 1] == pool.Distinct[i] + 1) {
            up[i] = i + 1;
            down[i + 1] = i;
        }
    }
    auto at = [&](int c, int k) { return static_cast<std::size_t>(c) * states + (k + s); };
    std::vector<ChainValues> next(static_cast<std::size_t>(n) * states, ChainValues{1, 1, 0});
    std::vector<ChainValues> here(next.size());
    auto step = [&](int c, int k, const std::vector<ChainValues>& after, double sumZ, double maxM, double sumG) {
        // From character c with run k: every character but the blocked neighbours; the neighbours move the run.
        bool upBlocked = up[c] >= 0 && (s == 0 || k == s);
        bool downBlocked = down[c] >= 0 && (s == 0 || k == -s);
        double size = n - (upBlocked ? 1 : 0) - (downBlocked ? 1 : 0);
        ChainValues v;
        if (size <= 0) {
            return v;
        }
        double z = sumZ, g = sumG, m = maxM;
        // The neighbours' entries of the sums are those of run 0; replace them by their real run.
        auto neighbour = [&](int d, bool blocked, int k2) {
            if (d < 0) {
                return;
            }
            const ChainValues& zero = after[at(d, 0)];
            z -= zero.Z;
            g -= zero.G;
            if (!blocked) {
                const ChainValues& real = after[at(d, k2)];
                z += real.Z;
                g += real.G;
                m = std::max(m, real.M);
            }
        };
        neighbour(up[c], upBlocked, k > 0 ? k + 1 : 1);
        neighbour(down[c], downBlocked, k < 0 ? k - 1 : -1);
        v.Z = std::max(0.0, z) / size;
        v.M = m / size;
        v.G = (std::max(0.0, z) * Log2(size) + g) / size;
        return v;
    };
    for (int t = law.Length - 1; t >= 1; --t) {
        double sumZ = 0, sumG = 0, maxM = 0;
        for (int c = 0; c < n; ++c) {
            sumZ += next[at(c, 0)].Z;
            sumG += next[at(c, 0)].G;
            maxM = std::max(maxM, next[at(c, 0)].M);
        }
        // maxM over run 0 may include a blocked neighbour: an upper bound all the same (see the proof document).
        for (int c = 0; c < n; ++c) {
            for (int k = -s; k <= s; ++k) {
                here[at(c, k)] = step(c, k, next, sumZ, maxM, sumG);
            }
        }
        std::swap(here, next);
    }
    // The first step: every character, run 0 after it.
    double z = 0, g = 0, m = 0;
    for (int c = 0; c < n; ++c) {
        z += next[at(c, 0)].Z;
        g += next[at(c, 0)].G;
        m = std::max(m, next[at(c, 0)].M);
    }
    ChainValues first{z / n, m / n, (z * Log2(n) + g) / n};
    StrengthFigure f;
    f.Kind = StrengthKind::Proven;
    if (first.Z <= 0) {
        f.Kind = StrengthKind::NoPassword;
        return f;
    }
    f.MinEntropyBits = -Log2(first.M) + Log2(first.Z);
    f.ShannonLowBits = f.ShannonHighBits = Log2(first.Z) + first.G / first.Z;
    f.ShannonExact = true;
    f.MinEntropyExact = false; // the max over run 0 may count a blocked neighbour
    return f;
}

// ---------------------------------------------------------------------------------------------------------------
// Allowed mode with a use limit: the chain over profiles, with an adversary choosing the hidden neighbours.

using ProfileKey = std::uint64_t; // n_j, the characters used j times (j < MaxEqual), 16 bits each

struct Bracket {
    double ZLow = 1, ZHigh = 1; // chance a pass completes
    double M = 1;               // upper bound on the largest path product
    double GLow = 0, GHigh = 0; // E[completed * sum log2 |A_t|]
};

class ProfileChain {
public:
    // law.Length steps from the profile with unused characters and used once (used once only when MaxEqual > 1).
    ProfileChain(const Law& law, int unused, int usedOnce)
        : law_(law), e_(law.MaxEqual), unused_(unused), usedOnce_(usedOnce) {}

    // False when the chain has more than budget profile-run states.
    bool Run(std::size_t budget, Bracket& result) {
        if (e_ < 1 || e_ > 4 || unused_ + usedOnce_ >= 0xFFFF || (usedOnce_ > 0 && e_ < 2)) {
            return false;
        }
        // With at least as many characters as steps every partition is a profile: the states are known before
        // the chain is built. Otherwise each layer is counted as it is built.
        const bool known = usedOnce_ == 0 && unused_ >= law_.Length;
        if (known) {
            const double profiles = Profiles();
            if (profiles * Runs() > static_cast<double>(budget) || !law_.Steps->Take(profiles * StateSteps())) {
                return false;
            }
        }
        layers_.assign(static_cast<std::size_t>(law_.Length) + 1, {});
        moves_.assign(layers_.size(), {});
        std::vector<std::unordered_map<ProfileKey, std::int32_t>> index(layers_.size());
        auto add = [&](int t, ProfileKey p) {
            auto [it, added] = index[t].emplace(p, static_cast<std::int32_t>(layers_[t].size()));
            if (added) {
                layers_[t].push_back(p);
            }
            return it->second;
        };
        add(0, static_cast<ProfileKey>(unused_) + (static_cast<ProfileKey>(usedOnce_) << 16));
        std::size_t total = 1;
        for (int t = 0; t < law_.Length; ++t) {
            for (std::size_t i = 0; i < layers_[t].size(); ++i) {
                ProfileKey p = layers_[t][i];
                std::array<std::int32_t, 4> move{-1, -1, -1, -1};
                for (int j = 0; j < e_; ++j) {
                    if (Count(p, j) > 0) {
                        move[j] = add(t + 1, Move(p, j));
                    }
                }
                moves_[t].push_back(move);
            }
            total += layers_[t + 1].size();
            if (total * static_cast<std::size_t>(Runs()) > budget ||
                (!known && !law_.Steps->Take((t == 0 ? 1.0 : 0.0) + layers_[t + 1].size() * StateSteps()))) {
                return false;
            }
        }
        Solve(result);
        return true;
    }

private:
    int Runs() const { return law_.MaxSequence < 0 ? 1 : 2 * law_.MaxSequence + 1; }

    // The profiles of every step when no count of characters limits them: a profile of step t is a partition of
    // the t uses into parts of at most MaxEqual (n_j parts j, the used-up characters parts MaxEqual).
    double Profiles() const {
        std::vector<double> partitions(static_cast<std::size_t>(law_.Length) + 1, 0.0);
        partitions[0] = 1;
        for (int part = 1; part <= e_; ++part) {
            for (int n = part; n <= law_.Length; ++n) {
                partitions[n] += partitions[n - part];
            }
        }
        double profiles = 0;
        for (double p : partitions) {
            profiles += p;
        }
        return profiles;
    }

    // The steps of one profile: its moves, and for every run and choice of the hidden facts the sum over its choices.
    double StateSteps() const {
        const double facts = law_.MaxSequence < 0 ? 1.0 : (e_ + 1.0) * (e_ + 1.0);
        return e_ * HashSteps + Runs() * facts * (e_ + 2.0);
    }
    static int Count(ProfileKey p, int j) { return static_cast<int>((p >> (16 * j)) & 0xFFFF); }
    ProfileKey Move(ProfileKey p, int j) const {
        p -= ProfileKey{1} << (16 * j);
        if (j + 1 < e_) {
            p += ProfileKey{1} << (16 * (j + 1));
        }
        return p;
    }

    struct Choice {
        int Ways;
        int Class; // the use class the character comes from
        int Run;   // the run after it
    };

    void Solve(Bracket& result) {
        const int runs = Runs();
        const int s = law_.MaxSequence;
        std::vector<Bracket> next(layers_[law_.Length].size() * runs, Bracket{1, 1, 1, 0, 0});
        for (int t = law_.Length - 1; t >= 0; --t) {
            std::vector<Bracket> here(layers_[t].size() * runs);
            for (std::size_t i = 0; i < layers_[t].size(); ++i) {
                for (int r = 0; r < runs; ++r) {
                    int k = s < 0 ? 0 : r - s;
                    if (t == 0 && k != 0) {
                        continue;
                    }
                    here[i * runs + r] = State(t, i, k, next);
                }
            }
            next = std::move(here);
        }
        result = next[s < 0 ? 0 : s];
    }

    // One state: min and max over the hidden facts (is the successor / predecessor of the previous character in
    // the pool with uses left, and in which use class).
    Bracket State(int t, std::size_t i, int k, const std::vector<Bracket>& next) const {
        const ProfileKey p = layers_[t][i];
        const int s = law_.MaxSequence;
        const bool facts = s >= 0 && t > 0;
        Bracket best{Inf, -Inf, -Inf, Inf, -Inf};
        for (int up = -1; up < (facts ? e_ : 0); ++up) {
            for (int down = -1; down < (facts ? e_ : 0); ++down) {
                if ((up >= 0 && Count(p, up) < 1) || (down >= 0 && Count(p, down) < 1) ||
                    (up >= 0 && up == down && Count(p, up) < 2)) {
                    continue;
                }
                Bracket b = Facts(p, moves_[t][i], k, up, down, next);
                best.ZLow = std::min(best.ZLow, b.ZLow);
                best.ZHigh = std::max(best.ZHigh, b.ZHigh);
                best.M = std::max(best.M, b.M);
                best.GLow = std::min(best.GLow, b.GLow);
                best.GHigh = std::max(best.GHigh, b.GHigh);
            }
        }
        return best;
    }

    Bracket Facts(ProfileKey p, const std::array<std::int32_t, 4>& move, int k, int up, int down,
                  const std::vector<Bracket>& next) const {
        const int s = law_.MaxSequence;
        const int runs = Runs();
        const bool upBlocked = up >= 0 && (s == 0 || k == s);
        const bool downBlocked = down >= 0 && (s == 0 || k == -s);
        std::array<Choice, 6> choices{};
        int count = 0;
        int size = 0;
        for (int j = 0; j < e_; ++j) {
            int others = Count(p, j) - (up == j ? 1 : 0) - (down == j ? 1 : 0);
            if (others > 0) {
                choices[count++] = {others, j, 0};
                size += others;
            }
        }
        if (up >= 0 && !upBlocked) {
            choices[count++] = {1, up, k > 0 ? k + 1 : 1};
            ++size;
        }
        if (down >= 0 && !downBlocked) {
            choices[count++] = {1, down, k < 0 ? k - 1 : -1};
            ++size;
        }
        Bracket b{0, 0, 0, 0, 0};
        if (size == 0) {
            return b;
        }
        const double log = Log2(size);
        for (int i = 0; i < count; ++i) {
            const Choice& c = choices[i];
            std::size_t at = static_cast<std::size_t>(move[c.Class]) * runs + (s < 0 ? 0 : c.Run + s);
            const Bracket& v = next[at];
            double w = static_cast<double>(c.Ways) / size;
            b.ZLow += w * v.ZLow;
            b.ZHigh += w * v.ZHigh;
            b.GLow += w * (v.ZLow * log + v.GLow);
            b.GHigh += w * (v.ZHigh * log + v.GHigh);
            b.M = std::max(b.M, v.M / size);
        }
        return b;
    }

    Law law_;
    int e_;
    int unused_;
    int usedOnce_;
    std::vector<std::vector<ProfileKey>> layers_;
    std::vector<std::vector<std::array<std::int32_t, 4>>> moves_; // the next layer's profile per use class
};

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

// Allowed mode, exact for small pools: the whole state (uses of each character, the previous character, the run)
// remembered in a table, while at most `budget` states are worked out. False above, or past the step budget.
class SmallAllowedChain {
public:
    SmallAllowedChain(const Law& law, const Pool& pool) : law_(law), codes_(pool.Distinct) {}

    // The states a table for these rules holds: every count of uses of each character, the previous character (or
    // none) and the run.
    static double TableSize(const Law& law) {
        return std::pow(law.MaxEqual == 0 ? law.Length + 1.0 : law.MaxEqual + 1.0, law.Size) * (law.Size + 1) *
               (2 * std::max(0, law.MaxSequence) + 1);
    }

    bool Run(std::size_t budget, ChainValues& result) {
        const int n = static_cast<int>(codes_.size());
        const double size = TableSize(law_);
        if (n > 16 || size > 4.0 * budget || !law_.Steps->Take(size)) {
            return false;
        }
        base_ = law_.MaxEqual == 0 ? law_.Length + 1 : law_.MaxEqual + 1;
        runs_ = 2 * std::max(0, law_.MaxSequence) + 1;
        std::size_t power = 1;
        for (int c = 0; c < n; ++c) {
            power_[c] = power;
            power *= static_cast<std::size_t>(base_);
        }
        uses_.fill(0);
        budget_ = budget;
        table_.assign(static_cast<std::size_t>(size), ChainValues{-1, 0, 0});
        result = Value(0, n, 0, 0);
        return !over_;
    }

private:
    // A state: the uses of every character as a number in base MaxEqual + 1 (length + 1 without a limit), the
    // previous character (n for none) and the run.
    ChainValues Value(std::size_t usesIndex, int previous, int run, int t) {
        if (t == law_.Length) {
            return {1, 1, 0};
        }
        const int n = static_cast<int>(codes_.size());
        const int s = law_.MaxSequence;
        const std::size_t at =
            (usesIndex * (n + 1) + previous) * runs_ + static_cast<std::size_t>(run + std::max(0, s));
        if (table_[at].Z >= 0) {
            return table_[at];
        }
        // a new state: its candidates, each looked up
        if (over_ || states_ >= budget_ || !law_.Steps->Take((n + 1) * TableSteps)) {
            over_ = true;
            return {};
        }
        ++states_;
        struct Next {
            int C, Run;
        };
        std::array<Next, 16> next{};
        int count = 0;
        for (int c = 0; c < n; ++c) {
            if (law_.MaxEqual != 0 && uses_[c] >= law_.MaxEqual) {
                continue;
            }
            int k = 0;
            if (previous != n && codes_[c] == codes_[previous] + 1) {
                k = run > 0 ? run + 1 : 1;
            } else if (previous != n && codes_[c] + 1 == codes_[previous]) {
                k = run < 0 ? run - 1 : -1;
            }
            if (s >= 0 && std::abs(k) > s) {
                continue;
            }
            next[count++] = {c, s >= 0 ? k : 0};
        }
        ChainValues v;
        if (count > 0) {
            const double log = Log2(count);
            for (int i = 0; i < count && !over_; ++i) {
                const int c = next[i].C;
                ++uses_[c];
                ChainValues w = Value(usesIndex + power_[c], c, next[i].Run, t + 1);
                --uses_[c];
                v.Z += w.Z / count;
                v.M = std::max(v.M, w.M / count);
                v.G += (w.Z * log + w.G) / count;
            }
        }
        table_[at] = v;
        return v;
    }

    Law law_;
    const std::vector<char32_t>& codes_;
    std::size_t budget_ = 0; // the most states worked out
    std::size_t states_ = 0;
    bool over_ = false;
    int base_ = 1;
    int runs_ = 1;
    std::array<std::size_t, 16> power_{}; // base^c
    std::array<int, 16> uses_{};
    std::vector<ChainValues> table_; // Z < 0 for a state not yet worked out
};

StrengthFigure FromChain(const ChainValues& v, bool exact) {
    StrengthFigure f;
    if (v.Z <= 0) {
        return f; // NoPassword
    }
    f.Kind = StrengthKind::Proven;
    f.MinEntropyBits = -Log2(v.M) + Log2(v.Z);
    f.ShannonLowBits = f.ShannonHighBits = Log2(v.Z) + v.G / v.Z;
    f.MinEntropyExact = f.ShannonExact = exact;
    return f;
}

constexpr int LargePool = 256; // above it the exact chains give way to the cheap bounds

StrengthFigure AllowedWithoutDeadEnds(const Law& law) {
    StrengthFigure f;
    f.Kind = StrengthKind::Proven;
    f.MinEntropyBits = AllowedSimpleMinEntropy(law);
    f.ShannonLowBits = AllowedSimpleShannon(law);
    f.ShannonHighBits = AllowedHighestShannon(law);
    f.MinEntropyExact = law.MaxSequence < 0;
    return f;
}

StrengthFigure AllowedDistinct(const Law& law, const Pool& pool) {
    StrengthFigure f;
    f.Kind = StrengthKind::Proven;
    const double n = law.Size;
    if (law.MaxEqual == 0 && law.MaxSequence < 0) {
        f.MinEntropyBits = f.ShannonLowBits = f.ShannonHighBits = law.Length * Log2(n);
        f.MinEntropyExact = f.ShannonExact = true;
        return f;
    }
    const bool deadEnds = DeadEndPossible(law, BlockedNeighbours(law));
    ChainValues small;
    // Where a dead end is possible the exact chain is worth more time: up to 100,000 states, tried when the states
    // there can be (uses of each character, previous character, run) are not many more.
    const std::size_t most = deadEnds ? 100'000 : 30'000;
    if (law.Methods.SmallExact && (deadEnds || law.Size <= 8) && SmallAllowedChain(law, pool).Run(most, small)) {
        return FromChain(small, true);
    }
    if (law.MaxEqual == 0 && law.Methods.Chains && law.Size <= LargePool &&
        law.Steps->Take(double(law.Length) * law.Size * (2 * std::max(0, law.MaxSequence) + 1))) {
        return AllowedRunChain(law, pool);
    }
    if (deadEnds) {
        double zLow = std::max(PermutationZLow(law, pool), DeadEndZLow(law, pool));
        if (zLow > 0) {
            f.MinEntropyBits = std::max(0.0, AllowedSimpleMinEntropy(law) + Log2(zLow));
        }
        f.ShannonHighBits = AllowedHighestShannon(law); // a dead end only removes passwords
        return f;
    }
    f = AllowedWithoutDeadEnds(law);
    Bracket b;
    if (law.Methods.Chains && law.MaxEqual != 0 &&
        ProfileChain(law, law.Size, 0).Run(law.MaxSequence < 0 ? 4'000'000 : 5'000, b)) {
        f.MinEntropyBits = std::max(f.MinEntropyBits, -Log2(b.M));
        f.ShannonLowBits = std::max(f.ShannonLowBits, b.GLow);
        f.ShannonHighBits = std::min(f.ShannonHighBits, b.GHigh);
        f.ShannonExact = law.MaxSequence < 0;
    }
    f.MinEntropyExact = law.MaxSequence < 0; // the pattern "aaaabbbb..." reaches the bound
    return f;
}

// ---------------------------------------------------------------------------------------------------------------
// Required mode: the text before the run check ("P0") by types, then the run rule as a conditioning.

// A(a, b): the mean, over the orders of the fill, of prod_j 1/(N - exhausted before fill step j), for a fill of
// `fill` characters in which a characters reach the use limit with MaxEqual copies, b (forced ones) with
// MaxEqual - 1 copies, and the rest never reach it. Worked out from the back of the fill: the chain of the characters
// seen there moves with the step and the numbers of characters not yet seen alone, so one pass from the end gives A
// for every a <= maxA and b <= maxB at once, in Steps(...) steps.
class FillProducts {
public:
    static double Steps(int fill, int maxA, int maxB) { return (fill + 1.0) * (maxA + 1.0) * (maxB + 1.0); }

    FillProducts(int size, int maxEqual, int fill, int maxA, int maxB)
        : size_(size), maxEqual_(maxEqual), fill_(fill), maxA_(maxA), maxB_(maxB),
          value_(static_cast<std::size_t>(maxA + 1) * (maxB + 1), 1.0) {
        std::vector<double> before(value_.size());
        for (int tail = fill - 1; tail >= 0; --tail) {
            const double left = fill - tail;
            for (int na = 0; na <= maxA; ++na) {
                for (int nb = 0; nb <= maxB; ++nb) {
                    // na, nb not yet seen; the next entry from the back is the last copy of one of them, or not
                    const double pa = maxEqual * double(na) / left;
                    const double pb = (maxEqual - 1) * double(nb) / left;
                    const double stay = 1.0 - pa - pb;
                    double v = 0;
                    if (pa > 0 && size - na - nb + 1 > 0) {
                        v += pa * value_[At(na - 1, nb)] / (size - na - nb + 1);
                    }
                    if (pb > 0 && size - na - nb + 1 > 0) {
                        v += pb * value_[At(na, nb - 1)] / (size - na - nb + 1);
                    }
                    if (stay > 0 && size - na - nb > 0) {
                        v += stay * value_[At(na, nb)] / (size - na - nb);
                    }
                    before[At(na, nb)] = v;
                }
            }
            std::swap(before, value_);
        }
    }

    // log2 A(a, b); -Inf when there is no such fill (or it is outside the table).
    double Log2Mean(int a, int b) const {
        const int x = a + b;
        const int rest = fill_ - a * maxEqual_ - b * (maxEqual_ - 1);
        if (a < 0 || b < 0 || a > maxA_ || b > maxB_ || rest < 0 || x > size_ || (rest > 0 && size_ - x < 1)) {
            return -Inf;
        }
        const double v = value_[At(a, b)];
        return v > 0 ? std::log2(v) : -Inf;
    }

private:
    std::size_t At(int na, int nb) const { return static_cast<std::size_t>(na) * (maxB_ + 1) + nb; }

    int size_, maxEqual_, fill_, maxA_, maxB_;
    std::vector<double> value_; // A(a, b) at At(a, b) once built
};

struct RequiredSetup {
    int Fill = 0;           // L - r
    std::vector<int> Sizes; // n_i
    double LogC = 0;        // log2 of (L-r)!/L! * prod 1/n_i
};

RequiredSetup MakeRequired(const Law& law, const Pool& pool) {
    RequiredSetup r;
    for (const auto& c : pool.Classes) {
        r.Sizes.push_back(static_cast<int>(c.size()));
    }
    r.Fill = law.Length - static_cast<int>(r.Sizes.size());
    r.LogC = LogFactorial(r.Fill) - LogFactorial(law.Length);
    for (int n : r.Sizes) {
        r.LogC -= Log2(n);
    }
    return r;
}

// log2 of the largest fill factor a text with U characters at the use limit can have (max over b and U' <= U).
std::vector<double> BestFillFactors(const RequiredSetup& r, const FillProducts& products, int most) {
    const int classes = static_cast<int>(r.Sizes.size());
    std::vector<double> best;
    double running = -Inf;
    for (int u = 0; u <= most; ++u) {
        for (int b = 0; b <= std::min(classes, u); ++b) {
            running = std::max(running, products.Log2Mean(u - b, b));
        }
        best.push_back(running);
    }
    return best;
}

// The number of ways to write n as an ordered sum of k positive parts, C(n - 1, k - 1): the leaves of the walk
// over the class counts.
double Compositions(int n, int k) {
    return k < 1 || n < k ? 0.0
                          : std::round(std::exp2(LogFactorial(n - 1) - LogFactorial(k - 1) - LogFactorial(n - k)));
}

// The largest P0 over all texts, as log2: max over the class counts k_i of log2(prod k_i) + best fill factor. Past
// the budget (walked false) the cheaper bound: prod k_i <= (L / r)^r (the k_i sum to L), and every fill factor at
// most prod_j 1 / (N - floor((r + j) / E)).
double RequiredMaxLogP0(const Law& law, const RequiredSetup& r, bool& walked) {
    walked = false;
    const int classes = static_cast<int>(r.Sizes.size());
    const int most = law.MaxEqual == 0 ? 0 : std::min(law.Size, law.Length / law.MaxEqual + classes);
    const double tableSteps = law.MaxEqual == 0 ? 0.0 : FillProducts::Steps(r.Fill, most, classes);
    if (!law.Steps->Take(tableSteps + Compositions(law.Length, classes) * classes)) {
        double bound = classes * Log2(double(law.Length) / classes);
        for (int j = 0; j < r.Fill; ++j) {
            bound -= Log2(std::max(1, FewestLeft(law, classes + j)));
        }
        return r.LogC + bound;
    }
    walked = true;
    std::vector<double> fill;
    if (law.MaxEqual == 0) {
        fill.push_back(-r.Fill * Log2(law.Size));
    } else {
        fill = BestFillFactors(r, FillProducts(law.Size, law.MaxEqual, r.Fill, most, classes), most);
    }
    std::vector<double> logOf(law.Length + 1, -Inf); // log2 k for the counts k
    for (int k = 1; k <= law.Length; ++k) {
        logOf[k] = Log2(k);
    }
    double best = -Inf;
    auto walk = [&](auto& self, int i, int left, double logProduct, int used) {
        if (i == classes - 1) {
            int cap = law.MaxEqual == 0 ? law.Length : law.MaxEqual * r.Sizes[i];
            if (left < 1 || left > cap) {
                return;
            }
            int u = used + (law.MaxEqual == 0 ? 0 : std::min(left / law.MaxEqual, r.Sizes[i]));
            u = std::min<int>(u, static_cast<int>(fill.size()) - 1);
            best = std::max(best, logProduct + logOf[left] + fill[u]);
            return;
        }
        int cap = law.MaxEqual == 0 ? law.Length : law.MaxEqual * r.Sizes[i];
        for (int ki = 1; ki <= std::min(cap, left - (classes - 1 - i)); ++ki) {
            int u = law.MaxEqual == 0 ? 0 : std::min(ki / law.MaxEqual, r.Sizes[i]);
            self(self, i + 1, left - ki, logProduct + logOf[ki], used + u);
        }
    };
    walk(walk, 0, law.Length, 0.0, 0);
    return best == -Inf ? best : r.LogC + best;
}

// P0 of one type: per class i the count k_i of its characters in the text and the number u_i of its characters
// used exactly MaxEqual times. P0 = C * sum over the forced choices of prod_i (E u_i or k_i - E u_i) * A(U - b, b),
// b the forced characters that reach the limit: the coefficients of prod_i ((k_i - E u_i) + E u_i y).
class TypeLaw {
public:
    // The steps of the fill factors' table (the callers take them from the budget).
    static double Steps(const Law& law, const RequiredSetup& r) {
        return law.MaxEqual == 0 ? 0.0
                                 : FillProducts::Steps(r.Fill, MostAtLimit(law), static_cast<int>(r.Sizes.size()));
    }

    TypeLaw(const Law& law, const RequiredSetup& r)
        : law_(law), r_(r), products_(law.Size, std::max(1, law.MaxEqual), law.MaxEqual == 0 ? 0 : r.Fill,
                                      MostAtLimit(law), law.MaxEqual == 0 ? 0 : static_cast<int>(r.Sizes.size())) {}

    double P0(const int* k, const int* u) {
        const int e = law_.MaxEqual;
        std::array<double, 5> poly{1, 0, 0, 0, 0};
        int degree = 0;
        int total = 0;
        for (std::size_t i = 0; i < r_.Sizes.size(); ++i) {
            double keep = k[i] - (e == 0 ? 0 : e * u[i]);
            double take = e == 0 ? 0 : double(e) * u[i];
            for (int j = degree + 1; j >= 0; --j) {
                poly[j] = (j <= degree ? poly[j] * keep : 0.0) + (j > 0 ? poly[j - 1] * take : 0.0);
            }
            ++degree;
            total += u[i];
        }
        double p0 = 0;
        for (int b = 0; b <= degree; ++b) {
            if (poly[b] > 0 && b <= total) {
                double f = Factor(total - b, b);
                if (f > -Inf) {
                    p0 += poly[b] * std::exp2(f + r_.LogC);
                }
            }
        }
        return p0;
    }

private:
    // The most characters a text can use MaxEqual times.
    static int MostAtLimit(const Law& law) { return law.MaxEqual == 0 ? 0 : law.Length / law.MaxEqual; }

    double Factor(int a, int b) const {
        if (law_.MaxEqual == 0) {
            return -r_.Fill * Log2(law_.Size);
        }
        return products_.Log2Mean(a, b);
    }

    const Law& law_;
    const RequiredSetup& r_;
    FillProducts products_;
};

// Exact H0 and its variance (the entropy and varentropy of the text before the run check) by types, when there are
// at most typeLimit types and the sums fit in the budget; false otherwise.
bool RequiredTypes(const Law& law, const RequiredSetup& r, std::size_t typeLimit, double& h0, double& v0) {
    const int classes = static_cast<int>(r.Sizes.size());
    const int e = law.MaxEqual;
    if (classes > 4 || *std::max_element(r.Sizes.begin(), r.Sizes.end()) > LargePool) {
        return false;
    }
    // The coefficients: for each class, its size times the length times the terms of one coefficient.
    double coefficientSteps = 0;
    for (int n : r.Sizes) {
        coefficientSteps += (n + 1.0) * (law.Length + 1.0) * (e == 0 ? law.Length / 2 + 1.0 : e);
    }
    if (!law.Steps->Take(coefficientSteps)) {
        return false;
    }
    struct Part {
        int K, U;
        double LogCount; // log2 of C(n,u) / e!^u * c(n-u, k-e*u), c(m, j) = [x^j] (sum_{i<e} x^i / i!)^m
    };
    std::vector<std::vector<Part>> parts(classes);
    const double logEFact = e > 0 ? LogFactorial(e) : 0;
    for (int i = 0; i < classes; ++i) {
        const int n = r.Sizes[i];
        // coef[m][j] = c(m, j), for m from 0 to n
        std::vector<std::vector<double>> coef(static_cast<std::size_t>(n) + 1, std::vector<double>(law.Length + 1));
        coef[0][0] = 1;
        for (int m = 1; m <= n; ++m) {
            for (int j = 0; j <= law.Length; ++j) {
                double sum = 0, fact = 1;
                for (int x = 0; x <= j && (e == 0 || x < e); ++x) {
                    fact *= x > 0 ? x : 1;
                    sum += coef[m - 1][j - x] / fact;
                }
                coef[m][j] = sum;
            }
        }
        for (int kk = 1; kk <= law.Length; ++kk) {
            for (int u = 0; u <= (e == 0 ? 0 : std::min(n, kk / e)); ++u) {
                double c = coef[n - u][kk - (e == 0 ? 0 : e * u)];
                if (c > 0) {
                    parts[i].push_back(
                        {kk, u, LogFactorial(n) - LogFactorial(u) - LogFactorial(n - u) - u * logEFact + Log2(c)});
                }
            }
        }
    }
    // How many types there are: the parts' counts per k, convolved; and how many passes the walk below makes (for
    // each choice of the classes before, every part of the next class).
    std::vector<double> ways(law.Length + 1, 0.0);
    ways[0] = 1;
    double walkSteps = 0;
    for (int i = 0; i < classes; ++i) {
        std::vector<double> next(ways.size(), 0.0);
        double prefixes = 0;
        for (int j = 0; j <= law.Length; ++j) {
            prefixes += ways[j];
        }
        walkSteps += prefixes * (parts[i].size() + 8.0);
        for (const Part& p : parts[i]) {
            for (int j = 0; j + p.K <= law.Length; ++j) {
                next[j + p.K] += ways[j];
            }
        }
        ways = std::move(next);
    }
    if (ways[law.Length] > static_cast<double>(typeLimit) || !law.Steps->Take(walkSteps + TypeLaw::Steps(law, r))) {
        return false;
    }
    TypeLaw types(law, r);
    double sumP = 0, sumPL = 0, sumPL2 = 0;
    std::array<int, 4> k{}, u{};
    const double logLFact = LogFactorial(law.Length);
    auto walk = [&](auto& self, int i, int left, double logCount) {
        if (i == classes) {
            if (left != 0) {
                return;
            }
            double p0 = types.P0(k.data(), u.data());
            if (p0 > 0) {
                double count = std::exp2(logLFact + logCount); // texts of the type
                double l = -Log2(p0);
                sumP += count * p0;
                sumPL += count * p0 * l;
                sumPL2 += count * p0 * l * l;
            }
            return;
        }
        for (const Part& p : parts[i]) {
            if (p.K <= left - (classes - 1 - i)) {
                k[i] = p.K;
                u[i] = p.U;
                self(self, i + 1, left - p.K, logCount + p.LogCount);
            }
        }
    };
    walk(walk, 0, law.Length, 0.0);
    if (sumP <= 0) {
        return false;
    }
    h0 = sumPL / sumP;
    v0 = std::max(0.0, sumPL2 / sumP - h0 * h0);
    return std::abs(sumP - 1) < 1e-6; // every text counted once: the law sums to one
}

// Required mode, exact for small rules: every text that passes the run rule and the use limit, with its P0 by type.
bool RequiredSmallExact(const Law& law, const Pool& pool, const RequiredSetup& r, StrengthFigure& f) {
    const int n = law.Size;
    // every text a leaf, each worked out over the pool; the steps of the inner nodes are fewer than the leaves'
    const double texts = std::pow(double(n), law.Length);
    if (texts > 60'000 || r.Sizes.size() > 4 || !law.Steps->Take(2 * texts * (n + 8.0) + TypeLaw::Steps(law, r))) {
        return false;
    }
    std::vector<int> classOf(n);
    {
        int at = 0;
        for (std::size_t i = 0; i < pool.Classes.size(); ++i) {
            for (std::size_t j = 0; j < pool.Classes[i].size(); ++j) {
                classOf[at++] = static_cast<int>(i);
            }
        }
    }
    TypeLaw types(law, r);
    std::vector<int> text(law.Length), uses(n, 0);
    std::vector<double> probabilities;
    auto walk = [&](auto& self, int t, int run) {
        if (t == law.Length) {
            std::array<int, 4> k{}, u{};
            for (int c = 0; c < n; ++c) {
                k[classOf[c]] += uses[c];
                u[classOf[c]] += law.MaxEqual != 0 && uses[c] == law.MaxEqual ? 1 : 0;
            }
            probabilities.push_back(types.P0(k.data(), u.data()));
            return;
        }
        for (int c = 0; c < n; ++c) {
            if (law.MaxEqual != 0 && uses[c] >= law.MaxEqual) {
                continue;
            }
            int k = 0;
            if (t > 0 && pool.Positions[c] == pool.Positions[text[t - 1]] + 1) {
                k = run > 0 ? run + 1 : 1;
            } else if (t > 0 && pool.Positions[c] + 1 == pool.Positions[text[t - 1]]) {
                k = run < 0 ? run - 1 : -1;
            }
            if (law.MaxSequence >= 0 && std::abs(k) > law.MaxSequence) {
                continue;
            }
            text[t] = c;
            ++uses[c];
            self(self, t + 1, k);
            --uses[c];
        }
    };
    walk(walk, 0, 0);
    double z = 0, most = 0;
    for (double p : probabilities) {
        z += p;
        most = std::max(most, p);
    }
    if (z <= 0) {
        return false;
    }
    double h = 0;
    for (double p : probabilities) {
        h -= p > 0 ? p / z * Log2(p / z) : 0.0;
    }
    f.Kind = StrengthKind::Proven;
    f.MinEntropyBits = -Log2(most / z);
    f.ShannonLowBits = f.ShannonHighBits = h;
    f.MinEntropyExact = f.ShannonExact = true;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The run rule as a conditioning: 1 - Z, the chance the text before the check breaks it, bounded over windows.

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

StrengthFigure RequiredDistinct(const Law& law, const Pool& pool) {
    StrengthFigure f;
    f.Kind = StrengthKind::Proven;
    RequiredSetup r = MakeRequired(law, pool);
    if (law.Methods.SmallExact && RequiredSmallExact(law, pool, r, f)) {
        return f;
    }
    const double zLow = RequiredZLow(law, pool, r);
    bool walked = false;
    const double maxLogP0 = RequiredMaxLogP0(law, r, walked);
    f.MinEntropyBits = zLow > 0 ? std::max(0.0, -maxLogP0 + Log2(zLow)) : 0.0;
    f.MinEntropyExact = walked && law.MaxSequence < 0 && law.MaxEqual <= 1;
    double h0 = 0, v0 = 0;
    if (law.Methods.Types && RequiredTypes(law, r, 40'000, h0, v0)) {
        if (law.MaxSequence < 0) {
            f.ShannonLowBits = f.ShannonHighBits = h0;
            f.ShannonExact = true;
        } else if (zLow > 0) {
            double spread = std::sqrt((1 - zLow) * v0) / zLow;
            f.ShannonLowBits = h0 + Log2(zLow) - spread;
            f.ShannonHighBits = h0 + spread;
        } else {
            f.ShannonHighBits = Inf;
        }
    } else {
        f.ShannonLowBits = zLow > 0 ? RequiredLongShannonLow(law, r, zLow) : 0.0;
        f.ShannonHighBits = Inf;
    }
    return f;
}

// ---------------------------------------------------------------------------------------------------------------
// Pools whose characters repeat or overlap: one simple bound for each mode.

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

// ---------------------------------------------------------------------------------------------------------------

// Whether the generator refuses the rules outright (the checks it makes before and while drawing).
bool Refused(const PasswordRules& rules, const Pool& pool) {
    if (rules.Length <= 0 || (rules.CharacterClasses & AllClasses) == 0 || pool.Positions.empty() ||
        rules.Length > MaxLength || rules.MaxSequence < NoLimit) {
        return true;
    }
    if (rules.MaxEqual != NoLimit &&
        (rules.MaxEqual <= 0 || (rules.MaxEqual < rules.Length &&
                                 rules.Length > static_cast<std::int64_t>(pool.Positions.size()) * rules.MaxEqual))) {
        return true;
    }
    return rules.Option == OptionRequired && static_cast<std::int64_t>(pool.Classes.size()) > rules.Length;
}

} // namespace

StrengthFigure ComputeStrength(const PasswordRules& rules) {
    return ComputeStrength(rules, StrengthMethods{});
}

StrengthFigure ComputeStrength(const PasswordRules& rules, const StrengthMethods& methods) {
    StrengthWork work;
    return ComputeStrength(rules, methods, work);
}

StrengthFigure ComputeStrength(const PasswordRules& rules, const StrengthMethods& methods, StrengthWork& work) {
    work = {};
    const Pool pool = MakePool(rules);
    if (Refused(rules, pool)) {
        return {};
    }
    StepBudget steps(methods.Budget, work);
    Law law;
    law.Methods = methods;
    law.Steps = &steps;
    law.Required = rules.Option == OptionRequired;
    law.Length = static_cast<int>(rules.Length);
    law.Size = static_cast<int>(std::min<std::size_t>(pool.Positions.size(), 1u << 20));
    law.MaxEqual = rules.MaxEqual == NoLimit || rules.MaxEqual >= rules.Length ? 0 : static_cast<int>(rules.MaxEqual);
    law.MaxSequence = rules.MaxSequence == NoLimit || rules.MaxSequence >= rules.Length - 1
                          ? -1
                          : static_cast<int>(rules.MaxSequence);
    StrengthFigure f;
    if (pool.AllDistinct) {
        f = law.Required ? RequiredDistinct(law, pool) : AllowedDistinct(law, pool);
    } else {
        f = law.Required ? RoughRequired(law, pool) : RoughAllowed(law, pool);
    }
    if (f.Kind == StrengthKind::NoPassword) {
        return {};
    }
    f.NaiveBits = law.Length * Log2(static_cast<double>(pool.Distinct.size()));
    if (f.ShannonExact) {
        f.ShannonHighBits = f.ShannonLowBits;
    }
    f.MinEntropyBits = std::max(0.0, std::min(f.MinEntropyBits, f.NaiveBits));
    if (!f.ShannonExact) {
        if (f.Kind == StrengthKind::Rough || f.ShannonHighBits <= 0) {
            f.ShannonHighBits = f.NaiveBits;
        }
        f.ShannonHighBits = std::min(f.ShannonHighBits, f.NaiveBits);
        f.ShannonLowBits = std::max(f.ShannonLowBits, f.MinEntropyBits);
        f.ShannonLowBits = std::min(f.ShannonLowBits, f.ShannonHighBits);
    }
    f.MinEntropyBits = std::min(f.MinEntropyBits, f.ShannonLowBits); // rounding only: H >= H_min
    return f;
}

} // namespace quorix
