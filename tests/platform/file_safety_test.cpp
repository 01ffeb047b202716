// The file layer on real files in a scratch directory: kills during a write, special files and
// links, owners, and files that can be written only in place.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/files/file_bytes.hpp"
#include "platform/files/text_file.hpp"
#include "records/key_file.hpp"
#include "support/file_lines.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

namespace fs = std::filesystem;

namespace {

bool write(const TextFiles& files, const std::string& name, const std::vector<std::string>& lines) {
    return writeLines(files, name, lines);
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

} // namespace

// A write killed at any moment leaves the old file or the new one whole, and at most one stray
// temporary file, which the next write removes.
TEST(FileSafety, KillsDuringWritesLeaveAtMostOneStrayFile) {
    TestGame t;
    const std::vector<std::string> big(100'000, "99879Somebody with a long name");
    std::string whole;
    for (const std::string& line : big)
        whole += line + "\r\n";
    whole += '\x1a';
    ASSERT_TRUE(write(t.game.File, "score.txt", big));
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                write(t.game.File, "score.txt", big);
        }
        // The moment a temporary file stands beside the target, the child is in a write.
        for (long waited = 0; namesIn(t.dir).size() < 2 && waited < 10'000'000; ++waited) {
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_LE(namesIn(t.dir).size(), 2u) << "after kill " << kill;
        EXPECT_EQ(readBytes(t.dir / "score.txt"), whole) << "after kill " << kill;
    }
    ASSERT_TRUE(write(t.game.File, "score.txt", {"99999"}));
    EXPECT_EQ(namesIn(t.dir), std::vector<std::string>{"score.txt"});
}

// Only a regular file or a free name is ever written: a FIFO, a device, a link to one or a link
// loop stays as it was, and the write says it failed.
TEST(FileSafety, SpecialFilesAreNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& target)> make;
        bool needsRoot;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, false},
        {"a link to a FIFO",
         [](const fs::path& p) {
             ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0666), 0);
             fs::create_symlink(p.filename().string() + ".fifo", p);
         },
         false},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, false},
        {"a loop of two links",
         [](const fs::path& p) {
             fs::create_symlink(p.filename().string() + ".b", p);
             fs::create_symlink(p.filename(), p.string() + ".b");
         },
         false},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"a link to a directory",
         [](const fs::path& p) {
             fs::create_directory(p.string() + ".d");
             fs::create_symlink(p.filename().string() + ".d", p);
         },
         false},
        {"a character device, as /dev/null",
         [](const fs::path& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); },
         true},
        {"a link to a character device",
         [](const fs::path& p) {
             ASSERT_EQ(::mknod((p.string() + ".dev").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             fs::create_symlink(p.filename().string() + ".dev", p);
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can make a device
        for (const char* name : {"score.txt", "TAMBOREL.CFG"}) {
            TestGame t;
            const fs::path target = t.dir / name;
            c.make(target);
            const std::vector<std::string> before = namesIn(t.dir);
            const struct stat old = statusOf(target);
            EXPECT_FALSE(write(t.game.File, name, {"b", "q"})) << c.name;
            const struct stat now = statusOf(target);
            EXPECT_EQ(now.st_ino, old.st_ino) << c.name << ": replaced";
            EXPECT_EQ(now.st_mode, old.st_mode) << c.name;
            EXPECT_EQ(namesIn(t.dir), before) << c.name;
        }
    }
}

// A link whose file is missing gets that file, beside where the link points, and stays a link;
// a link into a directory that does not exist is refused.
TEST(FileSafety, ADanglingLinkKeepsItsLinkAndGetsItsFile) {
    TestGame t;
    fs::create_symlink("gone", t.dir / "score.txt");
    EXPECT_TRUE(write(t.game.File, "score.txt", {"99879Ann"}));
    EXPECT_TRUE(fs::is_symlink(t.dir / "score.txt"));
    EXPECT_EQ(readBytes(t.dir / "gone"), "99879Ann\r\n\x1a");
    EXPECT_EQ(namesIn(t.dir), (std::vector<std::string>{"gone", "score.txt"}));

    fs::create_symlink("nowhere/gone", t.dir / "TAMBOREL.CFG");
    EXPECT_FALSE(write(t.game.File, "TAMBOREL.CFG", {"b"}));
    EXPECT_TRUE(fs::is_symlink(t.dir / "TAMBOREL.CFG"));
    EXPECT_FALSE(fs::exists(t.dir / "nowhere"));
}

// Someone else's link leads the game only to that person's own files: played as root in a
// player's directory, a link to a file of root's is not written through.
TEST(FileSafety, SomeoneElsesLinkLeadsOnlyToTheirOwnFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of someone else's needs root to make";
    TestGame t;
    writeBytes(t.dir / "roots", "kept");
    writeBytes(t.dir / "players", "99000Bo\r\n\x1a");
    ASSERT_EQ(::chown((t.dir / "players").c_str(), unprivileged::nobodyUser(), 0), 0);
    for (const char* to : {"roots", "players", "free"}) {
        fs::remove(t.dir / "score.txt");
        fs::create_symlink(to, t.dir / "score.txt");
        ASSERT_EQ(::lchown((t.dir / "score.txt").c_str(), unprivileged::nobodyUser(), 0), 0);
        const ReadOutcome read = readTextFile(t.game.File, "score.txt").Outcome;
        EXPECT_EQ(read, std::string(to) == "players" ? ReadOutcome::Read : ReadOutcome::Unreadable)
            << to;
        EXPECT_EQ(write(t.game.File, "score.txt", {"99879Ann"}), std::string(to) == "players")
            << to;
    }
    EXPECT_EQ(readBytes(t.dir / "roots"), "kept");
    EXPECT_EQ(readBytes(t.dir / "players"), "99879Ann\r\n\x1a");
    EXPECT_FALSE(fs::exists(t.dir / "free")); // the directory is root's
}

// The replaced file keeps its owner, group and mode: root playing in a player's directory
// leaves the player's file the player's.
TEST(FileSafety, AReplacedFileKeepsItsOwnerGroupAndMode) {
    TestGame t;
    const fs::path path = t.dir / "score.txt";
    writeBytes(path, "99000Bo\r\n\x1a");
    ::chmod(path.c_str(), 0640);
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? unprivileged::nobodyUser() : ::geteuid();
    const gid_t group = root ? unprivileged::nobodyGroup() : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_TRUE(write(t.game.File, "score.txt", {"99000Bo", "99879Ann"}));
    const struct stat now = statusOf(path);
    EXPECT_EQ(now.st_uid, owner);
    EXPECT_EQ(now.st_gid, group);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    if (!root)
        GTEST_SKIP() << "giving a file to another user needs root; owner kept only as oneself";
}

// A writable file where no temporary file can go beside it is written in place: in a directory
// the player cannot write to, and someone else's file in a sticky directory.
TEST(FileSafety, AWritableFileIsWrittenInPlaceWhenNothingCanGoBesideIt) {
    struct Case {
        const char* name;
        fs::perms directory; // the directory's mode, the file being the runner's
        bool othersFile;     // the file belongs to someone else and is writable by all
    };
    const Case cases[] = {
        {"a read-only directory", fs::perms::owner_read | fs::perms::owner_exec, false},
        {"a sticky directory", fs::perms::all | fs::perms::sticky_bit, true},
    };
    for (const Case& c : cases) {
        TestGame t;
        const fs::path game = t.dir / "game";
        fs::create_directory(game);
        writeBytes(game / "score.txt", "99000Bo\r\n\x1a");
        fs::permissions(game / "score.txt", fs::perms::all & ~fs::perms::others_exec &
                                                ~fs::perms::group_exec & ~fs::perms::owner_exec);
        if (!c.othersFile) {
            unprivileged::giveToRunner(game);
        } else if (::geteuid() != 0) {
            continue; // someone else's file needs root to make
        }
        fs::permissions(game, c.directory);
        unprivileged::runAsOrdinaryUser([&] {
            TextFiles file;
            file.Directory = game;
            EXPECT_TRUE(write(file, "score.txt", {"99000Bo", "99879Ann"})) << c.name;
            EXPECT_EQ(readBytes(game / "score.txt"), "99000Bo\r\n99879Ann\r\n\x1a") << c.name;
            EXPECT_EQ(namesIn(game), std::vector<std::string>{"score.txt"}) << c.name;
        });
        fs::permissions(game, fs::perms::owner_all);
    }
}

// Past its size limit a file is unreadable, and a game never takes it for empty, nor makes one. The
// keyboard file is read only as far as its fourteen lines go, so what follows them does not count.
TEST(FileSafety, AFilePastTheSizeLimitIsUnreadable) {
    TestGame t;
    const fs::path path = t.dir / "score.txt";
    std::string lines;
    while (lines.size() < MostFileBytes)
        lines += "99000Bo\r\n";
    lines.resize(MostFileBytes);
    writeBytes(path, lines + "x");
    EXPECT_EQ(readTextFile(t.game.File, "score.txt").Outcome, ReadOutcome::Unreadable);
    writeBytes(path, lines);
    const FileBytes read = readTextFile(t.game.File, "score.txt");
    ASSERT_EQ(read.Outcome, ReadOutcome::Read);
    EXPECT_TRUE(read.Content.starts_with("99000Bo\r\n"));
    EXPECT_EQ(read.Length, MostFileBytes);

    // Nor does the game write one past the limit: the old file stays, and readable.
    writeBytes(path, "99000Bo\r\n\x1a");
    const std::vector<std::string> tooMany(MostFileBytes / 9 + 1, "99000Bo");
    EXPECT_FALSE(write(t.game.File, "score.txt", tooMany));
    EXPECT_EQ(readBytes(path), "99000Bo\r\n\x1a");
    EXPECT_EQ(namesIn(t.dir), std::vector<std::string>{"score.txt"});

    std::string keys;
    for (char key : std::string("bqtvdfcrimjknu"))
        keys += std::string(1, key) + "\r\n";
    writeBytes(t.dir / "TAMBOREL.CFG", keys);
    fs::resize_file(t.dir / "TAMBOREL.CFG", 2 * MostFileBytes);
    const std::optional<KeyBindings> keysRead = readKeyboardFile(t.game.File);
    ASSERT_TRUE(keysRead.has_value());
    EXPECT_EQ(keysRead->purpleRotateKey, "u");
}

// The new file keeps the old one's extended attributes, an access list among them.
TEST(FileSafety, AReplacedFileKeepsItsExtendedAttributes) {
    TestGame t;
    const fs::path path = t.dir / "score.txt";
    writeBytes(path, "99000Bo\r\n\x1a");
    const std::string note = "kept";
    ASSERT_EQ(::setxattr(path.c_str(), "user.tamborel", note.data(), note.size(), 0), 0)
        << "this file system keeps no extended attributes";
    ASSERT_TRUE(write(t.game.File, "score.txt", {"99000Bo", "99879Ann"}));
    std::string read(16, '\0');
    const ssize_t length = ::getxattr(path.c_str(), "user.tamborel", read.data(), read.size());
    ASSERT_GE(length, 0);
    read.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(read, note);
}
