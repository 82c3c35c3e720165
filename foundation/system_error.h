#pragma once

#include <string>

// The system's text for an error number ("No space left on device" for
// ENOSPC), as strerror gives it, without strerror's shared buffer.
std::string SystemErrorText(int errorNumber);
