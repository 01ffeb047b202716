// The keyboard file reader: any bytes as TAMBOREL.CFG. Loading never changes the file and never
// stops; bindings that were read save as a well-formed file of fourteen lines and load back
// unchanged, every one of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.hpp"
#include "platform/files/text_file.hpp"
#include "platform/files/text_lines.hpp"
#include "records/key_file.hpp"
#include "support/file_checks.hpp"

namespace {

using namespace fuzz_support;

bool holdsNoLineEnd(const std::string& text) {
    return text.find_first_of(std::string("\r\n\x1a", 3)) == std::string::npos;
}

// Every item and every line of the file, one after the other, ends in finite steps.
void readToTheEnd(const TextFiles& files, std::size_t length) {
    for (auto* read : {&readItem, &readLine}) {
        const FileBytes file = readTextFile(files, KeyboardFileName);
        expect(file.Outcome == ReadOutcome::Read, "cannot read again");
        TextReader reader{file.Content};
        std::size_t calls = 0;
        while (read(reader)) {
            ++calls;
            expect(calls <= length + 1, "reading never ends");
        }
        expect(atEnd(reader), "read fails before the end");
    }
}

void expectRoundTrip(const TextFiles& file, const KeyBindings& read) {
    for (const auto binding : BindingOrder)
        expect(holdsNoLineEnd(read.*binding), "a binding holds a line end or 0x1A");
    expect(writeKeyboardFile(file, read), "the bindings read cannot be saved");
    const std::string saved = readBytes(file.Directory / KeyboardFileName);
    const std::string fault = file_checks::keyFileFault(saved);
    expect(fault.empty(), "the saved file " + fault);

    const std::optional<KeyBindings> again = readKeyboardFile(file);
    expect(again.has_value(), "a saved file does not load");
    for (const auto binding : BindingOrder)
        expect(again.value().*binding == read.*binding, "a binding loads back changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& dir = scratchDirectory();
    writeBytes(dir / KeyboardFileName, bytes);

    TextFiles file;
    file.Directory = dir;
    const std::optional<KeyBindings> read = readKeyboardFile(file);
    expect(readBytes(dir / KeyboardFileName) == bytes, "loading changed the file");
    readToTheEnd(file, size);

    std::string_view rest;
    const std::string item = firstItem(bytes, &rest);
    expect(rest.data() >= bytes.data() && rest.data() + rest.size() == bytes.data() + size,
           "the rest of a line is not its end");
    expect(item.size() <= size, "an item longer than its line");

    if (read)
        expectRoundTrip(file, *read);
    expectOnly(dir, KeyboardFileName);
    return 0;
}
