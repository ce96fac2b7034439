/*
 * Checks the basic services on their observable results: seeded random numbers, row loops spread
 * over threads, ini text, file reads and writes, and program paths. The thread count and the
 * program folder outlive a single test, so the tests that change them put the thread count back or
 * clear the folder at the end. The parallel tests count rows in atomics, because the loop bodies
 * may run on several threads at once. The ini tests go from text to an IniFile and back through
 * toText.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "core/base/file_util.h"
#include "core/base/ini.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/base/random.h"
#include "support/test_support.h"

namespace vx {
namespace {

TEST(Random, SameSeedSameSequenceAndRange) {
    // Seeding again with the same number must restart the sequence, so the two runs of 100 draws
    // are compared whole. The upper bound is exclusive, so randomInt(10) gives 0 to 9, and a bound
    // of 0 gives 0.
    seedRandom(42);
    std::vector<int> a, b;
    for (int i = 0; i < 100; ++i) a.push_back(randomInt(10));
    seedRandom(42);
    for (int i = 0; i < 100; ++i) b.push_back(randomInt(10));
    EXPECT_EQ(a, b);
    for (int v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
    }
    EXPECT_EQ(randomInt(0), 0);
    const double u = randomUnit();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
}

TEST(Parallel, EveryRowOnceAndNestedCallsWork) {
    const int saved = threadCount();
    for (int threads : {1, 3, 16}) {
        setThreadCount(threads);
        for (int h : {1, 2, 7, 1000}) {
            // One counter per row: a skipped row would leave 0 and a repeated one 2. Heights 1, 2
            // and 7 with 16 threads cover the case of fewer rows than threads.
            std::vector<std::atomic<int>> hits(h);
            forEachRow(h, [&](int y) {
                hits[y]++;
                // Nested inside a worker the inner loop runs serially (no deadlock); when the outer loop
                // itself ran serially on this thread (h = 1) the inner one may use the pool, so count
                // atomically.
                std::atomic<int> inner{0};
                forEachRow(5, [&](int) { ++inner; });
                EXPECT_EQ(inner.load(), 5);
            });
            for (int y = 0; y < h; ++y) EXPECT_EQ(hits[y].load(), 1) << "h=" << h << " y=" << y;
        }
    }
    setThreadCount(saved);
}

TEST(Parallel, SerialRowsScopeKeepsEveryRowOnTheCallingThread) {
    const int saved = threadCount();
    setThreadCount(8);
    const auto self = std::this_thread::get_id();
    // With `waitForAnother`, row 0 waits until a row has run on another thread: the thread stuck
    // in it cannot take the other bands, so the pool's workers do. The deadline only guards
    // against a hang when the rows are serial after all (then the test fails). Without it every
    // row does some work, long enough for woken workers to join in if they were asked.
    auto rowsOffThisThread = [&](bool waitForAnother) {
        std::atomic<int> elsewhere{0};
        forEachRow(64, [&](int y) {
            if (std::this_thread::get_id() != self) ++elsewhere;
            volatile double work = 0;
            // The volatile variable keeps the compiler from dropping this loop, so the row really
            // takes time.
            for (int i = 0; i < 20000; ++i) work = work + i;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (waitForAnother && y == 0 && elsewhere == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        });
        // forEachBand has to obey the same scope, so its bands add to the same count.
        forEachBand(64, [&](int, int) {
            if (std::this_thread::get_id() != self) ++elsewhere;
        });
        return elsewhere.load();
    };
    {
        SerialRowsOnThisThread serial;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(rowsOffThisThread(false), 0);
        {
            // Ends at once while the outer scope is still alive. Leaving it must bring back the
            // serial state it found, not switch the pool on.
            SerialRowsOnThisThread nested;
        }
        EXPECT_EQ(rowsOffThisThread(false), 0) << "an inner scope must not end the outer one";
    }
    EXPECT_GT(rowsOffThisThread(true), 0) << "after the scope the pool takes bands again";
    setThreadCount(saved);
}

TEST(Parallel, RowsRunInParallelOnlyWhereForEachRowWouldUseThePool) {
    const int saved = threadCount();
    setThreadCount(1);
    EXPECT_FALSE(rowsRunInParallel()) << "one thread";
    setThreadCount(4);
    EXPECT_TRUE(rowsRunInParallel()) << "four threads";
    std::atomic<int> insideRows{0};
    // Each row adds 1 if it believes a nested loop would use the pool, so a sum of 0 means that
    // none of the 8 rows did, whichever thread ran it.
    forEachRow(8, [&](int) { insideRows += rowsRunInParallel() ? 1 : 0; });
    EXPECT_EQ(insideRows.load(), 0) << "inside a row every nested loop is serial";
    {
        SerialRowsOnThisThread serial;
        EXPECT_FALSE(rowsRunInParallel()) << "under SerialRowsOnThisThread";
    }
    EXPECT_TRUE(rowsRunInParallel()) << "after the scope";
    setThreadCount(saved);
}

TEST(Ini, KeepsOrderReadsIntegersLenientlyAndRoundTrips) {
    // The values cover the lenient reading: " 12 " is trimmed to 12, "x1" is no number and gives
    // the caller's default 99, and "$10" is hexadecimal, so 16. The bare \n after [Other] must
    // work beside the \r\n lines.
    const IniFile ini = IniFile::parse("[Base]\r\nWindow=Custom\r\nLeft= 12 \r\nTop=x1\r\nWidth=$10\r\nHeight=-3\r\n"
                                       "[Other]\nA=1\n");
    EXPECT_EQ(ini.readString("Base", "Window"), "Custom");
    EXPECT_EQ(ini.readString("base", "window"), "Custom");  // names are case-insensitive
    EXPECT_EQ(ini.readInteger("Base", "Left", 0), 12);
    EXPECT_EQ(ini.readInteger("Base", "Top", 99), 99);
    EXPECT_EQ(ini.readInteger("Base", "Width", 0), 16);
    EXPECT_EQ(ini.readInteger("Base", "Height", 0), -3);
    EXPECT_EQ(ini.readInteger("Base", "Missing", 5), 5);
    EXPECT_EQ(ini.keys("Base"), (std::vector<std::string>{"Window", "Left", "Top", "Width", "Height"}));
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Base", "Other"}));

    IniFile copy = IniFile::parse(ini.toText());
    copy.writeString("Base", "Skin", "Blue");
    copy.writeInteger("Base", "Left", 7);
    EXPECT_EQ(copy.keys("Base").back(), "Skin");
    EXPECT_EQ(copy.readInteger("Base", "Left", 0), 7);
    // The first 23 bytes are the 8 of "[Base]\r\n" and the 15 of "Window=Custom\r\n", so the new
    // key and the changed one must not disturb what stands before them.
    EXPECT_EQ(copy.toText().substr(0, 23), "[Base]\r\nWindow=Custom\r\n");
}

TEST(Ini, MalformedLinesAreSkipped) {
    // In S, the line with no name before its equals sign gives no key, and "k=v=w" is split at the
    // first equals sign, so the value keeps the second. The earlier k=v under the unclosed header
    // must not supply the value of S's k.
    const IniFile ini = IniFile::parse("junk\n[Broken\nk=v\n[S]\n=novalue\nnoequals\nk=v=w\n");
    EXPECT_FALSE(ini.hasKey("S", ""));
    EXPECT_EQ(ini.readString("S", "k"), "v=w");
    // Too large for 32 bits, so there is no value rather than a clipped one. The hexadecimal
    // $FFFFFFFF does fit as a bit pattern, and with all 32 bits set it reads as -1.
    EXPECT_EQ(parseIntLenient("99999999999"), std::nullopt);
    EXPECT_EQ(parseIntLenient("$FFFFFFFF"), -1);
}

TEST(Files, AtomicWriteReplacesOnlyWhenComplete) {
    const std::string dir = test::scratchDir("atomic");
    const std::string path = dir + "/a.txt";
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    std::string got;
    ASSERT_TRUE(readFileBytes(path, got));
    EXPECT_EQ(got, "first");
    EXPECT_FALSE(writeFileAtomically(dir + "/no/such/folder/a.txt", "x"));
    EXPECT_FALSE(readFileBytes(dir, got)) << "a folder is not a file (its size must not be trusted)";
    EXPECT_FALSE(readFileBytes(dir + "/missing.txt", got));
    // Still the text of the one successful read, after both failed ones were given the same
    // string.
    EXPECT_EQ(got, "first") << "a failed read leaves the output alone";
    EXPECT_EQ(lowerExtension("/x/Photo.JPG"), "jpg");
    // The dot belongs to the folder x.y, so only the last part of the path may be searched for an
    // extension.
    EXPECT_EQ(lowerExtension("/x.y/noext"), "");
}

TEST(Paths, HomeOverrideAndBackslashes) {
    setProgramDir("/opt/vx/");
    EXPECT_EQ(programDir(), "/opt/vx");
    EXPECT_EQ(programPath("Data\\Small\\Night\\3.jpg"), "/opt/vx/Data/Small/Night/3.jpg");
    // Writable arrays, because argv holds char* and not const char*. takeHomeOption removes --home
    // and its value from argv and returns the new count: 4 becomes 2, and file.jpg moves from
    // index 3 to 1.
    char a0[] = "prog", a1[] = "--home", a2[] = "/srv/h", a3[] = "file.jpg";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    EXPECT_EQ(takeHomeOption(4, argv), 2);
    EXPECT_STREQ(argv[1], "file.jpg");
    EXPECT_EQ(programDir(), "/srv/h");
    // Clears the folder set above, so that later tests in this process don't inherit it.
    setProgramDir("");
}

}  // namespace
}  // namespace vx
