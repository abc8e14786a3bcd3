// A writer killed at random moments: every write whose call had returned (or, in batches, every
// batch whose commit had returned) is in the file afterwards, a batch is there whole or not at all,
// and the file is sound.
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>

#include "tests/store/StoreTestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::LogCapture;
using test::TempFolder;

// Write number n of the writer's endless sequence: overwrites, type changes and deletions over a
// handful of keys.
struct Op {
    std::string key;
    std::optional<PrefsStore::Value> value;  // empty: delete
};

Op OpFor(std::uint64_t n) {
    Op op{"k", std::nullopt};
    op.key += std::to_string(n % 23);
    if (n % 11 == 0) return op;
    if (n % 3 == 0)
        op.value = std::string("s").append(std::to_string(n));
    else
        op.value = static_cast<int>(n % 1000000);
    return op;
}

// Writes `batch` operations at a time (in one batch when more than one) and acknowledges the last.
[[noreturn]] void RunWriter(const fs::path& file, std::uint64_t first, int ackFd, int batch) {
    auto store = PrefsStore::Open(file);
    for (std::uint64_t n = first;; n += static_cast<std::uint64_t>(batch)) {
        if (batch > 1) store->BeginBatch();
        for (int i = 0; i < batch; ++i) {
            Op op = OpFor(n + static_cast<std::uint64_t>(i));
            if (!op.value)
                store->DeleteKey(op.key);
            else if (const int* v = std::get_if<int>(&*op.value))
                store->SetInt(op.key, *v);
            else
                store->SetString(op.key, std::get<std::string>(*op.value));
        }
        if (batch > 1) store->CommitBatch();
        const std::uint64_t last = n + static_cast<std::uint64_t>(batch) - 1;
        if (write(ackFd, &last, sizeof last) != sizeof last) _exit(3);  // one write of 8 bytes: atomic on a pipe
    }
}

// Reads acknowledgements from the writer until `deadline` (or, with none, until the pipe closes).
void ReadAcks(int fd, std::optional<Clock::time_point> deadline, std::string& pending,
              std::optional<std::uint64_t>& lastAck) {
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0) return;
            timeoutMs = static_cast<int>(left);
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) continue;
        char buf[4096];
        ssize_t got = read(fd, buf, sizeof buf);
        if (got <= 0) return;  // the writer is gone and everything it sent is read
        pending.append(buf, static_cast<size_t>(got));
        size_t whole = pending.size() / sizeof(std::uint64_t) * sizeof(std::uint64_t);
        for (size_t at = 0; at < whole; at += sizeof(std::uint64_t)) {
            std::uint64_t n;
            std::memcpy(&n, pending.data() + at, sizeof n);
            lastAck = n;
        }
        pending.erase(0, whole);
    }
}

void Apply(std::map<std::string, PrefsStore::Value>& values, std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t n = from; n < to; ++n) {
        Op op = OpFor(n);
        if (op.value)
            values[op.key] = *op.value;
        else
            values.erase(op.key);
    }
}

class PrefsStoreCrashTest : public ::testing::TestWithParam<int> {};

TEST_P(PrefsStoreCrashTest, AcknowledgedWritesSurviveSigkill) {
    const int batch = GetParam();
    TempFolder dir;
    const auto file = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lifetimeMs(5, 60);

    std::map<std::string, PrefsStore::Value> expected;  // what every acknowledged write adds up to
    std::uint64_t next = 1;
    std::uint64_t totalAcked = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(acks[0]);
            RunWriter(file, next, acks[1], batch);
        }
        close(acks[1]);
        std::string pending;
        std::optional<std::uint64_t> lastAck;
        ReadAcks(acks[0], Clock::now() + std::chrono::milliseconds(lifetimeMs(rng)), pending, lastAck);
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
        ReadAcks(acks[0], std::nullopt, pending, lastAck);
        close(acks[0]);
        ASSERT_TRUE(pending.empty());

        // Apply the acknowledged writes; the batch after them was in flight and may or may not be
        // there, but never in part.
        const std::uint64_t inFlight = lastAck ? *lastAck + 1 : next;
        Apply(expected, next, inFlight);
        totalAcked += inFlight - next;

        // A writer killed while it was still starting may not have made the file yet.
        if (!fs::exists(file)) {
            ASSERT_FALSE(lastAck) << "writes were acknowledged, yet there is no file";
            continue;
        }
        ASSERT_EQ(test::IntegrityCheck(file, /*recover=*/true), "ok");
        LogCapture logs;
        auto store = PrefsStore::Open(file);
        EXPECT_TRUE(logs.Errors().empty());
        std::map<std::string, PrefsStore::Value> found;
        for (auto& [key, value] : store->All()) found.emplace(key, value);

        std::map<std::string, PrefsStore::Value> withInFlight = expected;
        Apply(withInFlight, inFlight, inFlight + static_cast<std::uint64_t>(batch));
        ASSERT_TRUE(found == expected || found == withInFlight)
            << "after write " << inFlight - 1 << ", " << found.size() << " keys found, " << expected.size()
            << " expected";
        expected = found;
        next = inFlight + static_cast<std::uint64_t>(batch);
    }
    // The rounds must have exercised the writer, not only killed it while it opened the file.
    EXPECT_GT(totalAcked, 30u);
    RecordProperty("acknowledged_writes", static_cast<int>(totalAcked));
}

INSTANTIATE_TEST_SUITE_P(OneAtATimeAndInBatches, PrefsStoreCrashTest, ::testing::Values(1, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "Batch" + std::to_string(i.param); });

}  // namespace
}  // namespace dh
