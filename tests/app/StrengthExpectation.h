#pragma once
// What the main window's strength line must show for a set of rules, made from the strength module's figure (the
// tests never write a number of bits for rules themselves).
#include "generator/Strength.h"

#include <cmath>
#include <string>

namespace quorix::test {

// The English text: the bound rounded down, "rough" for a rough figure, "weak" below 40 bits.
inline std::string ExpectedStrengthLine(const PasswordRules& rules) {
    const StrengthFigure figure = ComputeStrength(rules);
    if (figure.Kind == StrengthKind::NoPassword) {
        return "Strength: no password possible with these rules";
    }
    const auto bits = static_cast<long long>(std::floor(figure.MinEntropyBits));
    std::string marks = figure.Kind == StrengthKind::Rough ? "rough" : "";
    if (bits < 40) {
        marks += marks.empty() ? "weak" : ", weak";
    }
    return "Strength: at least " + std::to_string(bits) + " bits" + (marks.empty() ? "" : " (" + marks + ")");
}

} // namespace quorix::test
