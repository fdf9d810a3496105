#include "generator/Strength.h"

namespace quorix {

StrengthFigure ComputeStrength(const PasswordRules&) {
    return {};
}

} // namespace quorix
