// The pool of the rules (ClassSetsOf) in the form the methods use: the classes, the positions, the distinct
// characters with their counts. doc/strength-proof.md, "The pool".
#include "generator/strength/StrengthParts.h"

#include "platform/portable/CodePoints.h"

#include <string>
#include <utility>

namespace quorix::strength {
namespace {

// Every position as one key, character << 2 | class, sorted by character and then class: a radix sort of two passes,
// so that the work stays linear in the pool however long the special set.
std::vector<std::uint32_t> SortedByCharacter(const Pool& pool) {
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
    return sorted;
}

// The distinct characters with their counts, from the keys sorted by character and class.
void CountCharacters(const std::vector<std::uint32_t>& sorted, Pool& pool) {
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
}

} // namespace

Pool MakePool(const PasswordRules& rules) {
    Pool pool;
    for (const CharacterClass& c : ClassSetsOf(rules)) {
        const std::u32string points = CodePointsOf(c.Set);
        if (!points.empty()) {
            pool.Positions.insert(pool.Positions.end(), points.begin(), points.end());
            pool.Classes.emplace_back(points.begin(), points.end());
        }
    }
    CountCharacters(SortedByCharacter(pool), pool);
    pool.AllDistinct = pool.Distinct.size() == pool.Positions.size();
    return pool;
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

} // namespace quorix::strength
