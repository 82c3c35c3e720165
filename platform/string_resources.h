#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The program's string table. The program compiles its own in (resources/)
// and hands it over at start-up with InstallStringTable; until then every
// entry is missing.

struct StringResource {
    uint32_t id;
    const char* text;
};

// Loads string resource `id` into `text`. False, with `text` emptied, when
// the table has no such entry or its text is empty.
bool LoadStringResource(uint32_t id, std::string& text);

// The text of string resource `id`; "" when it is missing.
std::string StringResourceText(uint32_t id);

// The table, in ascending id order; the platform keeps only the pointer.
void InstallStringTable(const StringResource* table, size_t count);
const StringResource* ProgramStringTable(size_t* count);
