#include "app/settings_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/number_text.h"
#include "app/text_compare.h"
#include "app/path_join.h"
#include "app/whole_text_file.h"
#include "foundation/tokenizer.h"

namespace {

// A line is read into a buffer of 999 characters with its NUL, so a longer
// line arrives in pieces of 998.
constexpr size_t kLineBuffer = 999;
constexpr size_t kPieceLength = kLineBuffer - 1;

// The start directory's buffer, terminating NUL included.
constexpr size_t kStartDirectoryBuffer = 599;


bool IsSmallRegularFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_size <= kMaxSettingsFileBytes;
}

// The whole file, when it is a regular file of sane size. It is looked at
// before it is opened (opening a device can have effects of its own) and
// again once open, in case the name changed hands in between; a pipe opened
// without blocking cannot stall the start.
bool ReadSmallRegularFile(const std::string& path, std::string& content)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !IsSmallRegularFile(info))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    bool ok = fstat(fd, &info) == 0 && IsSmallRegularFile(info);
    content.clear();
    char block[4096];
    while (ok) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the end, or a read error: what came before still counts
        content.append(block, size_t(n));
        ok = int64_t(content.size()) <= kMaxSettingsFileBytes; // it grew while being read
    }
    close(fd);
    return ok;
}

void SetDecimal(float& field, const char* value)
{
    const double number = ParseDecimal(value);
    if (std::isfinite(number) && std::fabs(number) <= double(FLT_MAX))
        field = float(number);
}

void ReadLine(char* line, FilterParams& params)
{
    QRMtokenizer tokens(line, '=');
    const char* key = tokens.Next();
    const char* value = tokens.Next();
    if (EqualIgnoringCase(key, "Radius")) {
        SetDecimal(params.radius, value);
    } else if (EqualIgnoringCase(key, "Intensity")) {
        SetDecimal(params.intensity, value);
    } else if (EqualIgnoringCase(key, "Edge")) {
        SetDecimal(params.edge, value);
    } else if (EqualIgnoringCase(key, "Control")) {
        SetDecimal(params.control, value);
    } else if (EqualIgnoringCase(key, "Iterations")) {
        bool overflow = false;
        const int32_t number = ParseInteger(value, &overflow);
        if (!overflow)
            params.iterations = number;
    }
}

// m = min(value, high); m when m > low, else low. Not a number gives low.
float AtMostThenAbove(float value, double high, double low)
{
    const double m = double(value) > high ? high : double(value);
    return float(m > low ? m : low);
}

// 0 at or below 0, 1 at or above 1. Not a number gives 0.
float Fraction(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value >= 1.0f ? 1.0f : value;
}

} // namespace

void ReadSettingsFile(const std::string& path, FilterParams& params)
{
    std::string content;
    if (ReadSmallRegularFile(path, content)) {
        for (size_t start = 0; start < content.size();) {
            size_t end = std::min(content.size(), start + kPieceLength);
            const size_t newline = content.find('\n', start);
            if (newline != std::string::npos && newline < end)
                end = newline + 1;
            std::array<char, kLineBuffer> line{};
            std::memcpy(line.data(), content.data() + start, end - start);
            ReadLine(line.data(), params);
            start = end;
        }
    }
    ClampSettings(params);
}

void ClampSettings(FilterParams& params)
{
    params.radius = AtMostThenAbove(params.radius, 20.0, 0.1);
    params.intensity = AtMostThenAbove(params.intensity, 100.0, 0.001);
    params.edge = Fraction(params.edge);
    params.control = Fraction(params.control);
    if (params.iterations >= 20)
        params.iterations = 20;
    if (params.iterations <= 1)
        params.iterations = 1;
}

FilterParams LargestSettings()
{
    FilterParams largest;
    largest.radius = largest.intensity = largest.edge = largest.control = FLT_MAX;
    largest.iterations = INT32_MAX;
    ClampSettings(largest);
    return largest;
}

std::string SettingsText(const FilterParams& params)
{
    std::string text;
    text += "Radius=" + FormatFixed(double(params.radius), 3) + "\n";
    text += "Intensity=" + FormatFixed(double(params.intensity), 3) + "\n";
    text += "Edge=" + FormatFixed(double(params.edge), 3) + "\n";
    text += "Control=" + FormatFixed(double(params.control), 3) + "\n";
    text += "Iterations=" + FormatInteger(params.iterations) + "\n";
    return text;
}

bool WriteSettingsFile(const std::string& startDirectory, const FilterParams& params)
{
    if (startDirectory.empty())
        return false;
    return WriteWholeTextFile(JoinPath(startDirectory, kSettingsFileName), SettingsText(params));
}

std::string StartDirectoryForSettings()
{
    char buffer[kStartDirectoryBuffer];
    if (!getcwd(buffer, sizeof buffer))
        return "";
    return buffer;
}
