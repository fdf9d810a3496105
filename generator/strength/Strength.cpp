// The one entry point of the strength figure: the rules in the form the methods use, the method for their pool and
// mode, and the figure made consistent. doc/strength-proof.md, "The entry point".
#include "generator/strength/StrengthParts.h"

namespace quorix {
namespace {

using namespace strength;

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

// The rules as the methods take them: a limit that can never be reached is no limit.
Law LawOf(const PasswordRules& rules, const Pool& pool, const StrengthMethods& methods, StepBudget& steps) {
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
    return law;
}

// The naive figure, and the others kept in order below it: MinEntropy <= ShannonLow <= ShannonHigh <= Naive.
void Settle(StrengthFigure& f, const Law& law, const Pool& pool) {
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
    const Law law = LawOf(rules, pool, methods, steps);
    StrengthFigure f;
    if (pool.AllDistinct) {
        f = law.Required ? RequiredDistinct(law, pool) : AllowedDistinct(law, pool);
    } else {
        f = law.Required ? RoughRequired(law, pool) : RoughAllowed(law, pool);
    }
    if (f.Kind == StrengthKind::NoPassword) {
        return {};
    }
    Settle(f, law, pool);
    return f;
}

} // namespace quorix
