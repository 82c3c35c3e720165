/*
 * Replaces a file through ReplaceFile; the && chain lets Commit run only after Write succeeds.
 */
#include "app/whole_text_file.h"

#include "foundation/replace_file.h"

bool WriteWholeTextFile(const std::string& path, const std::string& content)
{
    ReplaceFile replacement(path);
    return replacement.Ok() && replacement.Write(content.data(), content.size()) && replacement.Commit();
}
