// quorix-cli's run in the test's own process, where the random source and the streams can be replaced: a failing
// system generator, a closed or failing standard output.
#include "cli/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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
