#include "generator/Generator.h"

#include "generator/WorkingCopies.h"
#include "platform/portable/CodePoints.h"

#include <algorithm>
#include <span>

namespace quorix {
namespace {

using detail::PasswordText;
using detail::UseCount;
using detail::WorkingCopies;

// The generator works on the pool's positions, one element per character: UTF-16 units when every position is one
// unit (the common case, drawn without decoding), code points when the pool or the special set holds a character
// beyond U+FFFF. A password is made of whole characters either way; it becomes UTF-16 text only at the end.

// The run rule: counts of consecutive ascending and descending code-point steps ending at the last character. The
// text starts after code 0, so a first character U+0001 is a step up. A step is a difference of exactly one,
// without wrapping round; U+FFFF followed by U+10000 is a step.
struct RunState {
    char32_t Previous = 0;
    int Up = 0; // a password has at most MaxLength characters
    int Down = 0;
};

RunState After(const RunState& run, char32_t x) {
    const int step = static_cast<int>(x) - static_cast<int>(run.Previous);
    return {x, step == 1 ? run.Up + 1 : 0, step == -1 ? run.Down + 1 : 0};
}

bool Breaks(const RunState& run, std::int64_t maxSequence) {
    return maxSequence != NoLimit && std::max(run.Up, run.Down) > maxSequence;
}

template <typename Char> bool PassesRunRule(std::basic_string_view<Char> text, std::int64_t maxSequence) {
    if (maxSequence == NoLimit) {
        return true;
    }
    RunState run;
    for (Char c : text) {
        run = After(run, c);
        if (Breaks(run, maxSequence)) {
            return false;
        }
    }
    return true;
}

// The pool as one generation sees it: its positions, one element per character, and the classes that required mode
// forces a character from, with the positions of the pool they lie in (the same pool, or the rules' own when the
// pool given was built from other classes), in the same element type.
template <typename Char> struct PoolOf {
    const PreparedPool& Prepared;
    std::basic_string_view<Char> Positions;
    std::span<const PreparedPool::ClassPositions> Classes;
    std::basic_string_view<Char> ClassCharacters;
};

bool HasUsesLeft(UseCount count, std::int64_t maxEqual) {
    return maxEqual == NoLimit || count < maxEqual;
}

// Whether `have` characters plus what the pool's remaining uses allow can reach `length`.
bool FillCanReach(std::span<const UseCount> useCounts, std::int64_t maxEqual, std::size_t have, std::int64_t length) {
    std::int64_t reach = static_cast<std::int64_t>(have);
    if (maxEqual == NoLimit) {
        return !useCounts.empty() || reach >= length;
    }
    // Each step adds no more than is still missing, so that no limit, however large, overflows the sum.
    for (std::size_t i = 0; i < useCounts.size() && reach < length; ++i) {
        reach += useCounts[i] < maxEqual ? std::min(length - reach, maxEqual - useCounts[i]) : 0;
    }
    return reach >= length;
}

// The next pool position, or -1 when the random source failed or the call has drawn too often.
template <typename Char, typename Random> std::int64_t DrawPosition(Random& random, WorkingCopies<Char>& work) {
    if (random.Failed() || ++work.Draws > MaxDrawsPerPassword) {
        return -1;
    }
    return static_cast<std::int64_t>(random.UpTo(work.UseCounts.size() - 1));
}

// The characters as UTF-16 text. The text is given its final size first, so no copy is left in freed memory.
void AssignText(std::u16string& text, PasswordText<char16_t>& made) {
    text.assign(made.data(), made.size());
}

void AssignText(std::u16string& text, PasswordText<char32_t>& made) {
    text.reserve(2 * made.size());
    for (char32_t c : made) {
        AppendCodePoint(text, c);
    }
}

template <typename Char, typename Random>
GeneratedPassword Finish(WorkingCopies<Char>& work, const Random& random, bool made) {
    GeneratedPassword result;
    if (random.Failed()) {
        result.Status = GenerationStatus::RandomFailure;
    } else if (!made) {
        result.Status = GenerationStatus::Impossible;
    } else {
        result.Status = GenerationStatus::Generated;
        AssignText(result.Text, work.Text);
    }
    return result;
}

// Counts one use of a forced character x at its first pool position with uses left. False when every position
// holding x is used up: one more x would break the use limit. A character missing from a stale pool (the special
// set was edited and the pool not yet rebuilt) is kept uncounted.
template <typename Char>
bool CountForcedUse(const PoolOf<Char>& pool, std::int64_t maxEqual, WorkingCopies<Char>& work, Char x) {
    const std::size_t first = pool.Prepared.FirstPosition(x);
    if (first == PreparedPool::None) {
        return true;
    }
    for (std::size_t at = first; at != PreparedPool::None; at = pool.Positions.find(x, at + 1)) {
        if (HasUsesLeft(work.UseCounts[at], maxEqual)) {
            ++work.UseCounts[at];
            return true;
        }
    }
    return false;
}

// Required mode, steps 2 and 3: one random character of each selected class that holds characters, the k-th of its
// positions with k drawn from 1 to their number, each counted at a pool position. False when a drawn character has
// no use left.
template <typename Char, typename Random>
bool AddForcedCharacters(const PasswordRules& rules, const PoolOf<Char>& pool, Random& random,
                         WorkingCopies<Char>& work) {
    for (const PreparedPool::ClassPositions& c : pool.Classes) {
        if (c.Count > 0) {
            ++work.Draws;
            std::int64_t k = random.Between(static_cast<std::int64_t>(c.Count), 1);
            work.Text.push_back(pool.ClassCharacters[c.First + static_cast<std::size_t>(k - 1)]);
        }
    }
    return std::all_of(work.Text.begin(), work.Text.end(),
                       [&](Char c) { return CountForcedUse(pool, rules.MaxEqual, work, c); });
}

// Required mode, step 4: fill up to Length from the pool within the use limit. False when it cannot, also when the
// required classes alone need more characters than Length.
template <typename Char, typename Random>
bool FillRequired(const PasswordRules& rules, std::basic_string_view<Char> pool, Random& random,
                  WorkingCopies<Char>& work) {
    if (static_cast<std::int64_t>(work.Text.size()) > rules.Length ||
        !FillCanReach(work.UseCounts, rules.MaxEqual, work.Text.size(), rules.Length)) {
        return false;
    }
    while (static_cast<std::int64_t>(work.Text.size()) < rules.Length) {
        std::int64_t i = DrawPosition(random, work);
        if (i < 0) {
            return false;
        }
        if (HasUsesLeft(work.UseCounts[i], rules.MaxEqual)) {
            work.Text.push_back(pool[i]);
            ++work.UseCounts[i];
        }
    }
    return true;
}

// How an attempt ended. Each attempt starts from empty working copies; the caller resets them between attempts.
enum class Attempt { Passed, RunBroken, Stop };

template <typename Char, typename Random>
Attempt RequiredAttempt(const PasswordRules& rules, const PoolOf<Char>& pool, Random& random,
                        WorkingCopies<Char>& work) {
    if (!AddForcedCharacters(rules, pool, random, work)) {
        return Attempt::RunBroken; // another draw of the forced characters may fit
    }
    if (!FillRequired(rules, pool.Positions, random, work)) {
        return Attempt::Stop;
    }
    work.Draws += static_cast<std::int64_t>(work.Text.size());
    random.ShuffleSequence(work.Text.data(), work.Text.size());
    return PassesRunRule(work.Text.View(), rules.MaxSequence) ? Attempt::Passed : Attempt::RunBroken;
}

template <typename Char, typename Random>
GeneratedPassword GenerateRequired(const PasswordRules& rules, const PoolOf<Char>& pool, Random& random) {
    WorkingCopies<Char> work(pool.Positions.size());
    for (int attempt = 0; attempt < MaxGenerationAttempts && work.Draws <= MaxDrawsPerPassword; ++attempt) {
        Attempt outcome = RequiredAttempt(rules, pool, random, work);
        if (outcome != Attempt::RunBroken) {
            return Finish(work, random, outcome == Attempt::Passed);
        }
        work.Reset();
    }
    return Finish(work, random, false);
}

// Allowed mode: whether pool position i may follow the text written so far.
template <typename Char>
bool Acceptable(const PasswordRules& rules, std::basic_string_view<Char> pool, const WorkingCopies<Char>& work,
                const RunState& run, std::size_t i) {
    return HasUsesLeft(work.UseCounts[i], rules.MaxEqual) && !Breaks(After(run, pool[i]), rules.MaxSequence);
}

// Allowed mode, a dead end: no position of the pool can follow the text written so far.
template <typename Char>
bool DeadEnd(const PasswordRules& rules, std::basic_string_view<Char> pool, const WorkingCopies<Char>& work,
             const RunState& run) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (Acceptable(rules, pool, work, run, i)) {
            return false;
        }
    }
    return true;
}

// Allowed mode, one pass from an empty text: Passed when the text reached Length, RunBroken at a dead end.
template <typename Char, typename Random>
Attempt AllowedPass(const PasswordRules& rules, std::basic_string_view<Char> pool, Random& random,
                    WorkingCopies<Char>& work) {
    RunState run;
    while (static_cast<std::int64_t>(work.Text.size()) < rules.Length) {
        std::int64_t i = DrawPosition(random, work);
        if (i < 0) {
            return Attempt::Stop;
        }
        if (Acceptable(rules, pool, work, run, static_cast<std::size_t>(i))) {
            run = After(run, pool[i]);
            work.Text.push_back(pool[i]);
            ++work.UseCounts[i];
        } else if (DeadEnd(rules, pool, work, run)) {
            return Attempt::RunBroken;
        }
    }
    return Attempt::Passed;
}

template <typename Char, typename Random>
GeneratedPassword GenerateAllowed(const PasswordRules& rules, std::basic_string_view<Char> pool, Random& random) {
    WorkingCopies<Char> work(pool.size());
    if (!FillCanReach(work.UseCounts, rules.MaxEqual, 0, rules.Length)) {
        return Finish(work, random, false);
    }
    for (int pass = 0; pass < MaxGenerationAttempts; ++pass) {
        Attempt outcome = AllowedPass(rules, pool, random, work);
        if (outcome != Attempt::RunBroken) {
            return Finish(work, random, outcome == Attempt::Passed);
        }
        work.Reset();
    }
    return Finish(work, random, false);
}

// Each mode and element type as a function of its own: the common case is then not made bigger, and slower, by the
// code of the rare ones inlined beside it.
template <typename Char, typename Random>
[[gnu::noinline]] GeneratedPassword GenerateFrom(std::int64_t mode, const PasswordRules& rules,
                                                 const PoolOf<Char>& pool, Random& random) {
    return mode == OptionRequired ? GenerateRequired(rules, pool, random)
                                  : GenerateAllowed(rules, pool.Positions, random);
}

// The positions of a pool as code points: its own when it holds a pair, else its units widened into `widened`.
std::u32string_view WidePositions(const PreparedPool& pool, std::u32string& widened) {
    if (pool.HasPairs()) {
        return pool.Wide();
    }
    widened.assign(pool.Text().begin(), pool.Text().end());
    return widened;
}

// A character beyond U+FFFF in the pool or in the classes forced from: positions by code points. Rare, so it draws
// through the view alone and the program carries one copy of it.
[[gnu::noinline]] GeneratedPassword GenerateByCodePoints(std::int64_t mode, const PasswordRules& rules,
                                                         const PreparedPool& pool, const PreparedPool& forced,
                                                         RandomDraws random) {
    std::u32string poolWidened, forcedWidened;
    const std::u32string_view positions = WidePositions(pool, poolWidened);
    const std::u32string_view forcedPositions = &forced == &pool ? positions : WidePositions(forced, forcedWidened);
    return GenerateFrom(mode, rules, PoolOf<char32_t>{pool, positions, forced.Classes(), forcedPositions}, random);
}

template <typename Random>
GeneratedPassword GenerateWith(std::int64_t mode, const PasswordRules& rules, const PreparedPool& pool,
                               const PreparedPool& forced, Random& random) {
    if (pool.HasPairs() || forced.HasPairs()) {
        return GenerateByCodePoints(mode, rules, pool, forced, random);
    }
    return GenerateFrom(mode, rules, PoolOf<char16_t>{pool, pool.Text(), forced.Classes(), forced.Text()}, random);
}

// Required mode forces its characters from the classes of the rules (ClassSetsOf): the pool's own when it was built
// from them, else those of the rules' pool, made for this call. The window's pool lags behind the rules while the
// special field is typed in; a pool given as text knows no classes.
template <typename Random>
GeneratedPassword Generate(std::int64_t mode, const PasswordRules& rules, const PreparedPool& pool, Random& random) {
    if (mode != OptionRequired || pool.BuiltFrom(rules)) {
        return GenerateWith(mode, rules, pool, pool, random);
    }
    const PreparedPool forced(rules);
    return GenerateWith(mode, rules, pool, forced, random);
}

} // namespace

GeneratedPassword GeneratePassword(std::int64_t mode, const PasswordRules& rules, const PreparedPool& pool,
                                   RandomDraws random) {
    GeneratedPassword result;
    if (rules.Length <= 0 || rules.CharacterClasses == 0) {
        return result;
    }
    result.Status = GenerationStatus::Impossible;
    if (pool.empty() || rules.Length > MaxLength || rules.MaxSequence < NoLimit) {
        return result;
    }
    random.ClearFailure();
    const WipeDrawnOnExit wipeDrawn(random);
    // The program's own source is called directly, so that its byte draw is inlined into the loops; any other
    // (the tests' seeded one) through the view.
    if (RandomSource* system = random.System()) {
        return Generate(mode, rules, pool, *system);
    }
    return Generate(mode, rules, pool, random);
}

GeneratedPassword GeneratePassword(std::int64_t mode, const PasswordRules& rules, std::u16string_view pool,
                                   RandomDraws random) {
    return GeneratePassword(mode, rules, PreparedPool(std::u16string(pool)), random);
}

} // namespace quorix
