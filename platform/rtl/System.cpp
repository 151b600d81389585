/*
 * Implements the root object's class name, its freeing and the life flag that its weak references
 * share, along with the run-time linear congruential generator and the command line. Free and the
 * destructor both end weak references by clearing the shared flag, so TWeak::Get turns null as
 * soon as destruction begins. Random, RandomFill and the double Random all advance the global
 * RandSeed, and RandomFill yields the same values as repeated single steps. The command line is
 * read again from /proc on each call, and ParamStr(0) can be overridden by SetProgramFileName.
 */
#include "platform/rtl/System.h"

#include <chrono>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

// The dynamic type's name is demangled, and the raw name is kept when demangling fails; only what
// follows the last "::" is returned, so "ns::TStringList" gives "TStringList".
String TObject::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    String name = (status == 0 && demangled) ? String(demangled.get()) : String(mangled);
    auto colon = name.rfind("::");
    return colon == String::npos ? name : name.substr(colon + 2);
}

TObject::~TObject() {
    EndWeakReferences();
}

void TObject::Free() {
    // A Free reached again from code that the first one runs returns here, so the object is
    // deleted once.
    if (FFreeing) return;
    FFreeing = true;
    // Weak references turn null before BeforeDestruction, so handlers it runs already see the
    // object as gone.
    EndWeakReferences();
    BeforeDestruction();
    delete this;
}

void TObject::EndWeakReferences() {
    FDestroying = true;
    if (FLives) *FLives = false;
}

const std::shared_ptr<bool>& TObject::LifeFlag() const {
    // A flag made after destruction began starts false, so a TWeak taken then never yields the
    // object.
    if (!FLives) FLives = std::make_shared<bool>(!FDestroying);
    return FLives;
}

std::uint32_t RandSeed = 0;

namespace {

constexpr std::uint32_t NextSeed(std::uint32_t Seed) {
    // Unsigned arithmetic wraps mod 2^32, which is the generator's modulus.
    return Seed * 134775813u + 1u;
}

// A 32-bit random value scaled to [0, Range).
Integer Scaled(std::uint32_t R, Integer Range) {
    // The high 32 bits of R * Range are floor(R * Range / 2^32), always below Range: R =
    // 0x80000000 with Range = 10 gives 5.
    if (Range <= 0) return 0;
    return static_cast<Integer>((static_cast<std::uint64_t>(R) * static_cast<std::uint32_t>(Range)) >> 32);
}

std::uint32_t NextRandom() {
    RandSeed = NextSeed(RandSeed);
    return RandSeed;
}

} // namespace

Integer Random(Integer Range) {
    return Scaled(NextRandom(), Range);
}

void RandomFill(Integer* Values, Integer Count, Integer Range) {
    // Four interleaved runs of the sequence, each going four steps at a time
    // (seed * a^4 + a^3 + a^2 + a + 1), so that no step waits for the one
    // before; the rest goes one step at a time from the last value's seed.
    constexpr std::uint32_t a = 134775813u;
    // The products wrap mod 2^32 just as single steps do, so one step with a4 and c4 equals four
    // steps with the multiplier and 1.
    constexpr std::uint32_t a4 = a * a * a * a;
    constexpr std::uint32_t c4 = a * a * a + a * a + a + 1u;
    std::uint32_t seed = RandSeed;
    Integer i = 0;
    // With fewer than four values the loop below does all of them from RandSeed; with Count <= 0
    // nothing is written and RandSeed stays as it was.
    if (Count >= 4) {
        std::uint32_t s0 = NextSeed(seed), s1 = NextSeed(s0), s2 = NextSeed(s1), s3 = NextSeed(s2);
        for (; i + 4 <= Count; i += 4) {
            Values[i] = Scaled(s0, Range);
            Values[i + 1] = Scaled(s1, Range);
            Values[i + 2] = Scaled(s2, Range);
            Values[i + 3] = Scaled(s3, Range);
            // seed keeps the last seed used, so the tail goes on from there: with Count = 6,
            // values 4 and 5 come from s3 advanced once and twice.
            seed = s3;
            s0 = s0 * a4 + c4;
            s1 = s1 * a4 + c4;
            s2 = s2 * a4 + c4;
            s3 = s3 * a4 + c4;
        }
    }
    for (; i < Count; ++i) {
        seed = NextSeed(seed);
        Values[i] = Scaled(seed, Range);
    }
    RandSeed = seed;
}

double Random() {
    // Dividing by 2^32 keeps even the largest seed below 1.
    return static_cast<double>(NextRandom()) / 4294967296.0;
}

void Randomize() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Microseconds since the epoch, truncated to 32 bits.
    RandSeed = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() /
                                          1000);
}

#include <fstream>
#include <unistd.h>
#include <vector>

namespace {
// Each argument in /proc/self/cmdline ends with a NUL; a final piece without one is still kept.
std::vector<String> CommandLine() {
    std::vector<String> args;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    String arg;
    char c;
    while (in.get(c)) {
        if (c == '\0') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty()) args.push_back(arg);
    return args;
}
} // namespace

Integer ParamCount() {
    auto args = CommandLine();
    // The first entry is the program itself and is not counted.
    return args.empty() ? 0 : static_cast<Integer>(args.size()) - 1;
}

namespace {
String gProgramFileName;
}

void SetProgramFileName(const String& FileName) {
    gProgramFileName = FileName;
}

String ParamStr(Integer Index) {
    if (Index == 0) {
        if (!gProgramFileName.empty()) return gProgramFileName;
        char buf[4096];
        // readlink does not end the buffer with a NUL, so only n bytes are taken; on failure the
        // answer is empty.
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        return n > 0 ? String(buf, static_cast<size_t>(n)) : String();
    }
    auto args = CommandLine();
    return (Index > 0 && Index < static_cast<Integer>(args.size())) ? args[static_cast<size_t>(Index)] : String();
}

String ProgramFolder() {
    String exe = ParamStr(0);
    auto slash = exe.rfind('/');
    // With no slash, as when ParamStr(0) is empty, the current folder is given.
    return slash == String::npos ? String("./") : exe.substr(0, slash + 1);
}
