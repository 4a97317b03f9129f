/*
 * Matching helpers the features share: each compares the waiting input with one command and
 * reports None, Partial (wait for more bytes) or Complete with the bytes used and the answer.
 */
#include "sim/device_feature.h"

namespace karvelon::sim {

Taken takeWord(BytesView pending, BytesView word, const std::function<Emissions()>& answer) {
    if (pending.starts_with(word)) return Taken::complete(word.size(), answer());
    // Input that is still a prefix of the word, including empty input, waits for more bytes.
    if (word.starts_with(pending)) return Taken::partial();
    return Taken::none();
}

Taken takeLine(BytesView pending, BytesView prefix, const std::function<Emissions(BytesView)>& answer,
               BytesView terminator) {
    if (!pending.starts_with(prefix)) return prefix.starts_with(pending) ? Taken::partial() : Taken::none();
    const std::size_t end = pending.find(terminator, prefix.size());
    if (end == BytesView::npos) return Taken::partial();
    // E.g. pending "AT+X=5\rAT" with prefix "AT+X=" passes argument "5" and consumes 7 bytes,
    // leaving "AT" for the next command.
    return Taken::complete(end + terminator.size(), answer(pending.substr(prefix.size(), end - prefix.size())));
}

Bytes deviceLine(BytesView text) {
    Bytes framed = "\n\r";
    framed.append(text);
    framed.append("\r\n");
    return framed;
}

}  // namespace karvelon::sim
