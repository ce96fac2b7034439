// writeFileAtomically over files the user already has: mode, owner, links and read-only files
// are respected, names up to the system's limit are written, and failures say why.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/file_util.h"
#include "support/test_support.h"

namespace vx {
namespace {

// A failed read becomes a marker text, so a comparison with the expected content fails and shows
// the reason.
std::string contents(const std::string& path) {
    std::string s;
    return readFileBytes(path, s) ? s : "<unreadable>";
}

// Uses lstat, so a symbolic link is described itself and not the file it points to; the link test
// relies on that. When the call fails the test is marked as failed but goes on with a zeroed
// struct.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Names in a folder, the temporary files included (they start with a dot).
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    // readdir promises no order, so the names are sorted to be compared with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The mode is set after the write, so it does not depend on the umask and may even forbid writing,
// as the read-only cases need. ASSERT_ macros return from the function they stand in, hence the
// void result; a failure here does not stop the calling test.
void makeFile(const std::string& path, const std::string& text, mode_t mode) {
    ASSERT_TRUE(writeFileAtomically(path, text));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

class ModeKept : public ::testing::TestWithParam<mode_t> {};
TEST_P(ModeKept, OverwritingKeepsThePermissionBits) {
    // to_string prints the mode in decimal, so 0644 works in atomic_mode_420; each mode has its
    // own folder, which keeps the name list below exact.
    const std::string dir = test::scratchDir("atomic_mode_" + std::to_string(GetParam()));
    const std::string path = dir + "/a.txt";
    makeFile(path, "old", GetParam());
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(contents(path), "new");
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(statOf(path).st_mode & 07777, GetParam());
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"a.txt"}) << "no temporary file is left";
}
// Test names may hold only letters, digits and underscores. The lambda lays the three octal digits
// out as decimal ones: 0640 gives 6 * 100 + 4 * 10 + 0, so mode_0640.
INSTANTIATE_TEST_SUITE_P(Files, ModeKept, ::testing::Values(0600, 0640, 0644, 0664, 0700, 0755, 0200),
                         [](const auto& info) { return "mode_0" + std::to_string((info.param >> 6 & 7) * 100 + (info.param >> 3 & 7) * 10 + (info.param & 7)); });

TEST(Files, NewFileTakesTheUmask) {
    const std::string dir = test::scratchDir("atomic_new");
    // The umask belongs to the whole process. It is put back before the ASSERT, which could leave
    // the test early and pass 027 on to later tests.
    const mode_t mask = ::umask(027);
    const bool ok = writeFileAtomically(dir + "/n.txt", "x");
    ::umask(mask);
    ASSERT_TRUE(ok);
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(statOf(dir + "/n.txt").st_mode & 07777, 0640u);
}

// Refused without touching the old file; the message names the file and the cause.
struct RefusedCase {
    // Becomes part of the scratch folder's name and the whole name of the test case, so it has to
    // be unique and hold only letters, digits and underscores.
    const char* name;
    mode_t mode;
    const char* cause;
};
class ReadOnlyRefused : public ::testing::TestWithParam<RefusedCase> {};
TEST_P(ReadOnlyRefused, LeavesTheFileAndSaysWhy) {
    const std::string dir = test::scratchDir(std::string("atomic_ro_") + GetParam().name);
    const std::string path = dir + "/r.txt";
    makeFile(path, "old", GetParam().mode);
    std::string why;
    // Renaming a new file over the old one needs write permission on the folder only, which is
    // given here, so the refusal must come from a check of the file's own mode.
    EXPECT_FALSE(writeFileAtomically(path, "new", &why));
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(statOf(path).st_mode & 07777, GetParam().mode);
    EXPECT_NE(why.find(path), std::string::npos) << why;
    EXPECT_NE(why.find(GetParam().cause), std::string::npos) << why;
    // A refused write must not leave its temporary file behind either.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"r.txt"});
}
// Root passes every permission check: the owner-write bit decides, as it does for the owner.
INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyRefused,
                         ::testing::Values(RefusedCase{"r_r_r", 0444, "read-only"}, RefusedCase{"r_only", 0400, "read-only"},
                                           RefusedCase{"group_writable", 0464, "read-only"},
                                           RefusedCase{"nothing", 0000, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Files, SymbolicLinksAreWrittenThrough) {
    const std::string dir = test::scratchDir("atomic_links");
    ASSERT_EQ(::mkdir((dir + "/real").c_str(), 0755), 0);
    makeFile(dir + "/real/target.txt", "old", 0600);
    struct Case {
        const char* link;
        const char* pointsTo;
        const char* target;  // the file that must hold the new bytes
    } const cases[] = {
        {"absolute.txt", nullptr, "real/target.txt"},  // nullptr: the absolute path of target
        {"relative.txt", "real/target.txt", "real/target.txt"},
        {"chain.txt", "relative.txt", "real/target.txt"},
        {"real/sibling.txt", "target.txt", "real/target.txt"},  // relative to the link's own folder
        {"dangling.txt", "real/made.txt", "real/made.txt"},     // the named file is made, as '>' does
    };
    // The order of the cases matters: chain.txt points to relative.txt, which the case before it
    // makes. Each case writes a text of its own, so content left by an earlier link cannot pass
    // for a new write.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = dir + "/" + c.link;
        const std::string to = c.pointsTo ? c.pointsTo : dir + "/real/target.txt";
        // symlink stores the text as given and does not look for the target, which is why the
        // dangling link and the loop below can be made.
        ASSERT_EQ(::symlink(to.c_str(), link.c_str()), 0);
        const std::string text = std::string("via ") + c.link;
        ASSERT_TRUE(writeFileAtomically(link, text));
        EXPECT_TRUE(S_ISLNK(statOf(link).st_mode)) << "the link stays a link";
        EXPECT_EQ(contents(dir + "/" + c.target), text);
    }
    // The target keeps its 0600 through the four writes that reached it by a link.
    EXPECT_EQ(statOf(dir + "/real/target.txt").st_mode & 07777, 0600u);
    EXPECT_EQ(namesIn(dir + "/real"), (std::vector<std::string>{"made.txt", "sibling.txt", "target.txt"}));

    // Two links that name each other never lead to a file, so the write has to give up with an
    // error and not follow them forever.
    ASSERT_EQ(::symlink("loop_b", (dir + "/loop_a").c_str()), 0);
    ASSERT_EQ(::symlink("loop_a", (dir + "/loop_b").c_str()), 0);
    std::string why;
    EXPECT_FALSE(writeFileAtomically(dir + "/loop_a", "x", &why));
    EXPECT_NE(why.find("symbolic links"), std::string::npos) << why;
}

TEST(Files, HardLinksStayOneFile) {
    const std::string dir = test::scratchDir("atomic_hard");
    makeFile(dir + "/one.txt", "old", 0640);
    ASSERT_EQ(::link((dir + "/one.txt").c_str(), (dir + "/two.txt").c_str()), 0);
    const ino_t inode = statOf(dir + "/one.txt").st_ino;
    // The long text comes first, so the second pass goes from 18 bytes to 5 and shows that no tail
    // of the old content stays.
    for (const std::string& text : {std::string("longer than before"), std::string("short")}) {
        ASSERT_TRUE(writeFileAtomically(dir + "/two.txt", text));
        EXPECT_EQ(contents(dir + "/one.txt"), text);
        // The same inode means the bytes were written into the existing file. A rename over
        // two.txt would give that name a new inode and leave one.txt with the old text.
        EXPECT_EQ(statOf(dir + "/two.txt").st_ino, inode);
        EXPECT_EQ(statOf(dir + "/one.txt").st_nlink, 2u);
        EXPECT_EQ(statOf(dir + "/one.txt").st_mode & 07777, 0640u);
    }
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"one.txt", "two.txt"}));
}

// The streaming form: pieces appended in order and one written back over earlier bytes give the
// same file as the whole content at once, through a new file, a replaced one and a hard link; a
// producer that throws leaves the old file and no temporary behind.
TEST(Files, StreamedContentIsWrittenLikeWholeContent) {
    const std::string dir = test::scratchDir("atomic_stream");
    // Builds a producer that holds its own copy of the text and feeds it to the sink in pieces of
    // three bytes, the last one shorter.
    auto produce = [](const std::string& text) {
        return [text](FileSink& sink) {
            sink.append("????", 4);
            for (size_t i = 0; i < text.size(); i += 3) sink.append(text.data() + i, std::min<size_t>(3, text.size() - i));
            sink.overwrite(0, "HEAD", 4);
        };
    };
    ASSERT_TRUE(writeFileAtomically(dir + "/new.txt", produce("first content")));
    EXPECT_EQ(contents(dir + "/new.txt"), "HEADfirst content");
    ASSERT_TRUE(writeFileAtomically(dir + "/new.txt", produce("again")));
    EXPECT_EQ(contents(dir + "/new.txt"), "HEADagain");

    makeFile(dir + "/one.txt", "old", 0640);
    ASSERT_EQ(::link((dir + "/one.txt").c_str(), (dir + "/two.txt").c_str()), 0);
    const ino_t inode = statOf(dir + "/one.txt").st_ino;
    for (const std::string& text : {std::string("longer than the old one"), std::string("short")}) {
        ASSERT_TRUE(writeFileAtomically(dir + "/two.txt", produce(text)));
        EXPECT_EQ(contents(dir + "/one.txt"), "HEAD" + text);
        EXPECT_EQ(statOf(dir + "/two.txt").st_ino, inode);
        EXPECT_EQ(statOf(dir + "/one.txt").st_nlink, 2u);
    }

    // The producer's exception reaches the caller unchanged and is not turned into a false result;
    // the bytes it had already appended must not show up in the file.
    EXPECT_THROW(writeFileAtomically(dir + "/new.txt", [](FileSink& sink) {
        sink.append("partial", 7);
        throw std::runtime_error("the producer gave up");
    }), std::runtime_error);
    EXPECT_EQ(contents(dir + "/new.txt"), "HEADagain");
    // Writing back past the end is a fault of the producer, refused as a failed write.
    std::string why;
    // Nothing was appended, so the sink ends at 0 and bytes 2 and 3 lie past it.
    EXPECT_FALSE(writeFileAtomically(dir + "/new.txt", [](FileSink& sink) { sink.overwrite(2, "xy", 2); }, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(contents(dir + "/new.txt"), "HEADagain");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"new.txt", "one.txt", "two.txt"}));
}

TEST(Files, OwnerAndGroupAreKeptWhereAllowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    const std::string dir = test::scratchDir("atomic_owner");
    const std::string path = dir + "/o.txt";
    makeFile(path, "old", 0644);
    // Ids that need no account on the system and are unlikely to be the process's own, so they can
    // only be there afterwards if the write kept them.
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(statOf(path).st_uid, 4321u);
    EXPECT_EQ(statOf(path).st_gid, 8765u);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0644u);

    // A set-group-id folder gives new files its group; the replaced file keeps its own.
    const std::string shared = dir + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0775), 0);
    ASSERT_EQ(::chown(shared.c_str(), 0, 8765), 0);
    // mkdir filters its mode through the umask and need not honour the set-group-id bit, so the
    // full mode is set here.
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    const std::string mine = shared + "/mine.txt";
    makeFile(mine, "old", 0644);
    // Gives the file a group other than the folder's. A temporary file made in this folder would
    // start with 8765, so the write has to restore the old group.
    ASSERT_EQ(::chown(mine.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_TRUE(writeFileAtomically(mine, "new"));
    EXPECT_EQ(statOf(mine).st_gid, ::getegid());
}

// The temporary name does not grow with the target's: any name the folder takes can be written.
class LongNames : public ::testing::TestWithParam<size_t> {};
TEST_P(LongNames, UpToTheSystemsLimit) {
    const std::string dir = test::scratchDir("atomic_long_" + std::to_string(GetParam()));
    // pathconf gives -1 when there is no fixed limit; the test then expects each length to be
    // written.
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    // The four bytes of ".png" count too, so the whole name is exactly as long as the parameter
    // says.
    const std::string name = std::string(GetParam() - 4, 'n') + ".png";
    const std::string path = dir + "/" + name;
    std::string why;
    const bool ok = writeFileAtomically(path, "first", &why);
    // With the common limit of 255 only the 256-byte name takes this branch. The system's own
    // error text has to reach the caller, and the folder must stay empty.
    if (limit > 0 && GetParam() > size_t(limit)) {
        EXPECT_FALSE(ok);
        EXPECT_NE(why.find("File name too long"), std::string::npos) << why;
        EXPECT_TRUE(namesIn(dir).empty());
        return;
    }
    ASSERT_TRUE(ok) << why;
    ASSERT_TRUE(writeFileAtomically(path, "second", &why)) << why;  // and over itself
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{name});
}
// The lengths close to 255 catch a temporary name built from the target's: 250 bytes with a suffix
// of six would make 256 and fail, although the target itself is allowed.
INSTANTIATE_TEST_SUITE_P(Files, LongNames, ::testing::Values(size_t(100), size_t(241), size_t(250), size_t(255), size_t(256)),
                         [](const auto& info) { return "bytes_" + std::to_string(info.param); });

// Each kind of target that cannot be written has to be refused with its own cause. For /dev/null
// this matters most under root, where a rename over it would put a plain file in place of the
// device.
TEST(Files, FailuresNameTheirCause) {
    const std::string dir = test::scratchDir("atomic_causes");
    ASSERT_EQ(::mkdir((dir + "/folder").c_str(), 0755), 0);
    makeFile(dir + "/plain.txt", "x", 0644);
    struct Case {
        std::string path, cause;
    } const cases[] = {
        {dir + "/no/such/folder/a.txt", "No such file or directory"},
        {dir + "/folder", "is a folder"},
        {dir + "/plain.txt/inside.txt", "Not a directory"},
        {"/dev/null", "not a regular file"},
        {"", "no file name"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(writeFileAtomically(c.path, "x", &why)) << c.path;
        // Some causes are the system's error texts, so they match only while messages are in
        // English, as in the C locale a program starts with.
        EXPECT_NE(why.find(c.cause), std::string::npos) << c.path << ": " << why;
    }
    // plain.txt was used as if it were a folder in one of the paths and must come out unchanged.
    EXPECT_EQ(contents(dir + "/plain.txt"), "x");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"folder", "plain.txt"}));
}

}  // namespace
}  // namespace vx
