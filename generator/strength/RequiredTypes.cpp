// Required mode with a pool of distinct characters: the law of the text before the run check by types (exact sums,
// the largest chance), the enumeration of small rules, and the run rule as a conditioning. doc/strength-proof.md,
// "Required types".
#include "generator/strength/StrengthParts.h"

#include <array>

namespace quorix::strength {
namespace {

// A(a, b): the mean, over the orders of the fill, of prod_j 1/(N - exhausted before fill step j), for a fill of
// `fill` characters in which a characters reach the use limit with MaxEqual copies, b (forced ones) with
// MaxEqual - 1 copies, and the rest never reach it. Worked out from the back of the fill: the chain of the characters
// seen there moves with the step and the numbers of characters not yet seen alone, so one pass from the end gives A
// for every a <= maxA and b <= maxB at once, in Steps(...) steps.
class FillProducts {
public:
    static double Steps(int fill, int maxA, int maxB) { return (fill + 1.0) * (maxA + 1.0) * (maxB + 1.0); }

    FillProducts(int size, int maxEqual, int fill, int maxA, int maxB)
        : size_(size), maxEqual_(maxEqual), fill_(fill), maxA_(maxA), maxB_(maxB),
          value_(static_cast<std::size_t>(maxA + 1) * (maxB + 1), 1.0) {
        std::vector<double> before(value_.size());
        for (int tail = fill - 1; tail >= 0; --tail) {
            const double left = fill - tail;
            for (int na = 0; na <= maxA; ++na) {
                for (int nb = 0; nb <= maxB; ++nb) {
                    // na, nb not yet seen; the next entry from the back is the last copy of one of them, or not
                    const double pa = maxEqual * double(na) / left;
                    const double pb = (maxEqual - 1) * double(nb) / left;
                    const double stay = 1.0 - pa - pb;
                    double v = 0;
                    if (pa > 0 && size - na - nb + 1 > 0) {
                        v += pa * value_[At(na - 1, nb)] / (size - na - nb + 1);
                    }
                    if (pb > 0 && size - na - nb + 1 > 0) {
                        v += pb * value_[At(na, nb - 1)] / (size - na - nb + 1);
                    }
                    if (stay > 0 && size - na - nb > 0) {
                        v += stay * value_[At(na, nb)] / (size - na - nb);
                    }
                    before[At(na, nb)] = v;
                }
            }
            std::swap(before, value_);
        }
    }

    // log2 A(a, b); -Inf when there is no such fill (or it is outside the table).
    double Log2Mean(int a, int b) const {
        const int x = a + b;
        const int rest = fill_ - a * maxEqual_ - b * (maxEqual_ - 1);
        if (a < 0 || b < 0 || a > maxA_ || b > maxB_ || rest < 0 || x > size_ || (rest > 0 && size_ - x < 1)) {
            return -Inf;
        }
        const double v = value_[At(a, b)];
        return v > 0 ? std::log2(v) : -Inf;
    }

private:
    std::size_t At(int na, int nb) const { return static_cast<std::size_t>(na) * (maxB_ + 1) + nb; }

    int size_, maxEqual_, fill_, maxA_, maxB_;
    std::vector<double> value_; // A(a, b) at At(a, b) once built
};

// log2 of the largest fill factor a text with U characters at the use limit can have (max over b and U' <= U).
std::vector<double> BestFillFactors(const RequiredSetup& r, const FillProducts& products, int most) {
    const int classes = static_cast<int>(r.Sizes.size());
    std::vector<double> best;
    double running = -Inf;
    for (int u = 0; u <= most; ++u) {
        for (int b = 0; b <= std::min(classes, u); ++b) {
            running = std::max(running, products.Log2Mean(u - b, b));
        }
        best.push_back(running);
    }
    return best;
}

// The number of ways to write n as an ordered sum of k positive parts, C(n - 1, k - 1): the leaves of the walk
// over the class counts.
double Compositions(int n, int k) {
    return k < 1 || n < k ? 0.0
                          : std::round(std::exp2(LogFactorial(n - 1) - LogFactorial(k - 1) - LogFactorial(n - k)));
}

// The largest P0 over all texts, as log2: max over the class counts k_i of log2(prod k_i) + best fill factor. Past
// the budget (walked false) the cheaper bound: prod k_i <= (L / r)^r (the k_i sum to L), and every fill factor at
// most prod_j 1 / (N - floor((r + j) / E)).
double RequiredMaxLogP0(const Law& law, const RequiredSetup& r, bool& walked) {
    walked = false;
    const int classes = static_cast<int>(r.Sizes.size());
    const int most = law.MaxEqual == 0 ? 0 : std::min(law.Size, law.Length / law.MaxEqual + classes);
    const double tableSteps = law.MaxEqual == 0 ? 0.0 : FillProducts::Steps(r.Fill, most, classes);
    if (!law.Steps->Take(tableSteps + Compositions(law.Length, classes) * classes)) {
        double bound = classes * Log2(double(law.Length) / classes);
        for (int j = 0; j < r.Fill; ++j) {
            bound -= Log2(std::max(1, FewestLeft(law, classes + j)));
        }
        return r.LogC + bound;
    }
    walked = true;
    std::vector<double> fill;
    if (law.MaxEqual == 0) {
        fill.push_back(-r.Fill * Log2(law.Size));
    } else {
        fill = BestFillFactors(r, FillProducts(law.Size, law.MaxEqual, r.Fill, most, classes), most);
    }
    std::vector<double> logOf(law.Length + 1, -Inf); // log2 k for the counts k
    for (int k = 1; k <= law.Length; ++k) {
        logOf[k] = Log2(k);
    }
    double best = -Inf;
    auto walk = [&](auto& self, int i, int left, double logProduct, int used) {
        if (i == classes - 1) {
            int cap = law.MaxEqual == 0 ? law.Length : law.MaxEqual * r.Sizes[i];
            if (left < 1 || left > cap) {
                return;
            }
            int u = used + (law.MaxEqual == 0 ? 0 : std::min(left / law.MaxEqual, r.Sizes[i]));
            u = std::min<int>(u, static_cast<int>(fill.size()) - 1);
            best = std::max(best, logProduct + logOf[left] + fill[u]);
            return;
        }
        int cap = law.MaxEqual == 0 ? law.Length : law.MaxEqual * r.Sizes[i];
        for (int ki = 1; ki <= std::min(cap, left - (classes - 1 - i)); ++ki) {
            int u = law.MaxEqual == 0 ? 0 : std::min(ki / law.MaxEqual, r.Sizes[i]);
            self(self, i + 1, left - ki, logProduct + logOf[ki], used + u);
        }
    };
    walk(walk, 0, law.Length, 0.0, 0);
    return best == -Inf ? best : r.LogC + best;
}

// P0 of one type: per class i the count k_i of its characters in the text and the number u_i of its characters
// used exactly MaxEqual times. P0 = C * sum over the forced choices of prod_i (E u_i or k_i - E u_i) * A(U - b, b),
// b the forced characters that reach the limit: the coefficients of prod_i ((k_i - E u_i) + E u_i y).
class TypeLaw {
public:
    // The steps of the fill factors' table (the callers take them from the budget).
    static double Steps(const Law& law, const RequiredSetup& r) {
        return law.MaxEqual == 0 ? 0.0
                                 : FillProducts::Steps(r.Fill, MostAtLimit(law), static_cast<int>(r.Sizes.size()));
    }

    TypeLaw(const Law& law, const RequiredSetup& r)
        : law_(law), r_(r), products_(law.Size, std::max(1, law.MaxEqual), law.MaxEqual == 0 ? 0 : r.Fill,
                                      MostAtLimit(law), law.MaxEqual == 0 ? 0 : static_cast<int>(r.Sizes.size())) {}

    double P0(const int* k, const int* u) {
        const int e = law_.MaxEqual;
        std::array<double, 5> poly{1, 0, 0, 0, 0};
        int degree = 0;
        int total = 0;
        for (std::size_t i = 0; i < r_.Sizes.size(); ++i) {
            double keep = k[i] - (e == 0 ? 0 : e * u[i]);
            double take = e == 0 ? 0 : double(e) * u[i];
            for (int j = degree + 1; j >= 0; --j) {
                poly[j] = (j <= degree ? poly[j] * keep : 0.0) + (j > 0 ? poly[j - 1] * take : 0.0);
            }
            ++degree;
            total += u[i];
        }
        double p0 = 0;
        for (int b = 0; b <= degree; ++b) {
            if (poly[b] > 0 && b <= total) {
                double f = Factor(total - b, b);
                if (f > -Inf) {
                    p0 += poly[b] * std::exp2(f + r_.LogC);
                }
            }
        }
        return p0;
    }

private:
    // The most characters a text can use MaxEqual times.
    static int MostAtLimit(const Law& law) { return law.MaxEqual == 0 ? 0 : law.Length / law.MaxEqual; }

    double Factor(int a, int b) const {
        if (law_.MaxEqual == 0) {
            return -r_.Fill * Log2(law_.Size);
        }
        return products_.Log2Mean(a, b);
    }

    const Law& law_;
    const RequiredSetup& r_;
    FillProducts products_;
};

// The texts of one class in a type: k of its characters in the text, u of them used exactly MaxEqual times.
struct TypePart {
    int K, U;
    double LogCount; // log2 of C(n,u) / e!^u * c(n-u, k-e*u), c(m, j) = [x^j] (sum_{i<e} x^i / i!)^m
};

// The steps of the coefficients: for each class, its size times the length times the terms of one coefficient.
double PartSteps(const Law& law, const RequiredSetup& r) {
    double steps = 0;
    for (int n : r.Sizes) {
        steps += (n + 1.0) * (law.Length + 1.0) * (law.MaxEqual == 0 ? law.Length / 2 + 1.0 : law.MaxEqual);
    }
    return steps;
}

// The parts of a class of n characters, for every k from 1 to the length.
std::vector<TypePart> ClassParts(const Law& law, int n) {
    const int e = law.MaxEqual;
    const double logEFact = e > 0 ? LogFactorial(e) : 0;
    // coef[m][j] = c(m, j), for m from 0 to n
    std::vector<std::vector<double>> coef(static_cast<std::size_t>(n) + 1, std::vector<double>(law.Length + 1));
    coef[0][0] = 1;
    for (int m = 1; m <= n; ++m) {
        for (int j = 0; j <= law.Length; ++j) {
            double sum = 0, fact = 1;
            for (int x = 0; x <= j && (e == 0 || x < e); ++x) {
                fact *= x > 0 ? x : 1;
                sum += coef[m - 1][j - x] / fact;
            }
            coef[m][j] = sum;
        }
    }
    std::vector<TypePart> parts;
    for (int kk = 1; kk <= law.Length; ++kk) {
        for (int u = 0; u <= (e == 0 ? 0 : std::min(n, kk / e)); ++u) {
            double c = coef[n - u][kk - (e == 0 ? 0 : e * u)];
            if (c > 0) {
                parts.push_back(
                    {kk, u, LogFactorial(n) - LogFactorial(u) - LogFactorial(n - u) - u * logEFact + Log2(c)});
            }
        }
    }
    return parts;
}

// How many types there are: the parts' counts per k, convolved; and in walkSteps how many passes the walk over them
// makes (for each choice of the classes before, every part of the next class).
double TypeCount(const Law& law, const std::vector<std::vector<TypePart>>& parts, double& walkSteps) {
    std::vector<double> ways(law.Length + 1, 0.0);
    ways[0] = 1;
    walkSteps = 0;
    for (const std::vector<TypePart>& classParts : parts) {
        std::vector<double> next(ways.size(), 0.0);
        double prefixes = 0;
        for (int j = 0; j <= law.Length; ++j) {
            prefixes += ways[j];
        }
        walkSteps += prefixes * (classParts.size() + 8.0);
        for (const TypePart& p : classParts) {
            for (int j = 0; j + p.K <= law.Length; ++j) {
                next[j + p.K] += ways[j];
            }
        }
        ways = std::move(next);
    }
    return ways[law.Length];
}

// Over every type of a text: the sums of count * P0, count * P0 * l and count * P0 * l^2, l = -log2 P0.
struct TypeSums {
    double P = 0, PL = 0, PL2 = 0;
};

TypeSums SumOverTypes(const Law& law, const RequiredSetup& r, const std::vector<std::vector<TypePart>>& parts) {
    const int classes = static_cast<int>(parts.size());
    TypeLaw types(law, r);
    TypeSums sums;
    std::array<int, 4> k{}, u{};
    const double logLFact = LogFactorial(law.Length);
    auto walk = [&](auto& self, int i, int left, double logCount) {
        if (i == classes) {
            if (left != 0) {
                return;
            }
            double p0 = types.P0(k.data(), u.data());
            if (p0 > 0) {
                double count = std::exp2(logLFact + logCount); // texts of the type
                double l = -Log2(p0);
                sums.P += count * p0;
                sums.PL += count * p0 * l;
                sums.PL2 += count * p0 * l * l;
            }
            return;
        }
        for (const TypePart& p : parts[i]) {
            if (p.K <= left - (classes - 1 - i)) {
                k[i] = p.K;
                u[i] = p.U;
                self(self, i + 1, left - p.K, logCount + p.LogCount);
            }
        }
    };
    walk(walk, 0, law.Length, 0.0);
    return sums;
}

// Exact H0 and its variance (the entropy and varentropy of the text before the run check) by types, when there are
// at most typeLimit types and the sums fit in the budget; false otherwise.
bool RequiredTypes(const Law& law, const RequiredSetup& r, std::size_t typeLimit, double& h0, double& v0) {
    if (r.Sizes.size() > 4 || *std::max_element(r.Sizes.begin(), r.Sizes.end()) > LargePool ||
        !law.Steps->Take(PartSteps(law, r))) {
        return false;
    }
    std::vector<std::vector<TypePart>> parts;
    for (int n : r.Sizes) {
        parts.push_back(ClassParts(law, n));
    }
    double walkSteps = 0;
    if (TypeCount(law, parts, walkSteps) > static_cast<double>(typeLimit) ||
        !law.Steps->Take(walkSteps + TypeLaw::Steps(law, r))) {
        return false;
    }
    const TypeSums sums = SumOverTypes(law, r, parts);
    if (sums.P <= 0) {
        return false;
    }
    h0 = sums.PL / sums.P;
    v0 = std::max(0.0, sums.PL2 / sums.P - h0 * h0);
    return std::abs(sums.P - 1) < 1e-6; // every text counted once: the law sums to one
}

// Required mode, exact for small rules: every text that passes the run rule and the use limit, with its P0 by type.
bool RequiredSmallExact(const Law& law, const Pool& pool, const RequiredSetup& r, StrengthFigure& f) {
    const int n = law.Size;
    // every text a leaf, each worked out over the pool; the steps of the inner nodes are fewer than the leaves'
    const double texts = std::pow(double(n), law.Length);
    if (texts > 60'000 || r.Sizes.size() > 4 || !law.Steps->Take(2 * texts * (n + 8.0) + TypeLaw::Steps(law, r))) {
        return false;
    }
    std::vector<int> classOf(n);
    {
        int at = 0;
        for (std::size_t i = 0; i < pool.Classes.size(); ++i) {
            for (std::size_t j = 0; j < pool.Classes[i].size(); ++j) {
                classOf[at++] = static_cast<int>(i);
            }
        }
    }
    TypeLaw types(law, r);
    std::vector<int> text(law.Length), uses(n, 0);
    std::vector<double> probabilities;
    auto walk = [&](auto& self, int t, int run) {
        if (t == law.Length) {
            std::array<int, 4> k{}, u{};
            for (int c = 0; c < n; ++c) {
                k[classOf[c]] += uses[c];
                u[classOf[c]] += law.MaxEqual != 0 && uses[c] == law.MaxEqual ? 1 : 0;
            }
            probabilities.push_back(types.P0(k.data(), u.data()));
            return;
        }
        for (int c = 0; c < n; ++c) {
            if (law.MaxEqual != 0 && uses[c] >= law.MaxEqual) {
                continue;
            }
            int k = 0;
            if (t > 0 && pool.Positions[c] == pool.Positions[text[t - 1]] + 1) {
                k = run > 0 ? run + 1 : 1;
            } else if (t > 0 && pool.Positions[c] + 1 == pool.Positions[text[t - 1]]) {
                k = run < 0 ? run - 1 : -1;
            }
            if (law.MaxSequence >= 0 && std::abs(k) > law.MaxSequence) {
                continue;
            }
            text[t] = c;
            ++uses[c];
            self(self, t + 1, k);
            --uses[c];
        }
    };
    walk(walk, 0, 0);
    double z = 0, most = 0;
    for (double p : probabilities) {
        z += p;
        most = std::max(most, p);
    }
    if (z <= 0) {
        return false;
    }
    double h = 0;
    for (double p : probabilities) {
        h -= p > 0 ? p / z * Log2(p / z) : 0.0;
    }
    f.Kind = StrengthKind::Proven;
    f.MinEntropyBits = -Log2(most / z);
    f.ShannonLowBits = f.ShannonHighBits = h;
    f.MinEntropyExact = f.ShannonExact = true;
    return true;
}

} // namespace

RequiredSetup MakeRequired(const Law& law, const Pool& pool) {
    RequiredSetup r;
    for (const auto& c : pool.Classes) {
        r.Sizes.push_back(static_cast<int>(c.size()));
    }
    r.Fill = law.Length - static_cast<int>(r.Sizes.size());
    r.LogC = LogFactorial(r.Fill) - LogFactorial(law.Length);
    for (int n : r.Sizes) {
        r.LogC -= Log2(n);
    }
    return r;
}

StrengthFigure RequiredDistinct(const Law& law, const Pool& pool) {
    StrengthFigure f;
    f.Kind = StrengthKind::Proven;
    RequiredSetup r = MakeRequired(law, pool);
    if (law.Methods.SmallExact && RequiredSmallExact(law, pool, r, f)) {
        return f;
    }
    const double zLow = RequiredZLow(law, pool, r);
    bool walked = false;
    const double maxLogP0 = RequiredMaxLogP0(law, r, walked);
    f.MinEntropyBits = zLow > 0 ? std::max(0.0, -maxLogP0 + Log2(zLow)) : 0.0;
    f.MinEntropyExact = walked && law.MaxSequence < 0 && law.MaxEqual <= 1;
    double h0 = 0, v0 = 0;
    if (law.Methods.Types && RequiredTypes(law, r, 40'000, h0, v0)) {
        if (law.MaxSequence < 0) {
            f.ShannonLowBits = f.ShannonHighBits = h0;
            f.ShannonExact = true;
        } else if (zLow > 0) {
            double spread = std::sqrt((1 - zLow) * v0) / zLow;
            f.ShannonLowBits = h0 + Log2(zLow) - spread;
            f.ShannonHighBits = h0 + spread;
        } else {
            f.ShannonHighBits = Inf;
        }
    } else {
        f.ShannonLowBits = zLow > 0 ? RequiredLongShannonLow(law, r, zLow) : 0.0;
        f.ShannonHighBits = Inf;
    }
    return f;
}

} // namespace quorix::strength
