#include "exchanges/banner_table.h"

#include <vector>

#include "config/cp1251.h"

namespace karvelon {
namespace {

const std::vector<BannerRule>& bannerRules() {
    using V = BannerRule::Verdict;
    // Controllers of the earlier generations are served by other configurators: their
    // memory layout is not the one this program writes, so they are never connected.
    static const std::vector<BannerRule> rules = {
        {toCp1251("***KARVELON***, v0.1"), V::Refused, "", DialogKind::Information,
         "Вам нужно использовать конфигуратор \"КАРВЕЛО-1М.v2\"\r\nсоединение НЕ установлено."},
        {toCp1251("***KARVELON***, v0.2"), V::Refused, "", DialogKind::Information,
         "Используйте конфигуратор \"КАРВЕЛО-1М\"\r\nсоединение НЕ установлено."},
        {toCp1251("***KARVELON***, v1.1"), V::Refused, "", DialogKind::Confirmation,
         "Устаревная версия. Соединение НЕ установлено."},
        {toCp1251("*** КАРВЕЛО-1М-8х8 ***"), V::Accepted, "1.1", DialogKind::Information, ""},
        {toCp1251("*** ОРВАНЕКС ***"), V::Accepted, "99.99", DialogKind::Information, ""},
    };
    return rules;
}

}  // namespace

const BannerRule* findBanner(BytesView packet) {
    for (const BannerRule& rule : bannerRules())
        if (packet == rule.banner) return &rule;
    return nullptr;
}

}  // namespace karvelon
