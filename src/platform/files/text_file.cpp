#include "platform/files/text_file.hpp"

#include <new>

#include "platform/files/file_bytes.hpp"
#include "platform/files/safe_write.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// In the page (page.js), the files in memory are copies of those in the browser's storage, which
// every tab of the page shares: the lock is also the tabs' lock, and a file put in place counts
// as written once storage holds it. Without the page, as under node, the directory is all.
EM_JS(bool, takeTabsLock, (), {
    const files = Module['tamborelFiles'];
    if (!files)
        return true;
    return Asyncify.handleSleep(function(wakeUp) { files.lock().then(wakeUp); });
});
EM_JS(void, releaseTabsLock, (), {
    const files = Module['tamborelFiles'];
    if (files)
        files.release();
});
EM_JS(bool, keepInStorage, (const char* path), {
    const files = Module['tamborelFiles'];
    if (!files)
        return true;
    const name = UTF8ToString(path);
    return Asyncify.handleSleep(function(wakeUp) { files.keep(name).then(wakeUp); });
});
#endif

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

} // namespace

OpenResult openForReading(TextFile& file, const std::string& name) {
    return openForReadingLines(file, name, EveryLine);
}

OpenResult openForReadingLines(TextFile& file, const std::string& name, std::size_t lines) {
    closeFile(file);
    FileBytes bytes = readFileBytes(pathOf(file, name), lines);
    if (bytes.Outcome != ReadOutcome::Read)
        return bytes.Outcome == ReadOutcome::Missing ? OpenResult::Missing : OpenResult::Unreadable;
    file.Length = bytes.Length;
    file.Mode = FileMode::Reading;
    file.Name = name;
    file.Content = std::move(bytes.Content);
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
    file.WriteFailed = false;
}

void writeLine(TextFile& file, std::string_view text) {
    if (file.Mode != FileMode::Writing || file.WriteFailed)
        return;
    try {
        file.Content.append(text);
        file.Content.append("\r\n");
    } catch (const std::bad_alloc&) {
        file.WriteFailed = true;
        std::string().swap(file.Content);
    }
    file.Length = file.Content.size();
}

void reserveForWriting(TextFile& file, std::size_t bytes) {
    if (file.Mode != FileMode::Writing)
        return;
    try {
        file.Content.reserve(bytes + 1); // and the end mark
    } catch (const std::bad_alloc&) {
        // Left to grow as lines come, or to fail then.
    }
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
    if (file.Mode == FileMode::Writing) {
        const std::filesystem::path path = pathOf(file, file.Name);
        // A write made without the caller's lock on this file takes one of its own.
        const bool hadLock = isLocked(file.Lock) && file.Lock.Path == path;
        FileLock own;
        FileLock& lock = hadLock ? file.Lock : own;
#ifdef __EMSCRIPTEN__
        // The other tabs are kept out as well, and the file counts as written once stored.
        const bool ownTabsLock = !isLocked(file.Lock);
        const bool tabsLocked = !ownTabsLock || takeTabsLock();
#else
        const bool tabsLocked = true;
#endif
        const bool locked =
            tabsLocked && (hadLock || lockFile(own, path, std::string_view(&EndMark, 1)));
        try {
            file.Content.push_back(EndMark);
        } catch (const std::bad_alloc&) {
            file.WriteFailed = true;
        }
        // A file the game could not read back is not written.
        ok = locked && !file.WriteFailed && file.Content.size() <= MostFileBytes &&
             replaceFile(path, file.Content, lock);
#ifdef __EMSCRIPTEN__
        ok = ok && keepInStorage(path.c_str());
#endif
        if (!ok && !hadLock && locked)
            unmakeFile(own);
        unlockFile(own);
#ifdef __EMSCRIPTEN__
        if (ownTabsLock && tabsLocked)
            releaseTabsLock();
#endif
    }
    file.Mode = FileMode::Closed;
    std::string().swap(file.Content); // a large file's memory goes back at once
    file.Position = 0;
    return ok;
}

bool lockFiles(TextFile& file, const std::string& name) {
#ifdef __EMSCRIPTEN__
    if (!isLocked(file.Lock) && !takeTabsLock())
        return false;
#endif
    const std::filesystem::path path = pathOf(file, name);
    if (isLocked(file.Lock) && file.Lock.Path != path)
        unlockFile(file.Lock);
    return lockFile(file.Lock, path, std::string_view(&EndMark, 1));
}

void unlockFiles(TextFile& file) {
    unlockFile(file.Lock);
#ifdef __EMSCRIPTEN__
    releaseTabsLock();
#endif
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
