#pragma once

#include <string_view>

// Two names equal when they differ at most in the case of ASCII letters, the
// same in every locale: the command line's tags, the settings file's keys and
// a saved file's extension are compared so.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}
