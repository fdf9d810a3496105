#include "generator/Generator.h"

#include "platform/portable/Wipe.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace quorix {
namespace {

// The run rule: counts of consecutive ascending and descending code-unit steps ending at the last character. The
// text starts after code 0, so a first character U+0001 is a step up. A step is a difference of exactly one,
// without wrapping round from U+FFFF to 0 or back.
struct RunState {
    char16_t Previous = 0;
    int Up = 0; // a password has at most MaxLength characters
    int Down = 0;
};

RunState After(const RunState& run, char16_t x) {
    const int step = static_cast<int>(x) - static_cast<int>(run.Previous);
    return {x, step == 1 ? run.Up + 1 : 0, step == -1 ? run.Down + 1 : 0};
}

bool Breaks(const RunState& run, std::int64_t maxSequence) {
    return maxSequence != NoLimit && std::max(run.Up, run.Down) > maxSequence;
}

bool PassesRunRule(std::u16string_view text, std::int64_t maxSequence) {
    if (maxSequence == NoLimit) {
        return true;
    }
    RunState run;
    for (char16_t c : text) {
        run = After(run, c);
        if (Breaks(run, maxSequence)) {
            return false;
        }
    }
    return true;
}

// How often one pool position was used in the password being made. A password has at most MaxLength characters
// (the forced ones of required mode included). Not a byte type: a store through one could alias anything, the
// random source's position in its block included, which the compiler would then read again after every count.
using UseCount = std::uint16_t;
static_assert(MaxLength + 4 <= 0xFFFF, "a use count must fit its type");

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

// The password being made, in place: no attempt allocates. Holds MaxLength characters and the forced ones of
// required mode, which are counted before Length is checked; the guard in push_back only keeps memory safe.
struct PasswordText {
    static constexpr std::size_t Capacity = MaxLength + 4;

    std::size_t size() const { return Size; }
    char16_t* data() { return Units.data(); }
    char16_t* begin() { return Units.data(); }
    char16_t* end() { return Units.data() + Size; }
    std::u16string_view View() const { return {Units.data(), Size}; }
    void push_back(char16_t c) {
        if (Size < Capacity) {
            Units[Size++] = c;
        }
    }
    void clear() { Size = 0; }

    std::array<char16_t, Capacity> Units;
    std::size_t Size = 0;
};

// Everything one call works on; cleared when the call ends, whatever way it ends. The counters of a pool of up to
// 256 positions (any pool of the four classes with a special set of up to 197 characters) live in the object
// itself. The counters start at zero.
class WorkingCopies {
public:
    explicit WorkingCopies(std::size_t poolSize) {
        if (poolSize > inlineCounts_.size()) {
            heapCounts_.resize(poolSize);
            UseCounts = heapCounts_;
        } else {
            UseCounts = std::span(inlineCounts_.data(), poolSize);
            std::fill(UseCounts.begin(), UseCounts.end(), UseCount{0});
        }
    }
    WorkingCopies(const WorkingCopies&) = delete;
    WorkingCopies& operator=(const WorkingCopies&) = delete;
    ~WorkingCopies() {
        WipeBytes(UseCounts.data(), UseCounts.size_bytes());
        WipeBytes(Text.Units.data(), sizeof Text.Units); // also what longer earlier attempts left beyond Size
        WipeBytes(&Draws, sizeof Draws);
    }
    // Back to the start for another attempt; a fresh object needs none.
    void Reset() {
        std::fill(UseCounts.begin(), UseCounts.end(), UseCount{0});
        Text.clear();
    }

    std::span<UseCount> UseCounts;
    PasswordText Text;
    std::int64_t Draws = 0;

private:
    std::array<UseCount, 256> inlineCounts_;
    std::vector<UseCount> heapCounts_;
};

// The next pool position, or -1 when the random source failed or the call has drawn too often.
template <typename Random> std::int64_t DrawPosition(Random& random, WorkingCopies& work) {
    if (random.Failed() || ++work.Draws > MaxDrawsPerPassword) {
        return -1;
    }
    return static_cast<std::int64_t>(random.UpTo(work.UseCounts.size() - 1));
}

template <typename Random> GeneratedPassword Finish(WorkingCopies& work, const Random& random, bool made) {
    GeneratedPassword result;
    if (random.Failed()) {
        result.Status = GenerationStatus::RandomFailure;
    } else if (!made) {
        result.Status = GenerationStatus::Impossible;
    } else {
        result.Status = GenerationStatus::Generated;
        result.Text.assign(work.Text.data(), work.Text.size());
    }
    return result;
}

// Counts one use of a forced character x at its first pool position with uses left. False when every position
// holding x is used up: one more x would break the use limit. A character missing from a stale pool (the special
// set was edited and the pool not yet rebuilt) is kept uncounted.
bool CountForcedUse(const PreparedPool& pool, std::int64_t maxEqual, WorkingCopies& work, char16_t x) {
    const std::size_t first = pool.FirstPosition(x);
    if (first == PreparedPool::None) {
        return true;
    }
    for (std::size_t at = first; at != PreparedPool::None; at = pool.Text().find(x, at + 1)) {
        if (HasUsesLeft(work.UseCounts[at], maxEqual)) {
            ++work.UseCounts[at];
            return true;
        }
    }
    return false;
}

// Required mode, steps 2 and 3: one random character of each selected class, each counted at a pool position.
// False when a drawn character has no use left.
template <typename Random>
bool AddForcedCharacters(const PasswordRules& rules, const PreparedPool& pool, Random& random, WorkingCopies& work) {
    for (const CharacterClass& c : ClassSets(rules.SpecialCharacters)) {
        if ((rules.CharacterClasses & c.Bit) && !c.Set.empty()) {
            ++work.Draws;
            std::int64_t k = random.Between(static_cast<std::int64_t>(c.Set.size()), 1);
            work.Text.push_back(c.Set[static_cast<std::size_t>(k - 1)]);
        }
    }
    return std::all_of(work.Text.begin(), work.Text.end(),
                       [&](char16_t c) { return CountForcedUse(pool, rules.MaxEqual, work, c); });
}

// Required mode, step 4: fill up to Length from the pool within the use limit. False when it cannot, also when the
// required classes alone need more characters than Length.
template <typename Random>
bool FillRequired(const PasswordRules& rules, std::u16string_view pool, Random& random, WorkingCopies& work) {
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

template <typename Random>
Attempt RequiredAttempt(const PasswordRules& rules, const PreparedPool& pool, Random& random, WorkingCopies& work) {
    if (!AddForcedCharacters(rules, pool, random, work)) {
        return Attempt::RunBroken; // another draw of the forced characters may fit
    }
    if (!FillRequired(rules, pool.Text(), random, work)) {
        return Attempt::Stop;
    }
    work.Draws += static_cast<std::int64_t>(work.Text.size());
    random.ShuffleSequence(work.Text.data(), work.Text.size());
    return PassesRunRule(work.Text.View(), rules.MaxSequence) ? Attempt::Passed : Attempt::RunBroken;
}

template <typename Random>
GeneratedPassword GenerateRequired(const PasswordRules& rules, const PreparedPool& pool, Random& random) {
    WorkingCopies work(pool.size());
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
bool Acceptable(const PasswordRules& rules, std::u16string_view pool, const WorkingCopies& work, const RunState& run,
                std::size_t i) {
    return HasUsesLeft(work.UseCounts[i], rules.MaxEqual) && !Breaks(After(run, pool[i]), rules.MaxSequence);
}

// Allowed mode, a dead end: no position of the pool can follow the text written so far.
bool DeadEnd(const PasswordRules& rules, std::u16string_view pool, const WorkingCopies& work, const RunState& run) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (Acceptable(rules, pool, work, run, i)) {
            return false;
        }
    }
    return true;
}

// Allowed mode, one pass from an empty text: Passed when the text reached Length, RunBroken at a dead end.
template <typename Random>
Attempt AllowedPass(const PasswordRules& rules, std::u16string_view pool, Random& random, WorkingCopies& work) {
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

template <typename Random>
GeneratedPassword GenerateAllowed(const PasswordRules& rules, std::u16string_view pool, Random& random) {
    WorkingCopies work(pool.size());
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

template <typename Random>
GeneratedPassword Generate(std::int64_t mode, const PasswordRules& rules, const PreparedPool& pool, Random& random) {
    return mode == OptionRequired ? GenerateRequired(rules, pool, random) : GenerateAllowed(rules, pool.Text(), random);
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
    // The random bytes a password was made of are cleared with it, whichever way the call ends.
    struct WipeDrawn {
        RandomDraws& Random;
        ~WipeDrawn() { Random.WipeUsed(); }
    } wipeDrawn{random};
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
