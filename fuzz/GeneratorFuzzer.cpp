// Runs the generator on arbitrary rules and pools, with a reproducible random source, and checks that every call
// ends, that a call that cannot draw says so, and that every password obeys the rules it was made for, counted in
// characters (code points): its length, characters from the pool only, one of each required class, no pool
// position used more than MaxEqual times and no ascending or descending run of more than MaxSequence steps (-1: no
// limit). A pool given as text with lone surrogates is only checked for its status: two lone halves drawn side by
// side read back as one character.
#include "fuzz/FuzzCheck.h"
#include "generator/Generator.h"
#include "generator/PasswordRules.h"
#include "generator/SeededSource.h"
#include "platform/portable/CodePoints.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quorix;

// Any value of the type, but mostly the small ones the rules are about.
std::int64_t RuleNumber(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(-3, MaxLength + 3)
                               : input.ConsumeIntegral<std::int64_t>();
}

std::u16string Utf16Text(FuzzedDataProvider& input, std::size_t maxUnits) {
    const std::size_t units = input.ConsumeIntegralInRange<std::size_t>(0, maxUnits);
    std::u16string text;
    for (std::size_t i = 0; i < units && input.remaining_bytes() > 0; ++i) {
        text.push_back(input.ConsumeIntegral<char16_t>());
    }
    return text;
}

struct Case {
    std::int64_t Mode = OptionRequired;
    PasswordRules Rules;
    std::u16string Pool;
    std::uint32_t Seed = 0;
};

// The pool is usually the one the window builds from the rules, sometimes any text at all.
Case ReadCase(FuzzedDataProvider& input) {
    Case c;
    c.Seed = input.ConsumeIntegral<std::uint32_t>();
    c.Mode = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(OptionRequired, OptionAllowed)
                                 : input.ConsumeIntegral<std::int64_t>();
    c.Rules.Option = c.Mode;
    c.Rules.CharacterClasses = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(0, AllClasses)
                                                   : input.ConsumeIntegral<std::int64_t>();
    c.Rules.Length = RuleNumber(input);
    c.Rules.MaxEqual = RuleNumber(input);
    c.Rules.MaxSequence = RuleNumber(input);
    const bool ownPool = input.ConsumeBool();
    c.Rules.SpecialCharacters = Utf16Text(input, 40);
    c.Pool = ownPool ? Utf16Text(input, 200) : BuildCharacterPool(c.Rules);
    return c;
}

// The sets of the selected classes that have characters; the special set without what no password may hold.
std::vector<std::u32string> RequiredSets(const Case& c) {
    std::vector<std::u32string> sets;
    for (const CharacterClass& required : ClassSetsOf(c.Rules)) {
        const std::u32string set = CodePointsOf(required.Set);
        if (!set.empty()) {
            sets.push_back(set);
        }
    }
    return sets;
}

std::ptrdiff_t RequiredClassesHolding(const Case& c, char32_t x) {
    const auto sets = RequiredSets(c);
    return std::count_if(sets.begin(), sets.end(),
                         [x](const std::u32string& set) { return set.find(x) != std::u32string::npos; });
}

void CheckRequiredClasses(const Case& c, const std::u32string& password) {
    for (const std::u32string& set : RequiredSets(c)) {
        FUZZ_CHECK(password.find_first_of(set) != std::u32string::npos);
    }
}

// Each pool position gives MaxEqual uses, so a character may occur MaxEqual times per position it holds. The only
// characters from outside the pool are required ones missing from a stale pool: one per class that holds them.
void CheckUses(const Case& c, const std::u32string& password) {
    const std::u32string pool = CodePointsOf(c.Pool);
    for (char32_t x : password) {
        const auto positions = std::count(pool.begin(), pool.end(), x);
        const auto uses = std::count(password.begin(), password.end(), x);
        if (positions == 0) {
            FUZZ_CHECK(c.Mode == OptionRequired && uses <= RequiredClassesHolding(c, x));
        } else if (c.Rules.MaxEqual != NoLimit) {
            FUZZ_CHECK(c.Rules.MaxEqual >= (uses + positions - 1) / positions); // no product that could overflow
        }
    }
}

// A run step: the next code point is one more (or one less) than the one before it.
void CheckRuns(const Case& c, const std::u32string& password) {
    if (c.Rules.MaxSequence == NoLimit) {
        return;
    }
    std::int64_t up = 0;
    std::int64_t down = 0;
    for (std::size_t i = 1; i < password.size(); ++i) {
        const std::int64_t step = static_cast<std::int64_t>(password[i]) - static_cast<std::int64_t>(password[i - 1]);
        up = step == 1 ? up + 1 : 0;
        down = step == -1 ? down + 1 : 0;
        FUZZ_CHECK(std::max(up, down) <= c.Rules.MaxSequence);
    }
}

void CheckResult(const Case& c, const GeneratedPassword& result) {
    const bool nothingAsked = c.Rules.Length <= 0 || c.Rules.CharacterClasses == 0;
    FUZZ_CHECK(nothingAsked == (result.Status == GenerationStatus::NothingAsked));
    // The seeded source never fails.
    FUZZ_CHECK(result.Status != GenerationStatus::RandomFailure);
    if (result.Status != GenerationStatus::Generated) {
        FUZZ_CHECK(result.Text.empty());
        return;
    }
    FUZZ_CHECK(!c.Pool.empty());
    if (HasLoneSurrogate(c.Pool)) {
        return;
    }
    const std::u32string password = CodePointsOf(result.Text);
    FUZZ_CHECK(static_cast<std::int64_t>(password.size()) == c.Rules.Length);
    if (c.Mode == OptionRequired) {
        CheckRequiredClasses(c, password);
    }
    CheckUses(c, password);
    CheckRuns(c, password);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Case c = ReadCase(input);
    SeededSource random(c.Seed); // reproducible, so that a finding can be replayed
    CheckResult(c, GeneratePassword(c.Mode, c.Rules, c.Pool, random));
    return 0;
}
