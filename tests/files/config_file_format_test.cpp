/*
 * Tests the text form of a configuration file in both directions. formatConfigurationFile turns
 * byte lines and the remote area into signed "id;command" lines, closed by "+0;" and the area.
 * parseConfigurationFile turns text back into parameters and an optional area, or into an error
 * carrying a line number and a reason.
 */
#include <gtest/gtest.h>

#include "files/config_file_format.h"

using namespace karvelon;

namespace {

// Unwraps a successful parse. A refusal becomes a test failure showing the line and reason, and an
// empty result is returned so the test can go on.
ParsedConfigurationFile parsed(BytesView text) {
    auto result = parseConfigurationFile(text);
    if (auto* error = std::get_if<ConfigurationFileError>(&result)) {
        ADD_FAILURE() << "refused at line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<ParsedConfigurationFile>(result);
}

// Compares id, raw flag and bytes, the three fields the expectations below set.
bool operator==(const FileParameter& a, const FileParameter& b) {
    return a.id == b.id && a.raw == b.raw && a.bytes == b.bytes;
}

}  // namespace

TEST(ConfigFileFormat, OneLinePerByteLineThenTheRemoteArea) {
    ByteLineList lines;
    // Each entry gives an id, a write command, a read command and a flag. Only the write command
    // reaches the file, and the flag picks the sign: true gives "+" and false gives "-".
    lines.append({102, "@WRBF 0X1200 0X01", "@RDBF 0X1200", false});
    lines.append({106, "@WRBF 0X1201 0XC0", "@RDBF 0X1201", true});
    lines.append({106, "@WRBF 0X1202 0X00", "", true});
    lines.append({1013, "", "", false});  // a slot without a value leaves the write line empty
    // The area is written raw after "+0;", so its own CR LF and 0xFF go out unchanged, and one
    // more CR LF ends the line.
    const Bytes area = Bytes("\x01\r\n\xFF", 4);
    EXPECT_EQ(formatConfigurationFile(lines, area),
              "-102;@WRBF 0X1200 0X01\r\n"
              "+106;@WRBF 0X1201 0XC0\r\n"
              "+106;@WRBF 0X1202 0X00\r\n"
              "-1013;\r\n"
              "+0;\x01\r\n\xFF\r\n");
}

TEST(ConfigFileFormat, ConsecutiveLinesOfOneIdFormOneParameter) {
    const auto file = parsed(
        "-102;@WRBF 0X1200 0X01\r\n"
        "+106;@WRBF 0X1201 0XC0\r\n"
        "+106;@WRBF 0X1202 0X00\r\n"
        "+5;@WRBF 0X1215 0X0a\r\n"       // a one-byte parameter written with "+"; digits of either case
        "-102;@WRBF 0X1200 0X02\r\n"     // a second run of 102: delivered again, later
        "-1013;\r\n"                     // no value: a parameter without bytes
        "-17;x\r\n");                    // a rest shorter than two characters: no byte
    // The two 106 lines are adjacent and merge into the bytes C0 00, while 102 appears twice
    // because its runs are not adjacent. Each byte comes from the last two hex digits, so 0a gives
    // 0x0A.
    const std::vector<FileParameter> expected = {
        {102, false, "\x01"}, {106, true, Bytes("\xC0\x00", 2)}, {5, true, "\x0A"},
        {102, false, "\x02"}, {1013, false, ""},                  {17, false, ""},
    };
    ASSERT_EQ(file.parameters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(file.parameters[i] == expected[i]) << i;
    EXPECT_FALSE(file.remoteArea);
}

TEST(ConfigFileFormat, OnlyTheLastTwoCharactersCarryTheValue) {
    // The text before the last two characters is not checked, so "anything at all 7F" yields 0x7F.
    const auto file = parsed("-102;anything at all 7F\r\n-103;@WRBF 0X9999 0XAB");
    ASSERT_EQ(file.parameters.size(), 2u);
    EXPECT_EQ(file.parameters[0].bytes, "\x7F");
    EXPECT_EQ(file.parameters[1].bytes, "\xAB");  // the last line needs no line end
}

TEST(ConfigFileFormat, TheRemoteAreaLineRunsToTheEndOfTheFile) {
    Bytes area;
    // Two bytes in every three are CR or LF, so the parser must not split the area at them.
    for (int b = 0; b < 82; ++b) area += static_cast<char>(b % 3 == 0 ? '\r' : b % 3 == 1 ? '\n' : b);
    ByteLineList lines;
    lines.append({102, "@WRBF 0X1200 0X01", "@RDBF 0X1200", false});
    const auto file = parsed(formatConfigurationFile(lines, area));
    ASSERT_EQ(file.parameters.size(), 1u);
    ASSERT_TRUE(file.remoteArea);
    EXPECT_EQ(*file.remoteArea, area);
}

TEST(ConfigFileFormat, RemoteAreaEdgeForms) {
    struct Case { Bytes text; Bytes area; };
    // An id of 0 starts the area whatever its sign, as the "-0;" case shows. Only one trailing CR
    // LF is stripped, and 150 bytes are cut to the first 100.
    const Case cases[] = {
        {"+0;\r\n", ""},
        {"+0;", ""},
        {"+0;\xFF\xFF", "\xFF\xFF"},                          // no final line end
        {"+0;ab\r\n\r\n", "ab\r\n"},                          // only the final CR LF goes
        {"+0;" + Bytes(150, '\x11') + "\r\n", Bytes(100, '\x11')},  // the area keeps at most 100 bytes
        {"-0;x\r\n-102;garbage", "x\r\n-102;garbage"},        // whatever follows belongs to the area
    };
    for (const auto& c : cases) {
        const auto file = parsed(c.text);
        ASSERT_TRUE(file.remoteArea);
        EXPECT_EQ(*file.remoteArea, c.area);
        EXPECT_TRUE(file.parameters.empty());
    }
}

TEST(ConfigFileFormat, EmptyFileHoldsNothing) {
    const auto file = parsed("");
    EXPECT_TRUE(file.parameters.empty());
    EXPECT_FALSE(file.remoteArea);
}

TEST(ConfigFileFormat, UnixLineEndsAreReadToo) {
    const auto file = parsed("-102;@WRBF 0X1200 0X01\n-103;@WRBF 0X1080 0XFA\n");
    ASSERT_EQ(file.parameters.size(), 2u);
    EXPECT_EQ(file.parameters[1].bytes, "\xFA");
}

TEST(ConfigFileFormat, MalformedFilesAreRefusedWithTheLineNumber) {
    struct Case { Bytes text; std::size_t line; const char* reason; };
    // A blank line fails for lack of ";", just like a missing one. Ids that are empty, doubly
    // signed, non-digit or ten digits long all count as not numbers. A value with a trailing space
    // or a G fails as hex, and the reported line counts every line, good ones included.
    const Case cases[] = {
        {"-102;@WRBF 0X1200 0X01\r\n-102 @WRBF 0X1200 0X01\r\n", 2, "нет символа \";\""},
        {"-102;@WRBF 0X1200 0X01\r\n\r\n-103;@WRBF 0X1080 0XFA\r\n", 2, "нет символа \";\""},
        {"-1a2;@WRBF 0X1200 0X01\r\n", 1, "номер параметра не является числом"},
        {";@WRBF 0X1200 0X01\r\n", 1, "номер параметра не является числом"},
        {"-;@WRBF 0X1200 0X01\r\n", 1, "номер параметра не является числом"},
        {"--5;@WRBF 0X1200 0X01\r\n", 1, "номер параметра не является числом"},
        {"-1234567890;@WRBF 0X1200 0X01\r\n", 1, "номер параметра не является числом"},
        {"-102;@WRBF 0X1200 0X01\r\n-102;@WRBF 0X1200 0X01\r\n-103;@WRBF 0X1080 0XG1\r\n", 3,
         "значение не является шестнадцатеричным числом"},
        {"-103;@WRBF 0X1080 0X1 \r\n", 1, "значение не является шестнадцатеричным числом"},
    };
    for (const auto& c : cases) {
        auto result = parseConfigurationFile(c.text);
        const auto* error = std::get_if<ConfigurationFileError>(&result);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_EQ(error->reason, c.reason) << c.text;
    }
    // The message puts the line and reason into one sentence and adds that the configuration was
    // not loaded.
    EXPECT_EQ(refusalMessage({7, "нет символа \";\""}),
              "Ошибка в файле конфигурации, строка 7: нет символа \";\".\r\nКонфигурация не загружена.");
}
