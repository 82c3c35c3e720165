/*
 * Joins two path parts, testing for empty first because back() needs a character.
 */
#include "app/path_join.h"

std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return "";
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}
