// Passwords per second with the system random generator, against a baseline in the same run: a bare loop of
// 16-character passwords from an 81-character pool, each character one byte of the same system generator taken
// in 4 KiB blocks and refused above the last whole multiple of 81. After the table it prints each generator
// figure as a ratio of the baseline, the cost of drawing through the generator's type-erased view, and the cost of
// the strength figure as a multiple of the time one password with the default rules takes: for typical rules, the
// slowest rules of the window, and the hardest rules a settings file can give (special sets of 1,000 and 30,000
// characters), each of these against the goal of at most 20,000 times one default password.
#include "generator/Generator.h"
#include "generator/Passphrase.h"
#include "generator/Strength.h"
#include "generator/WordList.h"
#include "platform/system/SystemRandom.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quorix {
namespace {

void RunGenerator(benchmark::State& state, std::int64_t mode, const PasswordRules& rules) {
    const PreparedPool pool(
        BuildCharacterPool(rules.CharacterClasses, rules.SpecialCharacters)); // as the window keeps it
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

// The baseline: no rules, no wiping, nothing but the draw.
void BM_Baseline(benchmark::State& state) {
    const std::u16string pool = BuildCharacterPool(AllClasses, DefaultSpecialSet);
    const unsigned size = static_cast<unsigned>(pool.size());
    const unsigned accepted = 256 - 256 % size;
    std::array<unsigned char, 4096> block{};
    std::size_t next = block.size();
    for (auto _ : state) {
        std::u16string text;
        text.reserve(16);
        while (text.size() < 16) {
            if (next == block.size()) {
                if (!SystemRandomBytes(block.data(), block.size())) {
                    state.SkipWithError("system generator failed");
                    return;
                }
                next = 0;
            }
            unsigned byte = block[next++];
            if (byte < accepted) {
                text.push_back(pool[byte % size]);
            }
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// 16 pool positions from the system source, called directly and through RandomDraws as the generator does.
template <typename Draws> void DrawSixteen(benchmark::State& state, Draws& draws) {
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int i = 0; i < 16; ++i) {
            sum += draws.UpTo(80);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DrawsDirect16(benchmark::State& state) {
    RandomSource random;
    DrawSixteen(state, random);
}

void BM_DrawsThroughView16(benchmark::State& state) {
    RandomSource random;
    RandomDraws draws(random);
    DrawSixteen(state, draws);
}

// The strength figure for one set of rules, as the window works it out after each change.
void RunStrength(benchmark::State& state, const PasswordRules& rules) {
    for (auto _ : state) {
        StrengthFigure figure = ComputeStrength(rules);
        benchmark::DoNotOptimize(figure.MinEntropyBits);
    }
    state.SetItemsProcessed(state.iterations());
}

PasswordRules Strength(std::int64_t mode, std::int64_t classes, std::int64_t length, std::int64_t maxEqual,
                       std::int64_t maxSequence, std::u16string special = DefaultSpecialSet) {
    return PasswordRules{.Option = mode,
                         .CharacterClasses = classes,
                         .SpecialCharacters = std::move(special),
                         .Length = length,
                         .MaxEqual = maxEqual,
                         .MaxSequence = maxSequence};
}

// 100 special characters of consecutive codes (U+0100 to U+0163): the most neighbours for the run rule.
std::u16string HundredSpecial() {
    std::u16string s;
    for (char16_t c = 0x100; c < 0x164; ++c) {
        s.push_back(c);
    }
    return s;
}

// The typical rule sets: the defaults, longer, fewer classes, every character once, short runs.
void BM_StrengthRequiredDefault(benchmark::State& s) {
    RunStrength(s, PasswordRules{});
}
void BM_StrengthAllowedDefault(benchmark::State& s) {
    RunStrength(s, Strength(OptionAllowed, AllClasses, 12, 4, 3));
}
void BM_StrengthRequired16Dul(benchmark::State& s) {
    RunStrength(s, Strength(OptionRequired, 7, 16, 4, 3));
}
void BM_StrengthAllowed20(benchmark::State& s) {
    RunStrength(s, Strength(OptionAllowed, AllClasses, 20, 4, 3));
}
void BM_StrengthRequiredLower16Once(benchmark::State& s) {
    RunStrength(s, Strength(OptionRequired, 4, 16, 1, 1));
}
void BM_StrengthAllowedLower16Once(benchmark::State& s) {
    RunStrength(s, Strength(OptionAllowed, 4, 16, 1, 1));
}
void BM_StrengthRequiredDigitsCapitals20(benchmark::State& s) {
    RunStrength(s, Strength(OptionRequired, 3, 20, 2, 2));
}
void BM_StrengthAllowedDigitsCapitals20(benchmark::State& s) {
    RunStrength(s, Strength(OptionAllowed, 3, 20, 2, 2));
}

// Allowed mode where a dead end is possible and the exact chain runs: every digit once; 8 special characters, each
// at most twice.
void BM_StrengthAllowedDigits10Once(benchmark::State& s) {
    RunStrength(s, Strength(OptionAllowed, 1, 10, 1, 1));
}
void BM_StrengthAllowedDeadEnd8(benchmark::State& s) {
    RunStrength(s, Strength(OptionAllowed, ClassSpecial, 16, 2, 1, u"abcdefgh"));
}

// The slowest rules the window allows: length 80, MaxEqual 4, each MaxSequence, both modes, 100 special characters.
void BM_StrengthRequired80(benchmark::State& s) {
    RunStrength(s, Strength(OptionRequired, AllClasses, 80, 4, s.range(0), HundredSpecial()));
}
void BM_StrengthAllowed80(benchmark::State& s) {
    RunStrength(s, Strength(OptionAllowed, AllClasses, 80, 4, s.range(0), HundredSpecial()));
}

// The hardest rules a settings file can give: special sets of 1,000 and 30,000 distinct characters of consecutive
// codes (every character has run neighbours) with the other three classes, length 80, both modes, every MaxEqual
// and MaxSequence the window and a settings file allow. Registered in main, one benchmark each.
std::u16string ConsecutiveSpecial(std::size_t size) {
    std::u16string s;
    for (char16_t c = 0x4E00; s.size() < size; ++c) {
        s.push_back(c);
    }
    return s;
}

struct HardRules {
    std::string Name;
    PasswordRules Rules;
};

std::vector<HardRules> HardestRules() {
    std::vector<HardRules> all;
    for (std::size_t size : {1000u, 30000u}) {
        const std::u16string special = ConsecutiveSpecial(size);
        for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
            for (std::int64_t maxEqual : {1, 2, 3, 4, -1}) {
                for (std::int64_t maxSequence : {1, 2, 3, -1}) {
                    all.push_back({"BM_StrengthHard/" + std::to_string(size) +
                                       (mode == OptionRequired ? "/required" : "/allowed") + "/E" +
                                       std::to_string(maxEqual) + "/S" + std::to_string(maxSequence),
                                   Strength(mode, AllClasses, 80, maxEqual, maxSequence, special)});
                }
            }
        }
    }
    return all;
}

// Word mode with a list the size of the shipped English one (7,772 words of three to five letters).
std::string ListOfSize(std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        text += "11111\t";
        for (std::size_t n = i + 26 * 27; n > 0; n /= 26) {
            text += static_cast<char>('a' + n % 26);
        }
        text += '\n';
    }
    return text;
}

const WordList& EnglishSizedList() {
    static const WordList list = ReadWordList(u"Bench", ListOfSize(7772)).List;
    return list;
}

void BM_PassphraseRequiredDefault(benchmark::State& state) {
    PasswordRules rules;
    rules.Passphrase = true;
    const WordList& list = EnglishSizedList();
    const PassphraseShape shape = PassphraseShapeOf(rules, list); // made once, as quorix-cli makes it
    RandomSource random;
    for (auto _ : state) {
        GeneratedPassword result = GeneratePassphrase(shape, list, random);
        if (result.Status != GenerationStatus::Generated) {
            state.SkipWithError("no passphrase");
            break;
        }
        benchmark::DoNotOptimize(result.Text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// What a passphrase of the window adds when it makes the shape anew: one look at every word.
void BM_PassphraseShapeDefault(benchmark::State& state) {
    PasswordRules rules;
    rules.Passphrase = true;
    const WordList& list = EnglishSizedList();
    for (auto _ : state) {
        PassphraseShape shape = PassphraseShapeOf(rules, list);
        benchmark::DoNotOptimize(shape.AddSpecial.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StrengthPassphraseDefault(benchmark::State& state) {
    PasswordRules rules;
    rules.Passphrase = true;
    const WordList& list = EnglishSizedList();
    for (auto _ : state) {
        StrengthFigure figure = ComputeStrength(rules, list);
        benchmark::DoNotOptimize(figure.MinEntropyBits);
    }
    state.SetItemsProcessed(state.iterations());
}

// Reading a list of the shipped size from its bytes, as word mode does once when it starts (against the goal of
// the slowest figures: it is not done again while the rules change).
void BM_ReadWordList7772(benchmark::State& state) {
    const std::string bytes = ListOfSize(7772);
    for (auto _ : state) {
        WordListReading reading = ReadWordList(u"Bench", bytes);
        benchmark::DoNotOptimize(reading.List.Words.data());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Baseline);
BENCHMARK(BM_PassphraseRequiredDefault);
BENCHMARK(BM_StrengthPassphraseDefault);
BENCHMARK(BM_PassphraseShapeDefault);
BENCHMARK(BM_ReadWordList7772);
BENCHMARK(BM_RequiredDefault);
BENCHMARK(BM_AllowedLength16);
BENCHMARK(BM_RequiredLength80);
BENCHMARK(BM_RequiredHardest);
BENCHMARK(BM_DrawsDirect16);
BENCHMARK(BM_DrawsThroughView16);
BENCHMARK(BM_StrengthRequiredDefault);
BENCHMARK(BM_StrengthAllowedDefault);
BENCHMARK(BM_StrengthRequired16Dul);
BENCHMARK(BM_StrengthAllowed20);
BENCHMARK(BM_StrengthRequiredLower16Once);
BENCHMARK(BM_StrengthAllowedLower16Once);
BENCHMARK(BM_StrengthRequiredDigitsCapitals20);
BENCHMARK(BM_StrengthAllowedDigitsCapitals20);
BENCHMARK(BM_StrengthAllowedDigits10Once);
BENCHMARK(BM_StrengthAllowedDeadEnd8);
BENCHMARK(BM_StrengthRequired80)->DenseRange(1, 3);
BENCHMARK(BM_StrengthAllowed80)->DenseRange(1, 3);

// The console table, and the items per second of each benchmark (the median when repeated) for the ratios.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto rate = run.counters.find("items_per_second");
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (rate != run.counters.end() && !run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                std::string name =
                    run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                if (median || !medians_.count(name)) {
                    rates_[name] = rate->second.value;
                }
                if (median) {
                    medians_[name] = true;
                }
            }
        }
    }

    void PrintRatio(const char* name, const char* reference, const char* note) const {
        auto a = rates_.find(name);
        auto b = rates_.find(reference);
        if (a != rates_.end() && b != rates_.end() && b->second > 0) {
            std::printf("%-22s %10.0f /s  %-22s %10.0f /s  ratio %.3f%s\n", name, a->second, reference, b->second,
                        a->second / b->second, note);
        }
    }

    // How many times the reference's time one run of name takes (the reference: one default password).
    void PrintCost(const std::string& name, const char* reference, double goal) const {
        auto a = rates_.find(name);
        auto b = rates_.find(reference);
        if (a != rates_.end() && b != rates_.end() && a->second > 0) {
            double times = b->second / a->second;
            std::printf("%-40s %10.1f us  %8.0f x one default password  (goal <= %.0f x)%s\n", name.c_str(),
                        1e6 / a->second, times, goal, times <= goal ? "" : "  ABOVE THE GOAL");
        }
    }

    // The same multiple as a number; 0 when either was not measured.
    double Times(const std::string& name, const char* reference) const {
        auto a = rates_.find(name);
        auto b = rates_.find(reference);
        return a != rates_.end() && b != rates_.end() && a->second > 0 ? b->second / a->second : 0.0;
    }

private:
    std::map<std::string, double> rates_;
    std::map<std::string, bool> medians_;
};

} // namespace
} // namespace quorix

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const std::vector<quorix::HardRules> hardest = quorix::HardestRules();
    for (const quorix::HardRules& hard : hardest) {
        benchmark::RegisterBenchmark(hard.Name.c_str(), [&hard](benchmark::State& s) {
            quorix::RunStrength(s, hard.Rules);
        })->MinTime(0.1);
    }
    quorix::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPasswords per second against the baseline of the same run (CPU time):\n");
    reporter.PrintRatio("BM_RequiredDefault", "BM_Baseline", "  (goal >= 0.4)");
    reporter.PrintRatio("BM_AllowedLength16", "BM_Baseline", "");
    reporter.PrintRatio("BM_RequiredLength80", "BM_Baseline", "");
    reporter.PrintRatio("BM_RequiredHardest", "BM_Baseline", "");
    reporter.PrintRatio("BM_DrawsThroughView16", "BM_DrawsDirect16", "  (cost of the type-erased view)");
    reporter.PrintRatio("BM_PassphraseRequiredDefault", "BM_RequiredDefault", "  (six words against 12 characters)");
    std::printf("\nThe strength figure against one password with the default rules (CPU time):\n");
    for (const char* name :
         {"BM_StrengthRequiredDefault", "BM_StrengthAllowedDefault", "BM_StrengthRequired16Dul", "BM_StrengthAllowed20",
          "BM_StrengthRequiredLower16Once", "BM_StrengthAllowedLower16Once", "BM_StrengthRequiredDigitsCapitals20",
          "BM_StrengthAllowedDigitsCapitals20", "BM_StrengthPassphraseDefault", "BM_PassphraseShapeDefault"}) {
        reporter.PrintCost(name, "BM_RequiredDefault", 5000);
    }
    // Where a dead end is possible (the exact chain runs) and the longest rules.
    for (const char* name : {"BM_ReadWordList7772", "BM_StrengthAllowedDigits10Once", "BM_StrengthAllowedDeadEnd8",
                             "BM_StrengthRequired80/1", "BM_StrengthRequired80/2", "BM_StrengthRequired80/3",
                             "BM_StrengthAllowed80/1", "BM_StrengthAllowed80/2", "BM_StrengthAllowed80/3"}) {
        reporter.PrintCost(name, "BM_RequiredDefault", 100000);
    }
    // The hardest rules, each; then the slowest of them.
    std::printf("\nThe hardest rules (special sets of 1,000 and 30,000 characters, length 80):\n");
    std::string slowest;
    double most = 0;
    for (const quorix::HardRules& hard : hardest) {
        reporter.PrintCost(hard.Name, "BM_RequiredDefault", 20000);
        const double times = reporter.Times(hard.Name, "BM_RequiredDefault");
        if (times > most) {
            most = times;
            slowest = hard.Name;
        }
    }
    if (!slowest.empty()) {
        std::printf("slowest: %s, %.0f x one default password (goal <= 20000 x)\n", slowest.c_str(), most);
    }
    benchmark::Shutdown();
    return 0;
}
