#pragma once
// What the files of the strength figure share: the pool in the form the methods use, the rules as numbers, the step
// budget, and the methods one file gives another. Internal to generator/strength/; the entry point is
// ComputeStrength (generator/Strength.h). Every bound is argued in doc/strength-proof.md, in the section of its file.
#include "generator/Strength.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorix::strength {

inline constexpr double Inf = std::numeric_limits<double>::infinity();

// Above this many pool positions the exact chains and sums over types give way to the cheap bounds.
inline constexpr int LargePool = 256;

// ---------------------------------------------------------------------------------------------------------------
// The pool as the generator draws from it (ClassSetsOf): one code point per position. Pool.cpp.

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

Pool MakePool(const PasswordRules& rules);

// The ascending runs of `width` consecutive code points in the pool.
double SumOverRunsCount(const Pool& pool, int width);

// ---------------------------------------------------------------------------------------------------------------
// The budget of steps one figure may take (StrengthStepBudget): a method asks for the steps it will take before it
// runs, or for each part as it goes, and is left out, or given up, when they do not fit.

// A look-up in a hash table (hashing, probing, a node made when new) counts as this many steps: about the time of
// as many passes of a plain loop.
inline constexpr double HashSteps = 32;
// A look-up in a small ordered map, or in a table too large for the processor's caches.
inline constexpr double MapSteps = 8;
inline constexpr double TableSteps = 8;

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
inline int BlockedNeighbours(const Law& law) {
    return law.MaxSequence < 0 ? 0 : (law.MaxSequence == 0 ? 2 : 1);
}

// Whether a step t may find a neighbour blocked: a run of MaxSequence steps needs MaxSequence + 1 characters
// (the first character is never a step: U+0001 is not in any pool).
inline bool BlockPossible(const Law& law, int t) {
    return law.MaxSequence >= 0 && t >= law.MaxSequence + 1 && t >= 1;
}

// The fewest positions with uses left before step t of a pass (t characters written): each used-up position took
// MaxEqual uses.
inline int FewestLeft(const Law& law, int t) {
    return law.MaxEqual == 0 ? law.Size : law.Size - t / law.MaxEqual;
}

inline double Log2(double x) {
    return std::log2(x);
}

inline double LogFactorial(int n) {
    return std::lgamma(static_cast<double>(n) + 1) / std::log(2.0);
}

// ---------------------------------------------------------------------------------------------------------------
// Required mode: the classes' sizes and the constant part of every text's chance. RequiredTypes.cpp.

struct RequiredSetup {
    int Fill = 0;           // L - r
    std::vector<int> Sizes; // n_i
    double LogC = 0;        // log2 of (L-r)!/L! * prod 1/n_i
};

RequiredSetup MakeRequired(const Law& law, const Pool& pool);

// ---------------------------------------------------------------------------------------------------------------
// The methods of the other files.

// AllowedChains.cpp: allowed mode with a pool of distinct characters.
StrengthFigure AllowedDistinct(const Law& law, const Pool& pool);

// RequiredTypes.cpp: required mode with a pool of distinct characters.
StrengthFigure RequiredDistinct(const Law& law, const Pool& pool);

// Bounds.cpp: the proven bounds that need no chain.
bool DeadEndPossible(const Law& law, int blockedPositions);
double AllowedSimpleMinEntropy(const Law& law);
double AllowedHighestShannon(const Law& law);
StrengthFigure AllowedWithoutDeadEnds(const Law& law);
double PermutationZLow(const Law& law, const Pool& pool);
double DeadEndZLow(const Law& law, const Pool& pool);
double RequiredZLow(const Law& law, const Pool& pool, const RequiredSetup& r);
double RequiredLongShannonLow(const Law& law, const RequiredSetup& r, double zLow);
StrengthFigure RoughAllowed(const Law& law, const Pool& pool);
StrengthFigure RoughRequired(const Law& law, const Pool& pool);

} // namespace quorix::strength
