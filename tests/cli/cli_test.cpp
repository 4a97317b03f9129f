// karvelon-cli run as a program, the way a shell runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "files/atomic_file.h"
#include "support/temp_folder.h"

using namespace karvelon;
using karvelon::test::TempFolder;

namespace {

// The folder given to the build that holds golden.cfg and golden.img, the reference pair the round
// trip is checked against.
const std::filesystem::path kData = KARVELON_TEST_DATA;

// Only stderr is kept; stdout goes to stdout.txt and is never read here. exitCode stays -1 when
// the program did not exit normally.
struct Outcome {
    int exitCode = -1;
    std::string err;
};

// Reads up to 1 MiB (1 << 20). On failure it returns a readable "(unreadable: ...)" text instead,
// so a comparison against it fails and shows the reason.
Bytes readFile(const std::filesystem::path& path) {
    std::string error;
    return readWholeFile(path, 1 << 20, error).value_or("(unreadable: " + error + ")");
}

// Written atomically, so the program never sees a half-written input. A failed assertion returns
// from this helper only; the calling test goes on.
void writeFile(const std::filesystem::path& path, BytesView content) {
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, content, error)) << error;
}

// Runs the program with `args` in `folder`, stderr captured.
Outcome cli(const TempFolder& folder, const std::string& args) {
    // The cd makes the folder the working directory, so files the program writes beside itself,
    // such as Read_Loader.log, land in the temporary folder. The folder path is single-quoted for
    // the shell.
    const std::string command = "cd '" + folder.path().string() + "' && '" KARVELON_CLI "' " + args + " 2> stderr.txt > stdout.txt";
    const int status = std::system(command.c_str());
    Outcome run;
    // A run ended by a signal has no exit status; it is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFile(folder / "stderr.txt");
    return run;
}

// A configuration whose write pass asks twice: input 1 has no SMS text ("Отменить запись?",
// where Yes stops), and the service page's fields are empty ("Продолжить?", where No stops).
const Bytes kQuestionableFile =
    "-102;@WRBF 0X1200 0X00\r\n"
    "+23;@WRBF 0X1124 0X31\r\n+23;@WRBF 0X1125 0X32\r\n+23;@WRBF 0X1126 0X33\r\n+23;@WRBF 0X1127 0X34\r\n"
    "+0;" + Bytes(82, '\xFF') + "\r\n";

}  // namespace

TEST(Cli, ImageThenDecodeGivesBackTheGoldenFiles) {
    TempFolder folder;
    // Turns the golden text configuration into an image in the temporary folder; the result must
    // equal golden.img byte for byte.
    const Outcome image = cli(folder, "image '" + (kData / "golden.cfg").string() + "' --out a.img");
    EXPECT_EQ(image.exitCode, 0) << image.err;
    EXPECT_EQ(readFile(folder / "a.img"), readFile(kData / "golden.img"));

    const Outcome decode = cli(folder, "decode a.img --out b.cfg");
    EXPECT_EQ(decode.exitCode, 0) << decode.err;
    // A decode reports its completion on stderr, where all the program's messages go.
    EXPECT_NE(decode.err.find("Запись в файл завершена."), std::string::npos) << decode.err;
    // The same lines; only the remote area differs: a read keeps the device's 50 bytes where
    // the golden file carries the 82 of a program that never read a device.
    const Bytes golden = readFile(kData / "golden.cfg");
    // The golden file's last line is the remote area: "+0;" (3) + 82 bytes of 0xFF + "\r\n" (2) =
    // 87 bytes.
    const std::size_t freshArea = 3 + 82 + 2;
    // Without this guard, a golden file shorter than 87 bytes would make golden.size() - freshArea
    // wrap around to a huge count.
    ASSERT_GT(golden.size(), freshArea);
    // The decoded file is expected to equal the golden one with its 87-byte last line replaced by
    // "+0;" + 50 bytes of 0xFF + "\r\n".
    EXPECT_EQ(readFile(folder / "b.cfg"), golden.substr(0, golden.size() - freshArea) + "+0;" + Bytes(50, '\xFF') + "\r\n");
    // The decode writes its read-image log in the working folder, the same way a read from a
    // device does.
    EXPECT_TRUE(std::filesystem::exists(folder / "Read_Loader.log"));

    // The 50-byte area is expected to give the same image as the golden 82-byte one, so the round
    // trip closes on golden.img.
    const Outcome again = cli(folder, "image b.cfg --out c.img");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(readFile(folder / "c.img"), readFile(kData / "golden.img"));
}

TEST(Cli, AMalformedFileIsRefusedWithItsLineAndNothingIsWritten) {
    TempFolder folder;
    writeFile(folder / "bad.cfg", "-102;@WRBF 0X1200 0X00\r\n-105 @WRBF 0X1215 0X0A\r\n");
    // Exit code 3 is the refusal code throughout these tests: bad input, or a question answered
    // against going on.
    const Outcome run = cli(folder, "image bad.cfg --out a.img");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("строка 2"), std::string::npos) << run.err;
    // A refused run must leave no output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder / "a.img"));
}

TEST(Cli, QuestionsStopTheOperationUnlessForced) {
    TempFolder folder;
    writeFile(folder / "q.cfg", kQuestionableFile);

    // Without --force, the first question, the one about input 1's missing SMS text, is answered
    // so that the write stops.
    const Outcome refused = cli(folder, "image q.cfg --out a.img");
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("Отменить запись?"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("Ошибка в конфигурации Входа 1"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "a.img"));

    // With --force, each question is answered so that the operation goes on. The second question
    // is still printed, and the full 3072-byte image is written.
    const Outcome forced = cli(folder, "image q.cfg --out a.img --force");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_NE(forced.err.find("Продолжить?"), std::string::npos) << forced.err;
    EXPECT_EQ(readFile(folder / "a.img").size(), 3072u);
}

TEST(Cli, AnImageOfTheWrongSizeIsRefused) {
    TempFolder folder;
    // Image sizes one byte under and one byte over the 3072 of a real image.
    writeFile(folder / "short.img", Bytes(3071, '\xFF'));
    writeFile(folder / "long.img", Bytes(3073, '\xFF'));
    // A missing file is refused with the same code as a wrong-sized one, and none of them leaves
    // a.cfg behind.
    for (const char* name : {"short.img", "long.img", "missing.img"}) {
        const Outcome run = cli(folder, std::string("decode ") + name + " --out a.cfg");
        EXPECT_EQ(run.exitCode, 3) << name << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "a.cfg")) << name;
    }
}

TEST(Cli, UsageErrorsExitWithTwo) {
    TempFolder folder;
    // In order: no command, image with no file, no --out, --out with no value, an unknown command,
    // and two input files. Each must exit with 2, the usage-error code.
    for (const char* args : {"", "image", "image x.cfg", "decode x.img --out", "frobnicate", "image a b --out c"}) {
        const Outcome run = cli(folder, args);
        EXPECT_EQ(run.exitCode, 2) << "'" << args << "': " << run.err;
    }
    // Help is not an error and exits with 0.
    EXPECT_EQ(cli(folder, "--help").exitCode, 0);
}
