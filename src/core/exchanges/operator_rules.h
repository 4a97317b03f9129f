#pragma once
#include <optional>

#include "runtime/bytes.h"

namespace karvelon {

// Entries of the operator group "Оператор" (RadioGroup1).
inline constexpr int kOperatorMts = 0;
inline constexpr int kOperatorMegafon = 1;
inline constexpr int kOperatorBeeline = 2;
inline constexpr int kOperatorTele2 = 3;
inline constexpr int kOperatorOther = 4;  // "Другой"

// The text between the first pair of double quotes, without them; nullopt when there is no
// opening or no closing quote.
std::optional<Bytes> quotedText(BytesView text);

// The group entry for an operator's name as the module reports it (Windows-1251, without
// its quotes). SIM cards spell the same network many ways ("MTS RUS", "MTS-RUS", "Билайн",
// "BeeLine"...), so the exact spellings are tried first, then case-blind ones, then parts of
// the name; a name nothing matches is "Другой".
int operatorPresetFor(BytesView name);

}  // namespace karvelon
