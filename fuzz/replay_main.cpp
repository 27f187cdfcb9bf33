// Stand-in for libFuzzer's driver in the normal (sanitizer) build: runs the target on every file
// of the corpus folders given, then on a fixed number of random inputs made from a seed, so that
// every CI run covers the same inputs and a failure can be repeated.
//
//   zx_fuzz_<name> [--seed N] [--random N] [--max-len N] <corpus folder or file>...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Weak, so the address is null when a target does not define it; main only calls it if it is
// there.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty input.
Bytes readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pieces that often break readers of text: separators, signs, exponents, line breaks, huge
// numbers, byte-order marks, bytes that are no UTF-8.
const char *const kTokens[] = {",",
                               ".",
                               "-",
                               "+",
                               "e",
                               "E",
                               "e-",
                               "e+999",
                               "\r\n",
                               "\n",
                               "\r",
                               "=",
                               "[",
                               "]",
                               "\"",
                               "\\",
                               "0",
                               "9",
                               "2147483648",
                               "-2147483649",
                               "99999999999999999999",
                               "\xEF\xBB\xBF",
                               "\xFF",
                               "\x00",
                               "\xC3\xA4",
                               " ",
                               "\t",
                               "nan",
                               "inf",
                               "1e308"};

// Makes inputs from a seeded mt19937_64, so the same seed on the same build gives the same inputs
// in the same order.
class Mutator
{
public:
    explicit Mutator(uint64_t seed) : m_rng(seed) {}

    // Gives a number from 0 to n-1, or 0 when n is 0, so callers may pass the size of an empty
    // input.
    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_rng); }

    Bytes randomBytes(size_t maxLen)
    {
        // Length runs from 0 to maxLen, both included.
        Bytes b(below(maxLen + 1));
        // Half of the inputs printable, so text grammars are reached.
        const bool printable = below(2) == 0;
        for (auto &c : b)
            c = printable ? uint8_t(0x20 + below(0x5F)) : uint8_t(below(256));
        return b;
    }

    Bytes mutate(Bytes b, const std::vector<Bytes> &corpus, size_t maxLen)
    {
        // Each input gets 1 to 4 changes.
        const size_t rounds = 1 + below(4);
        for (size_t r = 0; r < rounds; ++r) {
            switch (below(6)) {
            case 0: // flip a byte
                if (!b.empty())
                    b[below(b.size())] ^= uint8_t(1u << below(8));
                break;
            case 1: // set a byte
                if (!b.empty())
                    b[below(b.size())] = uint8_t(below(256));
                break;
            case 2: { // insert a token
                const char *t = kTokens[below(std::size(kTokens))];
                // strlen stops at the first zero byte. The "\x00" token has length 0, and taking
                // at least 1 inserts that zero byte itself.
                const size_t len = std::max<size_t>(1, std::strlen(t));
                // The position may equal the size, so a token can be appended at the end.
                b.insert(b.begin() + long(below(b.size() + 1)), t, t + len);
                break;
            }
            case 3: // erase a run
                if (!b.empty()) {
                    const size_t at = below(b.size());
                    // The run never passes the end: with size 10 and at 7, len is 1 to 3.
                    const size_t len = 1 + below(std::min<size_t>(16, b.size() - at));
                    b.erase(b.begin() + long(at), b.begin() + long(at + len));
                }
                break;
            case 4: // repeat a run
                if (!b.empty()) {
                    const size_t at = below(b.size());
                    const size_t len = 1 + below(std::min<size_t>(16, b.size() - at));
                    const Bytes run(b.begin() + long(at), b.begin() + long(at + len));
                    // The run is inserted 1 to 8 times at its own start; the growth is cut back at
                    // the end of mutate.
                    for (size_t k = 1 + below(8); k > 0; --k)
                        b.insert(b.begin() + long(at), run.begin(), run.end());
                }
                break;
            default: // splice with another corpus entry
                if (!corpus.empty()) {
                    const Bytes &other = corpus[below(corpus.size())];
                    // Keeps b up to cut and appends the rest of the other entry from from; if from
                    // equals its size, nothing is appended.
                    const size_t cut = below(b.size() + 1);
                    const size_t from = below(other.size() + 1);
                    b.resize(cut);
                    b.insert(b.end(), other.begin() + long(from), other.end());
                }
                break;
            }
        }
        // The size limit is applied only here, so b can be longer than maxLen between rounds.
        if (b.size() > maxLen)
            b.resize(maxLen);
        return b;
    }

private:
    std::mt19937_64 m_rng;
};

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    uint64_t seed = 1;
    long randomCount = 0;
    size_t maxLen = 4096;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag with no value after it falls through to the last branch and is taken as a file
        // name.
        if (arg == "--seed" && i + 1 < argc) {
            // Text with no digits gives 0.
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--random" && i + 1 < argc) {
            randomCount = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--max-len" && i + 1 < argc) {
            maxLen = size_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto &entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.emplace_back(arg);
        }
    }
    // Sorting makes the order of files the same whatever order the directory listing gives.
    std::sort(files.begin(), files.end());

    std::vector<Bytes> corpus;
    size_t largest = 0;
    for (const auto &f : files) {
        corpus.push_back(readFile(f));
        largest = std::max(largest, corpus.back().size());
        // Each corpus file is run once, unchanged, before the random phase.
        LLVMFuzzerTestOneInput(corpus.back().data(), corpus.back().size());
    }
    // Database files are larger than any text; mutations may keep them whole.
    maxLen = std::max(maxLen, largest);

    Mutator m(seed);
    for (long i = 0; i < randomCount; ++i) {
        // Without a corpus, every input is fresh bytes of at most 512; otherwise about one in four
        // is. The draw of below(4) is skipped when the corpus is empty, which keeps the random
        // sequence fixed for a given corpus.
        const Bytes input = corpus.empty() || m.below(4) == 0
                                ? m.randomBytes(std::min<size_t>(maxLen, 512))
                                : m.mutate(corpus[m.below(corpus.size())], corpus, maxLen);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    // Reached only when nothing aborted, since a failed property or a crash ends the process
    // earlier.
    std::printf("%zu corpus inputs and %ld random inputs (seed %llu) passed\n", corpus.size(), randomCount,
                static_cast<unsigned long long>(seed));
    return 0;
}
