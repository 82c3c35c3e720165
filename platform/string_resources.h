#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The program's string table, compiled in (resources/string_table.cpp).
// Plain C++ without Qt, so that the foundation can read it.

struct StringResource {
    uint32_t id;
    const char* text;
};

// Loads string resource `id` into `text`. False, with `text` emptied, when
// the table has no such entry or its text is empty.
bool LoadStringResource(uint32_t id, std::string& text);

// The text of string resource `id`; "" when it is missing.
std::string StringResourceText(uint32_t id);

// The table itself, in ascending id order (defined in resources/).
const StringResource* ProgramStringTable(size_t* count);
