#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// For tests: the desktop's clipboard in this process, filled and read as
// another program would, without the desktop library in the tests.

// Puts bytes on the clipboard under each type, in the order given (as
// another program's copy offers them); no entries leave it empty.
void OfferOnClipboard(const std::vector<std::pair<std::string, std::string>>& typesAndBytes);

// The types the clipboard offers now, in its order.
std::vector<std::string> ClipboardTypes();

// The bytes under one type; nothing when it is not offered.
std::optional<std::string> ClipboardBytes(const std::string& type);
