#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_lock.hpp"

// One text file open at a time, by plain name in the game's directory. Lines end in CR LF; a
// written file gets one 0x1A after its last line, and on reading a 0x1A ends the file.
// A written file replaces the old one only once it is complete. A file longer than 16 MiB is
// unreadable, and none that long is written.
enum class FileMode { Closed, Reading, Writing };
enum class OpenResult { Opened, Missing, Unreadable };

struct TextFile {
    std::filesystem::path Directory = "."; // where the game's files live
    FileMode Mode = FileMode::Closed;      // what the open file is for
    std::string Name;                      // plain name of the open file
    std::string Content;                   // read: the bytes up to the end mark; written: so far
    std::size_t Position = 0;              // read position in Content
    std::size_t Length = 0;                // length of the file on disk when opened, in bytes
    bool WriteFailed = false;              // a written line could not be held: nothing is written
    FileLock Lock;                         // held from lockFiles to unlockFiles
};

OpenResult openForReading(TextFile& file, const std::string& name);
// As openForReading, reading no further than the file's first `lines` lines need, so that only
// they count, however long the file is.
OpenResult openForReadingLines(TextFile& file, const std::string& name, std::size_t lines);
// Starts a new content for the file; the file on disk is replaced only by closeFile.
void openForWriting(TextFile& file, const std::string& name);
void writeLine(TextFile& file, std::string_view text);
// Room for about this many bytes of written lines, so that a large file is not copied as it grows.
void reserveForWriting(TextFile& file, std::size_t bytes);
// The next item by the item rule, or nothing when the file has ended.
std::optional<std::string> readItem(TextFile& file);
// The rest of the line without its end, or nothing when the file has ended.
std::optional<std::string> readLine(TextFile& file);
bool atEndOfFile(const TextFile& file);
std::size_t fileLength(const TextFile& file);
// Closes the file; a written one is completed with 0x1A and put in place of the old one.
// False when that could not be done, in which case the old file is untouched.
bool closeFile(TextFile& file);
// Keeps other copies of the game from writing the file `name` from now until unlockFiles, so
// that a file read and then written back is not changed by them in between; a missing file is
// made empty. closeFile takes the lock by itself for a write made without it. False when the
// lock could not be had: then closeFile writes nothing.
bool lockFiles(TextFile& file, const std::string& name);
void unlockFiles(TextFile& file);

// The item rule: leading blanks and tabs skipped; an item that begins with a double quote runs
// to the next double quote; any other runs to the next comma or the end and loses its trailing
// spaces. `rest` receives what follows the item and its closing quote.
std::string firstItem(std::string_view line, std::string_view* rest = nullptr);
// The decimal value of the leading digits; 0 when the text begins with no digit.
double parseNumber(std::string_view text);
