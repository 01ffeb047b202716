#include "display/text_file.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char EndMark = 0x1A;

std::filesystem::path pathOf(const TextFile& file, const std::string& name) {
    return file.Directory / name;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Length of the line starting at `from`, not counting its end.
std::size_t lineEnd(const std::string& content, std::size_t from) {
    const std::size_t end = content.find_first_of("\r\n", from);
    return end == std::string::npos ? content.size() : end;
}

// Steps over one line end (CR LF, or a lone CR or LF) at `at`.
std::size_t afterLineEnd(const std::string& content, std::size_t at) {
    if (at < content.size() && content[at] == '\r')
        ++at;
    if (at < content.size() && content[at] == '\n')
        ++at;
    return at;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The mask applied to the mode of a new file. Emscripten's runtime starts with a mask of 0777,
// which no real system has and which would make every new file unreadable: there the usual 022
// stands in for it.
mode_t creationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
#ifdef __EMSCRIPTEN__
    if (mask == 0777)
        return 022;
#endif
    return mask;
}

// The new file keeps the mode of the one it replaces; a new one gets the usual mode.
mode_t modeFor(const std::filesystem::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        return old.st_mode & 07777;
    return 0666 & ~creationMask();
}

// A link is followed, so that the file it names is replaced and the link itself stays.
std::filesystem::path followLink(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

// Writes the bytes to a temporary file beside the target and renames it over the target, so
// that the old file stays whole until the new one is complete.
bool replaceFile(const std::filesystem::path& link, const std::string& bytes) {
    const std::filesystem::path target = followLink(link);
    // A file without write permission is left as it is, though the directory would allow it.
    if (::access(target.c_str(), W_OK) != 0 && errno == EACCES)
        return false;
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ::chmod(temporary.c_str(), modeFor(target));
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    }
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace

OpenResult openForReading(TextFile& file, const std::string& name) {
    closeFile(file);
    const std::filesystem::path path = pathOf(file, name);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return error ? OpenResult::Unreadable : OpenResult::Missing;
    if (!std::filesystem::is_regular_file(path, error))
        return OpenResult::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return OpenResult::Unreadable;
    std::string content;
    try {
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return OpenResult::Unreadable; // a read error, as on a failing disk
    }
    if (in.bad())
        return OpenResult::Unreadable;
    file.Length = content.size();
    const std::size_t mark = content.find(EndMark);
    if (mark != std::string::npos)
        content.resize(mark);
    file.Mode = FileMode::Reading;
    file.Name = name;
    file.Content = std::move(content);
    file.Position = 0;
    return OpenResult::Opened;
}

void openForWriting(TextFile& file, const std::string& name) {
    closeFile(file);
    file.Mode = FileMode::Writing;
    file.Name = name;
    file.Content.clear();
    file.Position = 0;
    file.Length = 0;
}

void writeLine(TextFile& file, std::string_view text) {
    if (file.Mode != FileMode::Writing)
        return;
    file.Content.append(text);
    file.Content.append("\r\n");
    file.Length = file.Content.size();
}

std::optional<std::string> readLine(TextFile& file) {
    if (file.Mode != FileMode::Reading || atEndOfFile(file))
        return std::nullopt;
    const std::size_t end = lineEnd(file.Content, file.Position);
    std::string line = file.Content.substr(file.Position, end - file.Position);
    file.Position = afterLineEnd(file.Content, end);
    return line;
}

std::optional<std::string> readItem(TextFile& file) {
    if (file.Mode != FileMode::Reading || atEndOfFile(file))
        return std::nullopt;
    const std::string& content = file.Content;
    const std::size_t end = lineEnd(content, file.Position);
    const std::string_view line(content.data() + file.Position, end - file.Position);
    std::string_view rest;
    std::string item = firstItem(line, &rest);
    // The item ends at a comma, which is passed over, or at the end of its line.
    const std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos)
        file.Position = static_cast<std::size_t>(rest.data() - content.data()) + comma + 1;
    else
        file.Position = afterLineEnd(content, end);
    return item;
}

bool atEndOfFile(const TextFile& file) {
    return file.Mode != FileMode::Reading || file.Position >= file.Content.size();
}

std::size_t fileLength(const TextFile& file) {
    return file.Length;
}

bool closeFile(TextFile& file) {
    bool ok = true;
    if (file.Mode == FileMode::Writing)
        ok = replaceFile(pathOf(file, file.Name), file.Content + EndMark);
    file.Mode = FileMode::Closed;
    file.Content.clear();
    file.Position = 0;
    return ok;
}

std::string firstItem(std::string_view line, std::string_view* rest) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    std::string item;
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        item = std::string(line.substr(at + 1, end - at - 1));
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        const std::size_t comma = line.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        item = std::string(line.substr(at, end - at));
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        at = end;
    }
    if (rest)
        *rest = line.substr(at);
    return item;
}

double parseNumber(std::string_view text) {
    double value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}
