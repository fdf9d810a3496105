// Allowed mode with a pool of distinct characters: the exact chains (over runs, over profiles with an adversary, over
// the whole state of small pools) and the choice among them and the bounds. doc/strength-proof.md, "Allowed chains".
#include "generator/strength/StrengthParts.h"

#include <array>
#include <unordered_map>

namespace quorix::strength {
namespace {

struct ChainValues {
    double Z = 0; // chance a pass completes
    double M = 0; // the largest product of 1/|A_t| over one completed pass
    double G = 0; // E[completed * sum of log2 |A_t|]
};

// The chain over (previous character, run) of allowed mode without a use limit, worked out from the end of the pass
// one layer of steps at a time. A layer holds, for every character c and run k after it, the values of the rest of
// the pass.
class RunChain {
public:
    RunChain(const Law& law, const Pool& pool)
        : n_(static_cast<int>(pool.Distinct.size())), s_(law.MaxSequence), states_(2 * s_ + 1), up_(n_, -1),
          down_(n_, -1) {
        for (int i = 0; i + 1 < n_; ++i) {
            if (pool.Distinct[i + 1] == pool.Distinct[i] + 1) {
                up_[i] = i + 1;
                down_[i + 1] = i;
            }
        }
    }

    // The values of a whole pass of `length` steps: the first step takes every character, run 0 after it.
    ChainValues Solve(int length) const {
        std::vector<ChainValues> next(static_cast<std::size_t>(n_) * states_, ChainValues{1, 1, 0});
        std::vector<ChainValues> here(next.size());
        for (int t = length - 1; t >= 1; --t) {
            // the largest M over run 0 may include a blocked neighbour: an upper bound all the same (see the proof)
            const ChainValues zero = RunZero(next);
            for (int c = 0; c < n_; ++c) {
                for (int k = -s_; k <= s_; ++k) {
                    here[At(c, k)] = Step(c, k, next, zero);
                }
            }
            std::swap(here, next);
        }
        const ChainValues zero = RunZero(next);
        return {zero.Z / n_, zero.M / n_, (zero.Z * Log2(n_) + zero.G) / n_};
    }

private:
    std::size_t At(int c, int k) const { return static_cast<std::size_t>(c) * states_ + (k + s_); }

    // The sums of Z and G and the largest M over every character at run 0 of a layer.
    ChainValues RunZero(const std::vector<ChainValues>& after) const {
        ChainValues sums;
        for (int c = 0; c < n_; ++c) {
            sums.Z += after[At(c, 0)].Z;
            sums.G += after[At(c, 0)].G;
            sums.M = std::max(sums.M, after[At(c, 0)].M);
        }
        return sums;
    }

    // From character c with run k: every character but the blocked neighbours; the neighbours move the run.
    ChainValues Step(int c, int k, const std::vector<ChainValues>& after, const ChainValues& zero) const {
        const bool upBlocked = up_[c] >= 0 && (s_ == 0 || k == s_);
        const bool downBlocked = down_[c] >= 0 && (s_ == 0 || k == -s_);
        const double size = n_ - (upBlocked ? 1 : 0) - (downBlocked ? 1 : 0);
        ChainValues v;
        if (size <= 0) {
            return v;
        }
        ChainValues sums = zero;
        Neighbour(up_[c], upBlocked, k > 0 ? k + 1 : 1, after, sums);
        Neighbour(down_[c], downBlocked, k < 0 ? k - 1 : -1, after, sums);
        v.Z = std::max(0.0, sums.Z) / size;
        v.M = sums.M / size;
        v.G = (std::max(0.0, sums.Z) * Log2(size) + sums.G) / size;
        return v;
    }

    // The neighbour d's entries of the sums are those of run 0: replaced by its real run k2, or taken out when
    // it is blocked.
    void Neighbour(int d, bool blocked, int k2, const std::vector<ChainValues>& after, ChainValues& sums) const {
        if (d < 0) {
            return;
        }
        const ChainValues& zero = after[At(d, 0)];
        sums.Z -= zero.Z;
        sums.G -= zero.G;
        if (!blocked) {
            const ChainValues& real = after[At(d, k2)];
            sums.Z += real.Z;
            sums.G += real.G;
            sums.M = std::max(sums.M, real.M);
        }
    }

    int n_;
    int s_;
    int states_;                 // runs -s..s
    std::vector<int> up_, down_; // the character one code above and below each, -1 for none
};

// Allowed mode, no use limit: the exact chain over (previous character, run).
StrengthFigure AllowedRunChain(const Law& law, const Pool& pool) {
    const ChainValues first = RunChain(law, pool).Solve(law.Length);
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

} // namespace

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

} // namespace quorix::strength
