// Whole-file reads stop at their size limit, for regular files and for streams whose size nobody
// knows beforehand (a FIFO here, /dev/zero for a user).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "core/base/file_util.h"
#include "support/test_support.h"

namespace vx {
namespace {

TEST(FileReadLimit, RegularFileAtAndAboveTheLimit) {
    const std::string path = test::scratchDir("file_read_limit") + "/hundred.bin";
    std::ofstream(path, std::ios::binary) << std::string(100, 'x');
    std::string got = "old";
    EXPECT_FALSE(readFileBytes(path, got, 99));
    EXPECT_EQ(got, "old") << "a refused read leaves the output alone";
    ASSERT_TRUE(readFileBytes(path, got, 100));
    EXPECT_EQ(got.size(), 100u);
}

// A writer thread pushes `bytes` into a FIFO while the reader reads it with `limit`.
bool readFifo(const std::string& fifo, size_t bytes, size_t limit, std::string& got) {
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        const std::string chunk(4096, 'z');
        for (size_t done = 0; done < bytes;) {
            const ssize_t n = ::write(fd, chunk.data(), std::min(chunk.size(), bytes - done));
            if (n <= 0) break;  // the reader gave up (EPIPE)
            done += size_t(n);
        }
        ::close(fd);
    });
    const bool ok = readFileBytes(fifo, got, limit);
    writer.join();
    return ok;
}

TEST(FileReadLimit, StreamStopsAtTheLimit) {
    const std::string fifo = test::scratchDir("file_read_limit_fifo") + "/stream";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer must see EPIPE, not die of SIGPIPE, when the reader stops early.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::string got;
    EXPECT_TRUE(readFifo(fifo, 200000, 200000, got));
    EXPECT_EQ(got.size(), 200000u);
    got = "old";
    EXPECT_FALSE(readFifo(fifo, 1000000, 100000, got));
    EXPECT_EQ(got, "old");
    std::signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace vx
