/*
 * Moves whole files between disk and memory; an optional without a value stands for an absent
 * file, which writeWholeFile then does not create.
 */
#include "platform/files/whole_file.hpp"

#include <fstream>
#include <iterator>

bool readWholeFile(const std::filesystem::path& path, std::size_t most, std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A read error ends the iteration early as well as the end of the file.
    return !in.bad() && bytes.size() <= most &&
           std::filesystem::file_size(path, error) == bytes.size() && !error;
}

bool takeWholeFile(const std::filesystem::path& path, std::size_t most,
                   std::optional<std::string>& file) {
    std::error_code error;
    // The name itself is looked at, not what it links to: a link into nowhere counts as present
    // and fails in readWholeFile.
    if (std::filesystem::symlink_status(path, error).type() ==
        std::filesystem::file_type::not_found)
        return true;
    std::string bytes;
    if (!readWholeFile(path, most, bytes))
        return false;
    file = std::move(bytes);
    return true;
}

bool writeWholeFile(const std::filesystem::path& path, const std::optional<std::string>& bytes) {
    if (!bytes)
        return true;
    std::ofstream out(path, std::ios::binary);
    out << *bytes;
    // Closing flushes what is still buffered, so a write that fails only then still makes the
    // result false.
    out.close();
    return static_cast<bool>(out);
}
