// Helpers of the benchmarks: Windows names for Linux paths, and the best or
// the median time of a few runs.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The photo every benchmark measures by default: 5640 x 3172, 17.9 MP.
inline const char* const kElephants = "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg";

// The Windows name of a Linux path, empty when Wine has none.
inline std::string DosName(const char* unixPath)
{
    WCHAR* dos = wine_get_dos_file_name(unixPath);
    if (!dos)
        return std::string();
    char narrow[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, dos, -1, narrow, sizeof narrow, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, dos);
    return narrow;
}

// The best of a few runs, in milliseconds.
inline double Best(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The median of a few runs, in milliseconds.
inline double Median(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of times measured elsewhere.
inline double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
