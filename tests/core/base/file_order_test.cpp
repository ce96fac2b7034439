/*
 * Checks the order of file names in a listing: digits compare by value, letters without case, and
 * names that are equal by value still get a fixed order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/file_order.h"
#include "support/test_support.h"

namespace vx {
namespace {

TEST(FileOrder, NumbersByValueLettersWithoutCase) {
    struct Case { const char* a; const char* b; bool less; };
    const Case cases[] = {
        {"2.jpg", "10.jpg", true},   {"10.jpg", "2.jpg", false}, {"02.jpg", "3.jpg", true},
        {"a10b", "a9b", false},      {"Beta", "alpha", false},   {"alpha", "Beta", true},
        {"x.jpg", "x.jpg", false},   {"1", "1a", true},          {"img2", "img10", true},
        {"02", "2", true},           {"2", "02", false},  // equal by value: a fixed order by the bytes
    };
    for (const Case& c : cases) EXPECT_EQ(fileNameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(FileOrder, ListsRegularFilesInFileManagerOrder) {
    const std::string d = test::scratchDir("file_order");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the folder is listed.
    for (const char* n : {"10.jpg", "2.jpg", "1.jpg", "B.png", "a.png"}) std::ofstream(d + "/" + n) << "x";
    std::filesystem::create_directories(d + "/5.jpg");  // a folder is not listed
    // Plain byte order would give 1, 10, 2, B, a, so this list needs both the number rule and the
    // case rule.
    EXPECT_EQ(listFiles(d), (std::vector<std::string>{"1.jpg", "2.jpg", "10.jpg", "a.png", "B.png"}));
    EXPECT_TRUE(listFiles(d + "/missing").empty());
}

}  // namespace
}  // namespace vx
