#include "platform/files/text_file.hpp"

#include <new>

#include "platform/files/file_lock.hpp"
#include "platform/files/safe_write.hpp"

namespace {

constexpr char EndMark = 0x1A;
constexpr std::string_view EmptyFile(&EndMark, 1);

// The other places kept out for as long as it lives, and the lock on the file.
struct SaveGuard {
    FileSharing* Sharing;
    bool KeptOut = false;
    FileLock Lock;

    SaveGuard(FileSharing* sharing, const std::filesystem::path& path) : Sharing(sharing) {
        KeptOut = !Sharing || Sharing->keepOut();
        if (KeptOut && !lockFile(Lock, path, EmptyFile) && Sharing) {
            Sharing->letIn();
            KeptOut = false;
        }
    }
    ~SaveGuard() {
        unlockFile(Lock);
        if (Sharing && KeptOut)
            Sharing->letIn();
    }
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;

    bool locked() const { return isLocked(Lock); }
};

// Puts the text, its end mark already after it, in place of the file the guard holds.
UpdateResult putInPlace(SaveGuard& guard, const std::filesystem::path& path,
                        const std::string& text) {
    if (text.size() > MostFileBytes)
        return {UpdateOutcome::NotSaved, "too large"}; // the game could not read it back
    if (!replaceFile(path, text, guard.Lock))
        return {UpdateOutcome::NotSaved, "could not be written"};
    if (guard.Sharing && !guard.Sharing->keep(path))
        return {UpdateOutcome::NotSaved, "could not be stored"};
    return {UpdateOutcome::Saved, {}};
}

} // namespace

FileBytes readTextFile(const TextFiles& files, const std::string& name, std::size_t lines) {
    return readFileBytes(files.Directory / name, lines);
}

UpdateResult updateTextFile(const TextFiles& files, const std::string& name,
                            const TextChange& change, std::size_t lines) {
    const std::filesystem::path path = files.Directory / name;
    SaveGuard guard(files.Sharing, path);
    FileBytes current = readFileBytes(path, lines);
    // The lock made the file it found missing: the change sees it as missing.
    if (guard.Lock.Made && current.Outcome == ReadOutcome::Read)
        current.Outcome = ReadOutcome::Missing;
    const bool unreadable = current.Outcome == ReadOutcome::Unreadable;
    std::optional<std::string> text;
    try {
        text = change(current);
        if (text && !(guard.Lock.Made && text->empty()))
            text->push_back(EndMark);
    } catch (const std::bad_alloc&) {
        if (guard.Lock.Made)
            unmakeFile(guard.Lock);
        return {UpdateOutcome::Unreadable, "too large to hold"};
    }
    if (!text && guard.Lock.Made)
        unmakeFile(guard.Lock); // nothing asked: nothing left of the lock's making
    if (!text)
        return unreadable ? UpdateResult{UpdateOutcome::Unreadable, "could not be read"}
                          : UpdateResult{};
    if (!guard.locked())
        return {UpdateOutcome::NotSaved, "the lock could not be had"};
    if (guard.Lock.Made && text->empty())
        return {UpdateOutcome::Saved, {}}; // the lock made it empty, as asked
    const UpdateResult result = putInPlace(guard, path, *text);
    if (result.Outcome != UpdateOutcome::Saved && guard.Lock.Made)
        unmakeFile(guard.Lock);
    return result;
}
