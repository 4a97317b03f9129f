/*
 * Checks how byte lines become a configuration image, and how a device's image is cut back into
 * field values. AssembleWriteImage lays write lines and a remote area over an erased image.
 * writeCommands splits the result into checksummed blocks. CutReadImage walks a listing of read
 * lines and hands each field to a callback, and the read-image log records an image as hex text.
 * The helpers turn addresses into indexes by subtracting kImageBase, and the tests treat 0x1000
 * through 0x1BFF as the image.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "config/image_assembly.h"
#include "config/read_image_log.h"
#include "support/temp_folder.h"

using namespace karvelon;

namespace {

// Builds a single-byte write line the way a file pass would. The address is split into its high
// and low byte, so 0x1200 gives 0x12 and 0x00. The line has no read line and is not multi-byte.
ByteLine writeLine(int id, std::uint16_t address, std::uint8_t value) {
    return {id, MakeWriteLine(2, address >> 8, address & 0xFF, Bytes(1, static_cast<char>(value)), mode::FileEncoding),
            "", false};
}

// Builds a listing line that holds only a read line. multiByte decides whether the cut delivers
// raw bytes or two hex digits.
ByteLine listed(int id, std::uint16_t address, bool multiByte) {
    return {id, "", MakeReadLine(address >> 8, address & 0xFF), multiByte};
}

// Copies bytes into the image starting at an address; the caller must keep the whole range inside
// the image.
void put(ConfigurationImage& image, std::uint16_t address, BytesView bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) image[address - kImageBase + i] = static_cast<std::uint8_t>(bytes[i]);
}

// Every delivery of a cut, in order.
std::vector<std::pair<int, Bytes>> cut(const ConfigurationImage& image, std::initializer_list<ByteLine> listing) {
    ByteLineList lines;
    for (const auto& l : listing) lines.append(l);
    std::vector<std::pair<int, Bytes>> delivered;
    // Each delivered view is copied into owned Bytes, so the pairs can still be compared after
    // CutReadImage returns.
    CutReadImage(image, lines, [&](int id, BytesView v) { delivered.emplace_back(id, Bytes(v)); });
    return delivered;
}

std::uint8_t at(const ConfigurationImage& image, std::uint16_t address) { return image[address - kImageBase]; }

}  // namespace

// With no lines and an erased 82-byte start-up area, every block command is 131 bytes long: 'W',
// then the block number, and a checksum of 0x7F at index 130.
TEST(WriteImage, BlankImageGivesChecksum7FInEveryBlock) {
    const auto image = AssembleWriteImage({}, Bytes(kInitialRemoteAreaSize, '\xFF'));
    const auto commands = writeCommands(image);
    for (int n = 0; n < kBlockCount; ++n) {
        const Bytes& c = commands[static_cast<std::size_t>(n)];
        ASSERT_EQ(c.size(), 131u);
        EXPECT_EQ(c[0], 'W');
        EXPECT_EQ(static_cast<int>(c[1]), n);
        EXPECT_EQ(static_cast<std::uint8_t>(c[130]), 0x7F) << "block " << n;
    }
}

// Only write lines inside the image count. Of two writes to 0x1200 the later one stays, and 0x0FFF
// and 0x1C00 fall just outside. A line with only a read line, or with a command that is not a
// write, leaves its byte erased. 0x1BFF, the last address, is written.
TEST(WriteImage, LaterLineWinsAndForeignLinesAreIgnored) {
    ByteLineList lines;
    lines.append(writeLine(102, 0x1200, 0x01));
    lines.append(writeLine(102, 0x1200, 0x02));
    lines.append(writeLine(1, 0x0FFF, 0x00));    // below the image
    lines.append(writeLine(1, 0x1C00, 0x00));    // above it
    lines.append({5, "", "@RDBF 0X1201", false});  // a listing line writes nothing
    lines.append({6, "@XXXX 0X1202 0X00", "", false});
    lines.append(writeLine(7, 0x1BFF, 0x5A));
    const auto image = AssembleWriteImage(lines, Bytes(kRemoteAreaSize, '\xFF'));
    EXPECT_EQ(at(image, 0x1200), 0x02);
    EXPECT_EQ(at(image, 0x1201), 0xFF);
    EXPECT_EQ(at(image, 0x1202), 0xFF);
    EXPECT_EQ(at(image, 0x1BFF), 0x5A);
    EXPECT_EQ(at(image, 0x1000), 0xFF);
}

// Whatever length of area is passed in, exactly the 50 bytes at 0x1090 through 0x10C1 take it. An
// 82-byte area is cut to its first 50, and a 46-byte or empty one is padded with 0xFF. The bytes
// on either side stay erased.
TEST(WriteImage, RemoteAreaIsCarriedIntoItsFiftyBytesOnly) {
    Bytes read(kRemoteAreaSize, '\0');
    for (std::size_t i = 0; i < read.size(); ++i) read[i] = static_cast<char>(i + 1);

    struct Case { const char* what; Bytes area; };
    const Case cases[] = {
        {"start-up area (82 erased bytes)", Bytes(kInitialRemoteAreaSize, '\xFF')},
        {"area of a read", read},
        {"82 bytes: only the first 50 count", read + Bytes(32, '\x11')},
        {"46 bytes after a deletion", read.substr(0, 46)},
        {"no bytes at all", ""},
    };
    for (const auto& c : cases) {
        const auto image = AssembleWriteImage({}, c.area);
        for (std::size_t i = 0; i < kRemoteAreaSize; ++i) {
            const std::uint8_t expected = i < c.area.size() ? static_cast<std::uint8_t>(c.area[i]) : 0xFF;
            ASSERT_EQ(at(image, static_cast<std::uint16_t>(0x1090 + i)), expected) << c.what << " byte " << i;
        }
        EXPECT_EQ(at(image, 0x108F), 0xFF) << c.what;
        EXPECT_EQ(at(image, 0x10C2), 0xFF) << c.what;
        EXPECT_EQ(remoteAreaOf(image).size(), kRemoteAreaSize);
    }
}

// A width with exact set is always taken whole. A non-exact width may end early at a 0x00. A width
// of 0 means the field is delivered only when a 0x00 ends it.
TEST(ReadImage, FieldWidths) {
    struct Case { int id; int bytes; bool exact; };
    const Case cases[] = {
        {99, 2, true},   {21, 4, false},  {22, 4, false},  {23, 4, false},  {28, 4, false}, {92, 4, false},
        {1115, 6, true}, {1124, 6, true}, {2615, 6, true}, {2624, 6, true}, {966, 8, true}, {980, 8, true},
        {31, 8, true},   {36, 8, true},   {985, 10, false}, {999, 10, false}, {11, 16, false}, {18, 16, false},
        {96, 16, false}, {97, 16, false}, {106, 20, false}, {806, 20, false}, {40, 20, false}, {70, 20, false},
        {1101, 20, false}, {2601, 20, false}, {903, 20, false}, {963, 20, false}, {20, 30, false},
        {93, 32, false}, {95, 32, false},
        // no width: delivered at a 0x00 only
        {1125, 0, false}, {2625, 0, false}, {1114, 0, false}, {905, 0, false}, {967 + 100, 0, false}, {102, 0, false},
    };
    for (const auto& c : cases) {
        const FieldWidth w = readFieldWidth(c.id);
        EXPECT_EQ(w.bytes, c.bytes) << c.id;
        EXPECT_EQ(w.exact, c.exact) << c.id;
    }
}

// A field that is not multi-byte arrives as upper-case hex digits, so 0x0A becomes "0A" and an
// erased byte "FF".
TEST(ReadImage, SingleByteFieldsArriveAsTwoHexDigits) {
    auto image = blankImage();
    put(image, 0x1200, "\x0A");
    put(image, 0x12AF, "\xC1");
    const auto got = cut(image, {listed(102, 0x1200, false), listed(5, 0x12AF, false), listed(6, 0x1201, false)});
    const std::vector<std::pair<int, Bytes>> expected = {{102, "0A"}, {5, "C1"}, {6, "FF"}};
    EXPECT_EQ(got, expected);
}

// A text ends at its first 0x00, which is not delivered, or at its width. "abc\0zz" yields "abc",
// and 20 letters followed by a 'y' yield only the letters. A leading 0x00 gives an empty text, and
// 16 erased bytes pass through unchanged.
TEST(ReadImage, TextsStopAtTheirTerminatorOrWidth) {
    auto image = blankImage();
    put(image, 0x1201, Bytes("abc\0zz", 6));         // input 1's SMS text
    put(image, 0x1231, Bytes(20, 'x') + "y");        // input 2's: 20 letters, no terminator
    put(image, 0x1000, Bytes("\0", 1));              // phone 1 starts with its terminator
    // phone 2 never written: 16 erased bytes
    const auto got = cut(image, {listed(106, 0x1201, true), listed(206, 0x1231, true), listed(11, 0x1000, true),
                                 listed(12, 0x1010, true)});
    const std::vector<std::pair<int, Bytes>> expected = {
        {106, "abc"}, {206, Bytes(20, 'x')}, {11, ""}, {12, Bytes(16, '\xFF')}};
    EXPECT_EQ(got, expected);
}

// Exact fields keep any 0x00 inside them. The 8-byte code keeps both of its zeros and stops before
// 0x1458, and an erased balance comes back as 0xFF 0xFF.
TEST(ReadImage, NumbersAndDeviceCodesTakeExactlyTheirWidth) {
    auto image = blankImage();
    put(image, 0x11B1, Bytes("\x00\x01", 2));                                    // balance 256
    put(image, 0x1450, Bytes("\x01\x02\x00\x04\x05\x06\x07\x00", 8));            // key 1's code ends in 0x00
    put(image, 0x1458, "\x99\x98");                                              // key 2 follows
    put(image, 0x1380, Bytes(8, '\0'));
    put(image, 0x1780 + 0, Bytes("\xAA\x00\xBB\xCC\xDD\xEE", 6));                 // zone 1's first code slot
    const auto got = cut(image, {listed(99, 0x11B1, true), listed(966, 0x1450, true), listed(31, 0x1380, true),
                                 listed(1115, 0x1780, true), listed(99, 0x11B3, true)});
    const std::vector<std::pair<int, Bytes>> expected = {
        {99, Bytes("\x00\x01", 2)},
        {966, Bytes("\x01\x02\x00\x04\x05\x06\x07\x00", 8)},
        {31, Bytes(8, '\0')},
        {1115, Bytes("\xAA\x00\xBB\xCC\xDD\xEE", 6)},
        {99, "\xFF\xFF"},
    };
    EXPECT_EQ(got, expected);
}

// Only four bytes remain from 0x1BFC. A wider field, or one needing a terminator those bytes lack,
// is never delivered.
TEST(ReadImage, FieldsTheImageEndsInsideAreNotDelivered) {
    auto image = blankImage();
    put(image, 0x1BFC, "abcd");
    const auto got = cut(image, {listed(966, 0x1BFC, true),    // 8 bytes wanted, 4 left
                                 listed(5000, 0x1BFC, true),   // no width: no terminator before the end
                                 listed(106, 0x1BFC, true)});  // 20 wanted, no terminator
    EXPECT_TRUE(got.empty());
}

// Every one of these lines is dropped, so the callback never runs.
TEST(ReadImage, LinesWithoutAUsableReadLineAreSkipped) {
    auto image = blankImage();
    const auto got = cut(image, {{102, "@WRBF 0X1200 0X01", "", false},   // a continuation line
                                 {103, "", "@RDBF 0X0FFF", false},         // below the image
                                 {104, "", "@RDBF 0X1C00", false},         // above it
                                 {105, "", "@RDBF 0X12af", false},         // address texts are upper-case
                                 {106, "", "@RDBF 0X12", false}});
    EXPECT_TRUE(got.empty());
}

// Index 3071, the image's last byte, shows that a single changed byte anywhere makes the image
// non-empty.
TEST(ReadImage, EmptyImageIsOneWithoutAWrittenByte) {
    auto image = blankImage();
    EXPECT_TRUE(isEmptyImage(image));
    image[3071] = 0xFE;
    EXPECT_FALSE(isEmptyImage(image));
}

// The log has two lines before the data. Each 512-byte block follows as 32 lines of 16 hex bytes,
// each byte followed by a space, with a marker line after every block. Every line ends in '\r'
// before the '\n' that getline strips.
TEST(ReadImageLog, RecordsTheImageSixteenBytesALineWithBlockMarkers) {
    auto image = blankImage();
    image[0] = 0x01;
    image[512] = 0xAB;
    const std::string text = readImageLogText(image);

    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        ASSERT_FALSE(l.empty());
        ASSERT_EQ(l.back(), '\r');
        l.pop_back();
        lines.push_back(l);
    }
    // 2 opening lines, 192 data lines and 6 markers, 200 in all.
    ASSERT_EQ(lines.size(), 2u + 3072 / 16 + 6);
    EXPECT_EQ(lines[0], "R_XXX");
    EXPECT_EQ(lines[1], "R_112");
    EXPECT_EQ(lines[2], "01 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF ");
    EXPECT_EQ(lines[2 + 32], "R_113");
    EXPECT_EQ(lines[2 + 33], "AB FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF ");
    EXPECT_EQ(lines.back(), "R_118");
}

// Appending twice leaves the text twice in Read_Loader.log, and a folder that does not exist makes
// appendReadImageLog return false.
TEST(ReadImageLog, AppendsToTheLogInItsFolder) {
    const karvelon::test::TempFolder folder;
    const auto& dir = folder.path();
    const auto image = blankImage();
    ASSERT_TRUE(appendReadImageLog(dir, image));
    ASSERT_TRUE(appendReadImageLog(dir, image));
    EXPECT_EQ(std::filesystem::file_size(dir / "Read_Loader.log"), 2 * readImageLogText(image).size());
    EXPECT_FALSE(appendReadImageLog(dir / "missing" / "folder", image));
}
