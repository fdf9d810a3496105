// quorix-cli's run in the test's own process, where the random source and the streams can be replaced: a failing
// system generator, a closed or failing standard output; and where the memory it frees can be looked at.
#include "cli/CliRun.h"
#include "platform/portable/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

// Every block the process frees while the graveyard is open is copied into it before it goes back, so that a test
// can look for a password in memory the program gave back unwiped. The blocks carry their size in front.
namespace {

constexpr std::size_t GraveyardSize = 64 * 1024 * 1024;
constexpr std::size_t Header = 16; // keeps the blocks aligned as operator new must
char* graveyard = nullptr;         // malloc'ed when opened, so that recording allocates nothing through new
std::size_t buried = 0;
bool graveyardOpen = false;
bool graveyardFull = false;

void* Allocate(std::size_t size) {
    auto* block = static_cast<char*>(std::malloc(size + Header));
    if (!block) {
        throw std::bad_alloc();
    }
    std::memcpy(block, &size, sizeof size);
    return block + Header;
}

void Release(void* pointer) {
    if (!pointer) {
        return;
    }
    char* block = static_cast<char*>(pointer) - Header;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    if (graveyardOpen) {
        if (buried + size <= GraveyardSize) {
            std::memcpy(graveyard + buried, pointer, size);
            buried += size;
        } else {
            graveyardFull = true;
        }
    }
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Release(pointer);
}

namespace quorix {
namespace {

// What the run wrote, and how the streams answer.
struct Recorded {
    std::string Out;
    std::string Err;
    int OutCalls = 0;
    WriteResult OutAnswer = WriteResult::Written;
    int GoodBlocks = 0; // blocks of random bytes handed out before the generator fails
};
Recorded recorded;

WriteResult RecordOut(const char* bytes, std::size_t size) {
    ++recorded.OutCalls;
    if (recorded.OutAnswer == WriteResult::Written) {
        recorded.Out.append(bytes, size);
    }
    return recorded.OutAnswer;
}

WriteResult RecordErr(const char* bytes, std::size_t size) {
    recorded.Err.append(bytes, size);
    return WriteResult::Written;
}

unsigned char* lastBlock = nullptr; // the buffer the random source filled last
std::size_t lastBlockSize = 0;

// Random bytes (not cryptographic: a counter mixed by multiplication) for GoodBlocks blocks, then failure.
bool FailingBytes(void* buffer, std::size_t size) {
    lastBlock = static_cast<unsigned char*>(buffer);
    lastBlockSize = size;
    if (recorded.GoodBlocks-- <= 0) {
        return false;
    }
    static std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        bytes[i] = static_cast<unsigned char>(state >> 56);
    }
    return true;
}

class CliRunTest : public testing::Test {
protected:
    void SetUp() override { recorded = Recorded{}; }

    int Run(std::vector<std::string> args) {
        RandomSource random(FailingBytes);
        return RunCli(args, {RecordOut, RecordErr}, random);
    }
};

TEST_F(CliRunTest, GeneratorThatFailsAtOnceGivesStatusThreeAndNoPassword) {
    EXPECT_EQ(Run({"-n", "5"}), ExitRandomFailure);
    EXPECT_EQ(recorded.OutCalls, 0);
    EXPECT_EQ(recorded.Err, "quorix-cli: the system's random generator failed; no further password was written\n");
}

TEST_F(CliRunTest, GeneratorThatFailsLaterWritesNoPasswordOfTheRun) {
    // One block of the system generator lasts a few passwords; the rest of the 1000 cannot be made. The ones
    // already made are held back with the failed run rather than written.
    recorded.GoodBlocks = 3;
    EXPECT_EQ(Run({"-n", "1000"}), ExitRandomFailure);
    EXPECT_EQ(recorded.OutCalls, 0);
    EXPECT_NE(recorded.Err.find("random generator failed"), std::string::npos);
}

TEST_F(CliRunTest, WorkingGeneratorWritesEveryPasswordInOneWrite) {
    recorded.GoodBlocks = 1 << 20;
    EXPECT_EQ(Run({"-n", "1000"}), ExitOk);
    EXPECT_EQ(recorded.OutCalls, 1);
    EXPECT_EQ(recorded.Out.size(), 1000u * 13u);
    EXPECT_EQ(recorded.Err, "");
}

TEST_F(CliRunTest, LargeCountsAreWrittenInBufferSizedParts) {
    recorded.GoodBlocks = 1 << 20;
    EXPECT_EQ(Run({"-n", "50000", "-l", "40"}), ExitOk);
    EXPECT_EQ(recorded.Out.size(), 50000u * 41u);
    EXPECT_EQ(recorded.OutCalls, static_cast<int>((recorded.Out.size() + OutputBufferSize - 1) / OutputBufferSize));
}

TEST_F(CliRunTest, ClosedOutputEndsTheRunQuietly) {
    recorded.GoodBlocks = 1 << 20;
    recorded.OutAnswer = WriteResult::Closed;
    EXPECT_EQ(Run({"-n", "1000000000000"}), ExitOk); // ends at the first write, long before the count
    EXPECT_EQ(recorded.OutCalls, 1);
    EXPECT_EQ(recorded.Err, "");
}

TEST_F(CliRunTest, FailingOutputGivesStatusFour) {
    recorded.GoodBlocks = 1 << 20;
    recorded.OutAnswer = WriteResult::Failed;
    EXPECT_EQ(Run({"-n", "3"}), ExitSystemFailure);
    EXPECT_EQ(recorded.Err, "quorix-cli: standard output cannot be written\n");
}

// Non-ASCII passwords take more bytes in UTF-8 than characters: the conversion must not outgrow a buffer and give
// the outgrown one back with the start of a password in it. Looks for the first bytes of every password (UTF-8,
// and UTF-16 as the generator holds it) in all memory freed during the run.
TEST_F(CliRunTest, FreedMemoryHoldsNoPassword) {
    recorded.GoodBlocks = 1 << 20;
    recorded.Out.reserve(1 << 20); // the test's own copy must not move while the graveyard is open
    recorded.Err.reserve(1 << 10);
    graveyard = static_cast<char*>(std::malloc(GraveyardSize));
    ASSERT_NE(graveyard, nullptr);
    buried = 0;
    graveyardOpen = true;
    const int status =
        Run({"-n", "200", "-l", "24", "--classes", "ls", "--special", "\xC3\xA9\xC3\xA0\xE2\x82\xAC\xC3\xBC"});
    graveyardOpen = false;
    ASSERT_EQ(status, ExitOk) << recorded.Err;
    ASSERT_FALSE(graveyardFull);
    ASSERT_GT(buried, 0u) << "no freed block was seen";
    const std::string_view freed(graveyard, buried);
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = recorded.Out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = recorded.Out.substr(start, end - start);
        ++lines;
        const std::u16string text = Utf8ToUtf16(line);
        const std::string_view utf16(reinterpret_cast<const char*>(text.data()), 8 * sizeof(char16_t));
        EXPECT_EQ(freed.find(std::string_view(line).substr(0, 8)), std::string_view::npos) << "UTF-8 of " << line;
        EXPECT_EQ(freed.find(utf16), std::string_view::npos) << "UTF-16 of " << line;
    }
    EXPECT_EQ(lines, 200u);
    std::free(graveyard);
    graveyard = nullptr;
}

// One block serves several passwords of a run; what is left of it when the run ends would be the next passwords
// of the process, and is wiped.
TEST_F(CliRunTest, TheRandomBlockIsWipedWhenTheRunEnds) {
    for (WriteResult answer : {WriteResult::Written, WriteResult::Closed, WriteResult::Failed}) {
        recorded = Recorded{};
        recorded.GoodBlocks = 1 << 20;
        recorded.OutAnswer = answer;
        RandomSource random(FailingBytes);
        lastBlock = nullptr;
        RunCli({"-n", "5"}, {RecordOut, RecordErr}, random);
        EXPECT_EQ(recorded.GoodBlocks, (1 << 20) - 1) << "one block for five passwords";
        ASSERT_NE(lastBlock, nullptr);
        EXPECT_TRUE(std::all_of(lastBlock, lastBlock + lastBlockSize, [](unsigned char b) { return b == 0; }))
            << static_cast<int>(answer);
    }
}

TEST_F(CliRunTest, NothingIsWrittenBeforeTheLastArgumentIsChecked) {
    recorded.GoodBlocks = 1 << 20;
    EXPECT_EQ(Run({"-n", "3", "-l", "20", "--max-sequence", "9"}), ExitBadInput);
    EXPECT_EQ(recorded.OutCalls, 0);
    EXPECT_EQ(recorded.GoodBlocks, 1 << 20) << "random bytes were drawn for bad input";
}

} // namespace
} // namespace quorix
