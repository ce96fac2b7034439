/*
 * Exercises the recent-files list from adding a path in memory, through its text form, to saving
 * and loading on disk. The tests share one helper that builds numbered paths, so an expected list
 * can be written as paths(n). The last test also points the program folder at a scratch directory,
 * a setting that outlives the test body, and resets it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/file_util.h"
#include "core/base/paths.h"
#include "core/document/recent_list.h"
#include "support/test_support.h"

namespace vx::document {
namespace {

std::vector<std::string> paths(int n, const char* prefix = "/p/") {
    std::vector<std::string> r;
    for (int i = 0; i < n; ++i) r.push_back(prefix + std::to_string(i));
    return r;
}

TEST(RecentList, NewPathGoesFirstAndTheNinthDrops) {
    RecentList l(paths(9));
    EXPECT_TRUE(l.add("/new"));
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l.at(0), "/new");
    // The list was already full, so /p/0 to /p/7 moved down one place and /p/8 fell off the end.
    EXPECT_EQ(l.at(8), "/p/7");
    EXPECT_FALSE(l.contains("/p/8"));
}

TEST(RecentList, DuplicateLeavesTheListUnchanged) {
    RecentList l(paths(9));
    // A known path is refused, not moved to the front: /p/5 stays at index 5.
    EXPECT_FALSE(l.add("/p/5"));
    EXPECT_EQ(l.paths(), paths(9));
    EXPECT_TRUE(l.add("/P/5"));  // case-sensitive comparison
    EXPECT_EQ(l.at(0), "/P/5");
    RecentList e;
    EXPECT_TRUE(e.add("/a"));
    EXPECT_TRUE(e.add("/b"));
    EXPECT_EQ(e.paths(), (std::vector<std::string>{"/b", "/a"}));
}

TEST(RecentList, ParseKeepsEmptyLinesAndTrimsToNine) {
    EXPECT_EQ(RecentList::parse("a\r\n\r\nb\r\n").paths(), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(RecentList::parse("a\nb").paths(), (std::vector<std::string>{"a", "b"}));
    // The three leading bytes are the UTF-8 byte order mark, which must not become part of the
    // first path.
    EXPECT_EQ(RecentList::parse("\xEF\xBB\xBF/č/ř.jpg\r\n").paths(), (std::vector<std::string>{"/č/ř.jpg"}));
    EXPECT_TRUE(RecentList::parse("").empty());
    std::string twelve;
    for (const std::string& p : paths(12)) twelve += p + "\n";
    EXPECT_EQ(RecentList::parse(twelve).paths(), paths(9));
}

TEST(RecentList, WritesCrLfAndRoundTrips) {
    RecentList l({"/a b/č.jpg", "", "/c.png"});
    EXPECT_EQ(l.toText(), "/a b/č.jpg\r\n\r\n/c.png\r\n");
    const std::string dir = test::scratchDir("recent");
    const std::string file = dir + "/Recent.lst";
    ASSERT_TRUE(l.save(file));
    EXPECT_EQ(RecentList::load(file).paths(), l.paths());
    EXPECT_TRUE(RecentList::load(dir + "/missing.lst").empty());
    EXPECT_TRUE(RecentList::load(dir).empty());  // a folder cannot be read as a file

    // The default list lives in the same folder under the same name, so this save replaces the
    // three lines written above, as the byte check at the end shows.
    setProgramDir(dir);
    RecentList m({"/x"});
    ASSERT_TRUE(m.saveDefault());
    EXPECT_EQ(RecentList::loadDefault().paths(), m.paths());
    setProgramDir("");
    std::string bytes;
    ASSERT_TRUE(readFileBytes(file, bytes));
    EXPECT_EQ(bytes, "/x\r\n");
}

}  // namespace
}  // namespace vx::document
