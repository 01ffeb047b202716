#include "platform/files/file_target.hpp"

#include <cerrno>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// More links in a row than this is a loop, as the system itself counts.
constexpr int MostLinks = 40;

FileTarget freeName(const fs::path& path, const std::optional<uid_t>& linkOwner) {
    FileTarget target{TargetKind::Other, path, {}, linkOwner};
    struct stat directory {};
    if (!path.has_filename() || ::stat(directoryOf(path).c_str(), &directory) != 0 ||
        !S_ISDIR(directory.st_mode))
        return target;
    target.Kind =
        linkOwner && directory.st_uid != *linkOwner ? TargetKind::Refused : TargetKind::Free;
    return target;
}

} // namespace

FileTarget fileTarget(fs::path path) {
    std::optional<uid_t> linkOwner;
    for (int links = 0; links <= MostLinks; ++links) {
        FileTarget target{TargetKind::Other, path, {}, linkOwner};
        if (::lstat(path.c_str(), &target.Status) != 0)
            return errno == ENOENT ? freeName(path, linkOwner) : target;
        if (S_ISREG(target.Status.st_mode)) {
            target.Kind = linkOwner && target.Status.st_uid != *linkOwner ? TargetKind::Refused
                                                                          : TargetKind::File;
            return target;
        }
        if (!S_ISLNK(target.Status.st_mode))
            return target;
        if (target.Status.st_uid != ::geteuid())
            linkOwner = target.Status.st_uid;
        std::error_code error;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            return target;
        path = next.is_absolute() ? next : directoryOf(path) / next;
    }
    return FileTarget{TargetKind::Other, path, {}, linkOwner};
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

fs::path directoryOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Emscripten's runtime starts with a mask of 0777, which no real system has and which would
// make every new file unreadable: there the usual 022 stands in for it.
mode_t creationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
#ifdef __EMSCRIPTEN__
    if (mask == 0777)
        return 022;
#endif
    return mask;
}
