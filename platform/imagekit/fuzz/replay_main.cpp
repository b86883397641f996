// Runs a fuzz target's entry point once over each file named on the command
// line (or every file of a named folder), without libFuzzer, so that past
// crashes replay as plain regression runs. As under libFuzzer, an input that
// takes the process past 1024 MB of memory fails. The slowest input and its
// time are reported, so that a corpus replayed on a quiet machine gives the
// real time of its slowest input.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/resource.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct Slowest {
    double seconds = 0.0;
    std::filesystem::path path;
};

bool RunFile(const std::filesystem::path& path, Slowest& slowest)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds >= slowest.seconds)
        slowest = {seconds, path};
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    if (usage.ru_maxrss > 1024L * 1024) {
        std::fprintf(stderr, "%s: %ld MB of memory\n", path.c_str(), usage.ru_maxrss / 1024);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 0;
    bool ok = true;
    Slowest slowest;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    ok = RunFile(entry.path(), slowest) && ok, ++runs;
        } else {
            ok = RunFile(arg, slowest) && ok, ++runs;
        }
    }
    std::printf("replayed %d inputs; slowest %.3f s: %s\n", runs, slowest.seconds, slowest.path.c_str());
    return ok ? 0 : 1;
}
