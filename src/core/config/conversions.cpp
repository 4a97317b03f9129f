/*
 * Small text and number conversions shared by the section codecs: hexadecimal text to and from
 * bytes, base-2 digit strings, the phone field form, and the clock command argument. The local
 * helpers split the editor's date and time into parts and pad each part to two digits before
 * MakeClockText joins them.
 */
#include "config/conversions.h"

#include <vector>

namespace karvelon {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

namespace {

// Space and every control byte 0x00..0x20 count as blank. The unsigned cast keeps bytes above
// 0x7F, such as Windows-1251 letters, from counting as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The text split at `separator`; a text without it is one part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // "12.05.2024" split at '.' gives "12", "05" and "2024". An empty text gives one empty
        // part, and a trailing separator gives a trailing empty part.
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The last two characters of a date or time part, mask blanks as zeros, padded on the left.
std::string twoDigits(const std::vector<std::string_view>& parts, std::size_t index) {
    std::string_view part = index < parts.size() ? parts[index] : std::string_view{};
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // A year part "2024" keeps "24", "5" is padded to "05", and "_5" becomes "05" because the mask
    // blank reads as zero.
    if (part.size() > 2) part = part.substr(part.size() - 2);
    std::string out(2 - part.size(), '0');
    for (char c : part) out += c == '_' ? '0' : c;
    return out;
}

}  // namespace

std::string BytesToHex(BytesView bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::optional<Bytes> HexToBytes(std::string_view hex) {
    Bytes out;
    out.reserve((hex.size() + 1) / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        // The inner loop stops at the end of the text, so an odd last digit is read alone as its
        // own byte.
        for (std::size_t k = i; k < i + 2 && k < hex.size(); ++k) {
            const int d = hexDigit(hex[k]);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        out += static_cast<char>(value);
    }
    return out;
}

std::string ByteToBits(std::uint32_t number) {
    std::string bits;
    // Digits are produced from the least significant end, each new one inserted at the front. 5
    // gives "101", padded to "00000101". Zero produces no digits and pads to "00000000".
    for (; number != 0; number >>= 1) bits.insert(bits.begin(), (number & 1u) ? '1' : '0');
    if (bits.size() < 8) bits.insert(0, 8 - bits.size(), '0');
    return bits;
}

std::uint32_t BitsToNumber(std::string_view bits, Ui& ui) {
    std::uint32_t value = 0;
    for (char c : bits) {
        if (c != '0' && c != '1') {
            ui.ShowMessage_MY("Ошибка преобразования 2-го числа в 10-ю форму", 1);
            return 0;
        }
        // Shifting left drops any bits beyond the 32nd, which is why only the low 32 bits survive
        // a long text.
        value = (value << 1) | static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

Bytes NormalisePhone(BytesView cp1251) {
    BytesView text = cp1251;
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // The size is compared after trimming, so " +7 " counts as two characters and gives the empty
    // text.
    if (text.empty() || text == "+" || text.size() == 2) return {};
    Bytes out(text);
    // A number of exactly 16 characters fills the field and gets no terminator.
    if (out.size() < 16) out += '\0';
    return out;
}

std::string MakeClockText(std::string_view date, std::string_view time) {
    const auto d = split(date, '.');
    const auto t = split(time, ':');
    // The date parts are taken in reverse order, so "05.03.2024" gives "24/03/05".
    const std::string datePart = twoDigits(d, 2) + "/" + twoDigits(d, 1) + "/" + twoDigits(d, 0);
    // Only the date decides emptiness: with an untyped date, any typed time is dropped as well.
    if (datePart == "00/00/00") return {};
    return "\"" + datePart + "," + twoDigits(t, 0) + ":" + twoDigits(t, 1) + ":" + twoDigits(t, 2) + "+00\"";
}

}  // namespace karvelon
