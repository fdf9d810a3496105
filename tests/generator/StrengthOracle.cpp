/*
 * Computes, by exhaustive enumeration, the exact probability of every password text under small
 * rules, then the success chance and the Shannon and min-entropy of the texts that get made.
 * Allowed mode walks depth-first, one character at a time, among the pool positions that keep the
 * use caps and the run limit; each acceptable choice takes an equal share of the path's
 * probability, and any mass reaching a dead end is lost. Required mode first forces one character
 * per enabled class, then fills from the pool. It gathers the lists as sorted multisets and
 * spreads each one's mass evenly over every order, dropping orders that break the run rule. The
 * recursive lambdas share a use-count vector and a text buffer, pushing and popping around each
 * call so sibling branches see the same state.
 */
#include "StrengthOracle.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace quorix::oracle {
namespace {

// A position used `uses` times may take another use unless the cap is reached; NoLimit removes the
// cap, so with MaxEqual 2 a position used twice is closed.
bool HasUseLeft(int uses, std::int64_t maxEqual) {
    return maxEqual == NoLimit || uses < maxEqual;
}

// The run rule over a whole text, from code 0.
bool Passes(const std::u32string& text, std::int64_t maxSequence) {
    if (maxSequence == NoLimit) {
        return true;
    }
    // Starting from code 0 means the first character extends no run unless its code is 1.
    long long previous = 0;
    std::int64_t up = 0, down = 0;
    for (char32_t c : text) {
        long long step = static_cast<long long>(c) - previous;
        // Runs count steps of exactly +1 or -1, and any other step resets them. With maxSequence
        // 1, "ab" passes but "abc" has up 2 and fails.
        up = step == 1 ? up + 1 : 0;
        down = step == -1 ? down + 1 : 0;
        if (std::max(up, down) > maxSequence) {
            return false;
        }
        previous = c;
    }
    return true;
}

void Allowed(const PasswordRules& rules, const std::u32string& pool, std::map<std::u32string, double>& out) {
    std::vector<int> uses(pool.size(), 0);
    std::u32string text;
    // the run after the text: the previous code and the steps up and down that end at it
    std::function<void(double, long long, std::int64_t, std::int64_t)> step = [&](double p, long long previous,
                                                                                  std::int64_t up, std::int64_t down) {
        // A text reachable by several position paths, as with a repeated pool character, adds up
        // its paths' masses here.
        if (static_cast<std::int64_t>(text.size()) == rules.Length) {
            out[text] += p;
            return;
        }
        struct Next {
            std::size_t At;
            std::int64_t Up, Down;
        };
        // Duplicate code points in the pool are separate positions, each with its own use count.
        std::vector<Next> acceptable;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            long long d = static_cast<long long>(pool[i]) - previous;
            std::int64_t u = d == 1 ? up + 1 : 0;
            std::int64_t w = d == -1 ? down + 1 : 0;
            bool runOk = rules.MaxSequence == NoLimit || std::max(u, w) <= rules.MaxSequence;
            if (HasUseLeft(uses[i], rules.MaxEqual) && runOk) {
                acceptable.push_back({i, u, w});
            }
        }
        for (const Next& n : acceptable) { // none: a dead end, the pass is lost
            text.push_back(pool[n.At]);
            ++uses[n.At];
            // Each acceptable next position takes an equal share: with 4 of them, each branch
            // carries p/4.
            step(p / static_cast<double>(acceptable.size()), pool[n.At], n.Up, n.Down);
            --uses[n.At];
            text.pop_back();
        }
    };
    // With pool.size() * MaxEqual below Length, no text can be long enough, so out stays empty.
    // For example, 10 digits at MaxEqual 1 cannot reach length 11.
    if (rules.MaxEqual == NoLimit || static_cast<std::int64_t>(pool.size()) * rules.MaxEqual >= rules.Length) {
        step(1.0, 0, 0, 0);
    }
}

void Required(const PasswordRules& rules, const std::u32string& pool, std::map<std::u32string, double>& out) {
    std::vector<std::u32string> classes;
    const std::u32string special = SpecialCodePoints(rules.SpecialCharacters);
    // A class whose set is empty, such as special with no usable characters, is skipped and forces
    // nothing.
    const std::u32string sets[] = {U"0123456789", U"ABCDEFGHJKLMNPQRSTUVWXYZ", U"abcdefghijkmnopqrstuvwxyz", special};
    const std::int64_t bits[] = {ClassDigits, ClassUpper, ClassLower, ClassSpecial};
    for (int i = 0; i < 4; ++i) {
        if ((rules.CharacterClasses & bits[i]) && !sets[i].empty()) {
            classes.push_back(sets[i]);
        }
    }
    if (static_cast<std::int64_t>(classes.size()) > rules.Length) {
        return;
    }
    // Fill is the number of characters drawn after the forced ones.
    const std::size_t fill = static_cast<std::size_t>(rules.Length) - classes.size();
    // The lists before the shuffle, gathered as sorted multisets with their chance.
    std::map<std::u32string, double> multisets;
    std::vector<int> uses(pool.size(), 0);
    std::u32string list;
    // Fill draws ignore the run rule, which is only checked after the shuffle, in Passes; sorting
    // merges lists that differ only in order.
    std::function<void(double)> fillStep = [&](double p) {
        if (list.size() == classes.size() + fill) {
            std::u32string sorted = list;
            std::sort(sorted.begin(), sorted.end());
            multisets[sorted] += p;
            return;
        }
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (HasUseLeft(uses[i], rules.MaxEqual)) {
                open.push_back(i);
            }
        }
        for (std::size_t i : open) {
            list.push_back(pool[i]);
            ++uses[i];
            fillStep(p / static_cast<double>(open.size()));
            --uses[i];
            list.pop_back();
        }
    };
    std::function<void(std::size_t, double)> forced = [&](std::size_t c, double p) {
        if (c == classes.size()) {
            // each forced character counted at the first position of it with uses left; none: the attempt is lost
            std::fill(uses.begin(), uses.end(), 0);
            for (char32_t x : list) {
                std::size_t at = 0;
                while (at < pool.size() && !(pool[at] == x && HasUseLeft(uses[at], rules.MaxEqual))) {
                    ++at;
                }
                if (at == pool.size()) {
                    return;
                }
                ++uses[at];
            }
            // Reach is the longest list still possible. With digits only, MaxEqual 1 and Length
            // 11, it is 1 forced plus 9 remaining uses, 10 in all, so the attempt is lost.
            std::int64_t reach = static_cast<std::int64_t>(list.size());
            for (int u : uses) {
                reach += rules.MaxEqual == NoLimit ? rules.Length : std::max<std::int64_t>(0, rules.MaxEqual - u);
            }
            if (reach < rules.Length) {
                return; // the generator stops without a password
            }
            fillStep(p);
            return;
        }
        for (char32_t x : classes[c]) {
            list.push_back(x);
            forced(c + 1, p / static_cast<double>(classes[c].size()));
            list.pop_back();
        }
    };
    forced(0, 1.0);
    // The shuffle: every order of the list alike; an arrangement of a multiset stands for prod m! of the L! orders.
    for (const auto& [sorted, p] : multisets) {
        // Orders is L! and repeats is the product of the factorials of each run of equal
        // characters. For "aab" that gives 6 and 2, so each of the 3 distinct arrangements
        // receives p*2/6 = p/3.
        double orders = 1, repeats = 1;
        for (std::size_t i = 1; i <= sorted.size(); ++i) {
            orders *= static_cast<double>(i);
        }
        for (std::size_t i = 0; i < sorted.size();) {
            std::size_t j = i;
            while (j < sorted.size() && sorted[j] == sorted[i]) {
                ++j;
            }
            for (std::size_t m = 2; m <= j - i; ++m) {
                repeats *= static_cast<double>(m);
            }
            i = j;
        }
        std::u32string text = sorted;
        // Starting from the sorted text, next_permutation visits each distinct arrangement once;
        // an arrangement failing the run rule loses its mass.
        do {
            if (Passes(text, rules.MaxSequence)) {
                out[text] += p * repeats / orders;
            }
        } while (std::next_permutation(text.begin(), text.end()));
    }
}

} // namespace

// Joins a high and a low surrogate into one code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10)
// + 0x200 = 0x1F600. Lone surrogates, codes below 0x20, 0x7F to 0x9F and U+200B are dropped, while
// duplicates are kept.
std::u32string SpecialCodePoints(std::u16string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        bool high = c >= 0xD800 && c < 0xDC00;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (!(c >= 0xD800 && c < 0xE000) && c >= 0x20 && !(c >= 0x7F && c < 0xA0) && c != 0x200B) {
            out.push_back(c);
        }
    }
    return out;
}

// Classes are appended in a fixed order, with no deduplication, so digits plus special "9:;0" hold
// '9' and '0' twice as separate positions.
std::u32string PoolOf(const PasswordRules& rules) {
    std::u32string pool;
    if (rules.CharacterClasses & ClassDigits) {
        pool += U"0123456789";
    }
    if (rules.CharacterClasses & ClassUpper) {
        pool += U"ABCDEFGHJKLMNPQRSTUVWXYZ";
    }
    if (rules.CharacterClasses & ClassLower) {
        pool += U"abcdefghijkmnopqrstuvwxyz";
    }
    if (rules.CharacterClasses & ClassSpecial) {
        pool += SpecialCodePoints(rules.SpecialCharacters);
    }
    return pool;
}

OracleLaw Enumerate(const PasswordRules& rules) {
    OracleLaw law;
    const std::u32string pool = PoolOf(rules);
    // An empty pool, a non-positive length, a MaxEqual of zero, or a cap below NoLimit all yield
    // an empty law with Success 0.
    if (rules.Length <= 0 || pool.empty() || rules.MaxSequence < NoLimit || rules.MaxEqual == 0 ||
        rules.MaxEqual < NoLimit) {
        return law;
    }
    std::map<std::u32string, double> raw;
    if (rules.Option == OptionRequired) {
        Required(rules, pool, raw);
    } else {
        Allowed(rules, pool, raw);
    }
    // Success falls below 1 when passes reach dead ends or required attempts are lost.
    for (const auto& [text, p] : raw) {
        law.Success += p;
    }
    if (law.Success <= 0) {
        return law;
    }
    // Each mass is normalised by Success. For masses 0.3 and 0.1, q is 0.75 and 0.25, giving
    // MinEntropy -log2 0.75 ≈ 0.415 bits.
    double most = 0;
    for (const auto& [text, p] : raw) {
        double q = p / law.Success;
        law.Probability[text] = q;
        law.Shannon -= q * std::log2(q);
        most = std::max(most, q);
    }
    law.MinEntropy = -std::log2(most);
    return law;
}

} // namespace quorix::oracle
