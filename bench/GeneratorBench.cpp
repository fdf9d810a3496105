// Passwords per second with the system random generator, against a bare loop that draws 16 pool positions per
// password from the same generator.
#include "generator/Generator.h"

#include <benchmark/benchmark.h>

namespace quorix {
namespace {

void RunGenerator(benchmark::State& state, std::int64_t mode, const PasswordRules& rules) {
    const std::u16string pool = BuildCharacterPool(rules.CharacterClasses, rules.SpecialCharacters);
    RandomSource random;
    for (auto _ : state) {
        GeneratedPassword result = GeneratePassword(mode, rules, pool, random);
        if (result.Status != GenerationStatus::Generated) {
            state.SkipWithError("no password");
            break;
        }
        benchmark::DoNotOptimize(result.Text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RequiredDefault(benchmark::State& state) {
    RunGenerator(state, OptionRequired, PasswordRules{});
}

void BM_AllowedLength16(benchmark::State& state) {
    PasswordRules rules;
    rules.Length = 16;
    RunGenerator(state, OptionAllowed, rules);
}

void BM_RequiredLength80(benchmark::State& state) {
    PasswordRules rules;
    rules.Length = 80;
    RunGenerator(state, OptionRequired, rules);
}

// The hardest rules the window allows: one class, every character once, no run of three.
void BM_RequiredHardest(benchmark::State& state) {
    PasswordRules rules;
    rules.CharacterClasses = ClassLower;
    rules.Length = 25;
    rules.MaxEqual = 1;
    rules.MaxSequence = 1;
    RunGenerator(state, OptionRequired, rules);
}

void BM_BareDraws16(benchmark::State& state) {
    const std::u16string pool = BuildCharacterPool(AllClasses, DefaultSpecialSet);
    RandomSource random;
    for (auto _ : state) {
        std::u16string text;
        for (int i = 0; i < 16; ++i) {
            text.push_back(pool[random.UpTo(pool.size() - 1)]);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BareDraws16);
BENCHMARK(BM_RequiredDefault);
BENCHMARK(BM_AllowedLength16);
BENCHMARK(BM_RequiredLength80);
BENCHMARK(BM_RequiredHardest);

} // namespace
} // namespace quorix
