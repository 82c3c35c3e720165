#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// A value in KiB from /proc/self/status ("VmSize:" for the address space,
// "VmHWM:" for the peak resident memory); 0 when the field is not there.
inline uint64_t StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::string(field).size()));
    return 0;
}
