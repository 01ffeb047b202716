#pragma once
#include <string>
#include <string_view>

struct BindingTexts;

// How the page's keys line writes a key value: "r", "space", "Enter", "↑", ...
std::string keyLabel(std::string_view value);

// The keys line's entries as the page takes them, one "name=label" a line, the names those of
// the line's places (data-key in shell.html).
std::string keysLineText(const BindingTexts& bindings, const std::string* quit);
