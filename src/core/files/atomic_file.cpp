/*
 * Saves and loads whole files, reporting failures as text in the caller's string.
 * writeFileAtomically writes a hidden temporary in the target's folder, renames it over the
 * target, and removes the temporary when a step fails. readWholeFile refuses a file over the limit
 * before reading it in one piece.
 */
#include "files/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

namespace karvelon {
namespace {

// A name beside the target that no other save of this run or of another program picks.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    // The atomic counter keeps concurrent saves of this process apart, and the per-process random
    // salt keeps separate runs apart: "cfg.txt" becomes ".cfg.txt.part-<salt>-0".
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const std::string suffix = ".part-" + std::to_string(salt) + "-" + std::to_string(counter++);
    return path.parent_path() / ("." + path.filename().string() + suffix);
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, BytesView content, std::string& error) {
    const std::filesystem::path temporary = temporaryBeside(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = std::strerror(errno);
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Flushing before the check makes a buffered write error show before the rename.
        out.flush();
        if (!out) {
            error = std::strerror(errno);
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    // The stream closed at the end of the block above, so the temporary holds every byte before it
    // replaces the target.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = ec.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The size is checked before allocating, so an oversized file is never read.
    if (size > limit) {
        error = "файл слишком велик";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    Bytes content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A file that shrank after its size was taken reads short and is refused.
    if (in.gcount() != static_cast<std::streamsize>(content.size())) {
        error = "ошибка чтения";
        return std::nullopt;
    }
    return content;
}

}  // namespace karvelon
