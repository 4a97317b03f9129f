/*
 * Maps the operator name a SIM module reports to an entry of the operator group. The rules are
 * built once from a UTF-8 table converted to Windows-1251, and they are tried in table order
 * across four groups: exact, lower-case exact, part, lower-case part. The first rule that matches
 * gives the entry; otherwise the result is "Другой". quotedText pulls the name out of the module's
 * quoted answer.
 */
#include "exchanges/operator_rules.h"

#include <vector>

#include "config/cp1251.h"

namespace karvelon {
namespace {

// Lower case in the device's code page: Latin A-Z and Cyrillic А-Я, Ё.
Bytes lowerCp1251(BytesView text) {
    Bytes out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        // In Windows-1251, bytes 0xC0..0xDF are А..Я and adding 0x20 gives а..я; Ё is 0xA8 and ё
        // is 0xB8. Every other byte is kept.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) c = static_cast<char>(b + 0x20);
        else if (b == 0xA8) c = static_cast<char>(0xB8);
    }
    return out;
}

struct OperatorRule {
    enum class Test { Exact, LowerExact, Contains, LowerContains };
    Test test;
    Bytes pattern;  // Windows-1251
    int entry;
};

// In the order they are tried; the first that matches decides.
const std::vector<OperatorRule>& operatorRules() {
    using T = OperatorRule::Test;
    // Built on the first call only, so each pattern is converted to Windows-1251 once.
    static const std::vector<OperatorRule> rules = [] {
        const struct {
            T test;
            const char* utf8;
            int entry;
        } table[] = {
            {T::Exact, "MTS", kOperatorMts},          {T::Exact, "MTS RU", kOperatorMts},
            {T::Exact, "Megafon", kOperatorMegafon},  {T::Exact, "MEGAFON", kOperatorMegafon},
            {T::Exact, "Beeline", kOperatorBeeline},  {T::Exact, "BEELINE", kOperatorBeeline},
            {T::Exact, "Tele2", kOperatorTele2},      {T::Exact, "TELE2", kOperatorTele2},
            {T::Exact, "MTS RUS", kOperatorMts},

            {T::LowerExact, "mts ru", kOperatorMts},  {T::LowerExact, "mts rus", kOperatorMts},
            {T::LowerExact, "megafon", kOperatorMegafon}, {T::LowerExact, "beeline", kOperatorBeeline},
            {T::LowerExact, "tele2", kOperatorTele2},

            {T::Contains, "МТС", kOperatorMts},       {T::Contains, "MTS", kOperatorMts},
            {T::Contains, "MEGA", kOperatorMegafon},  {T::Contains, "МЕГА", kOperatorMegafon},
            {T::Contains, "BEEL", kOperatorBeeline},  {T::Contains, "БИЛА", kOperatorBeeline},
            {T::Contains, "ТЕЛЕ", kOperatorTele2},    {T::Contains, "TELE", kOperatorTele2},

            {T::LowerContains, "мтс", kOperatorMts},  {T::LowerContains, "mts", kOperatorMts},
            {T::LowerContains, "mega", kOperatorMegafon}, {T::LowerContains, "мега", kOperatorMegafon},
            {T::LowerContains, "beel", kOperatorBeeline}, {T::LowerContains, "била", kOperatorBeeline},
            {T::LowerContains, "теле", kOperatorTele2},   {T::LowerContains, "tele", kOperatorTele2},
        };
        std::vector<OperatorRule> out;
        // Patterns are stored in the device's code page so they compare byte for byte with the
        // module's text. The lower-case groups hold patterns that are already lower case.
        for (const auto& row : table) out.push_back({row.test, toCp1251(row.utf8), row.entry});
        return out;
    }();
    return rules;
}

}  // namespace

std::optional<Bytes> quotedText(BytesView text) {
    const std::size_t open = text.find('"');
    // Example: for `+QSPN: "MTS RUS","MTS"` the first pair of quotes gives MTS RUS; a text with a
    // single quote gives nullopt.
    if (open == BytesView::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == BytesView::npos) return std::nullopt;
    return Bytes(text.substr(open + 1, close - open - 1));
}

int operatorPresetFor(BytesView name) {
    const Bytes lower = lowerCp1251(name);
    // Example: "MTS-RUS" fails both exact groups and matches Contains "MTS". "BeeLine" lowers to
    // "beeline" (LowerExact). "Билайн" misses Contains "БИЛА" but lowers to "билайн", which holds
    // "била". A name holding parts of two operators gets the row that comes first.
    for (const OperatorRule& rule : operatorRules()) {
        bool match = false;
        switch (rule.test) {
            case OperatorRule::Test::Exact: match = name == rule.pattern; break;
            case OperatorRule::Test::LowerExact: match = lower == rule.pattern; break;
            case OperatorRule::Test::Contains: match = name.find(rule.pattern) != BytesView::npos; break;
            case OperatorRule::Test::LowerContains: match = lower.find(rule.pattern) != Bytes::npos; break;
        }
        if (match) return rule.entry;
    }
    return kOperatorOther;
}

}  // namespace karvelon
