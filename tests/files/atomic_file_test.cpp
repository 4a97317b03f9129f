/*
 * Tests writing a file whole with writeFileAtomically and reading it back with a size limit,
 * including that a failed write leaves no stray file and keeps what was already there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/atomic_file.h"
#include "support/temp_folder.h"

using namespace karvelon;
using karvelon::test::TempFolder;

namespace {

// Counts directory entries, so a temporary left beside the target would show up as a second entry.
std::size_t entries(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

}  // namespace

TEST(AtomicFile, ReplacesTheFileWholeAndLeavesNoTemporary) {
    TempFolder dir;
    const auto path = dir / "config.txt";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "old", error)) << error;
    // Built with an explicit length of 7 so the NUL and 0xFF bytes, along with CR LF, stay in the
    // content.
    const Bytes content("new\r\n\x00\xFF", 7);
    ASSERT_TRUE(writeFileAtomically(path, content, error)) << error;
    EXPECT_EQ(readWholeFile(path, 1000, error), content);
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(AtomicFile, AFailedWriteLeavesNothingBehind) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir / "missing" / "config.txt", "x", error));
    EXPECT_FALSE(error.empty());
    // A folder standing where the file should go cannot be replaced.
    std::filesystem::create_directory(dir / "taken");
    std::ofstream(dir / "taken" / "inside") << "keep";
    error.clear();
    EXPECT_FALSE(writeFileAtomically(dir / "taken", "x", error));
    EXPECT_FALSE(error.empty());
    // Only the folder "taken" remains, with its file inside untouched.
    EXPECT_EQ(entries(dir.path()), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir / "taken" / "inside"));
}

TEST(AtomicFile, ReadRefusesMissingAndOversizedFiles) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(readWholeFile(dir / "none", 1000, error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(writeFileAtomically(dir / "big", Bytes(11, 'x'), error));
    // The limit is inclusive: 11 bytes are refused at a limit of 10 and read at 11.
    EXPECT_FALSE(readWholeFile(dir / "big", 10, error));
    EXPECT_EQ(readWholeFile(dir / "big", 11, error), Bytes(11, 'x'));
}
