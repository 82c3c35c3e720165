/*
 * Keeps a pointer to the installed table and finds texts in it by binary search, which relies on
 * ascending ids.
 */
#include "platform/string_resources.h"

#include <algorithm>

namespace {

const StringResource* g_table = nullptr;
size_t g_count = 0;

} // namespace

void InstallStringTable(const StringResource* table, size_t count)
{
    g_table = table;
    // A null table counts as empty, so lookups search an empty range.
    g_count = table ? count : 0;
}

const StringResource* ProgramStringTable(size_t* count)
{
    *count = g_count;
    return g_table;
}

bool LoadStringResource(uint32_t id, std::string& text)
{
    text.clear();
    size_t count = 0;
    const StringResource* table = ProgramStringTable(&count);
    const StringResource* end = table + count;
    const StringResource* entry =
        std::lower_bound(table, end, id, [](const StringResource& e, uint32_t key) { return e.id < key; });
    // The search stops at the first id not below the key: with ids 10 and 20, key 15 lands on 20
    // and is rejected here.
    if (entry == end || entry->id != id || !entry->text || !*entry->text)
        return false;
    text = entry->text;
    return true;
}

std::string StringResourceText(uint32_t id)
{
    std::string text;
    LoadStringResource(id, text);
    return text;
}
