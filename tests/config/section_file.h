#pragma once
// A configuration file made from a section harness's last file pass and loaded back into
// another editor, through the real file format: what a save followed by a load does to the
// sections under test.
#include <gtest/gtest.h>

#include <variant>

#include "config/conversions.h"
#include "config/section_harness.h"
#include "files/config_file_format.h"

namespace karvelon::test {

inline Bytes sectionFileText(const SectionHarness& h) {
    return formatConfigurationFile(h.lines, Bytes(kRemoteAreaSize, '\xFF'));
}

// Loads a file's text into `target` as the program's file load delivers it: a single byte as
// "0X00: " and its two digits, a multi-byte field as its bytes.
inline void loadSectionFile(const Bytes& text, SectionHarness& target) {
    const auto parsed = parseConfigurationFile(text);
    ASSERT_TRUE(std::holds_alternative<ParsedConfigurationFile>(parsed));
    for (const FileParameter& p : std::get<ParsedConfigurationFile>(parsed).parameters)
        target.decoder.LOAD_INTERFACE(p.id, p.bytes.size() == 1 && !p.raw ? "0X00: " + BytesToHex(p.bytes) : p.bytes);
}

}  // namespace karvelon::test
