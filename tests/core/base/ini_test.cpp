// IniFile: names matched without regard to case, order kept, the first of repeated keys wins, and
// the same answers and bytes for a file of 100,000 keys as for a small one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/ini.h"

namespace vx {
namespace {

struct LookupCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: no such key
};
class IniLookup : public ::testing::TestWithParam<LookupCase> {};
TEST_P(IniLookup, FindsTheKeyAsTheClassicReaderDoes) {
    const LookupCase& c = GetParam();
    const IniFile ini = IniFile::parse(c.text);
    const auto v = ini.value(c.section, c.key);
    if (c.expected) {
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.expected);
    } else {
        EXPECT_FALSE(v.has_value()) << *v;
    }
    EXPECT_EQ(ini.hasKey(c.section, c.key), c.expected != nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    Ini, IniLookup,
    ::testing::Values(LookupCase{"exact", "[Base]\nSkin=Blue\n", "Base", "Skin", "Blue"},
                      LookupCase{"key_case", "[Base]\nSkin=Blue\n", "Base", "sKIN", "Blue"},
                      LookupCase{"section_case", "[bAsE]\nSkin=Blue\n", "BASE", "skin", "Blue"},
                      LookupCase{"value_case_kept", "[Base]\nSkin=bLuE\n", "Base", "Skin", "bLuE"},
                      LookupCase{"first_of_repeated_wins", "[Base]\nA=1\nB=2\nA=3\n", "Base", "A", "1"},
                      LookupCase{"repeat_in_other_case", "[Base]\nKey=first\nKEY=second\n", "Base", "key", "first"},
                      LookupCase{"section_met_twice", "[S]\nA=1\n[T]\nB=2\n[s]\nC=3\nA=4\n", "S", "C", "3"},
                      LookupCase{"section_met_twice_first_value", "[S]\nA=1\n[T]\nB=2\n[s]\nA=4\n", "S", "A", "1"},
                      LookupCase{"other_section", "[S]\nA=1\n[T]\nB=2\n", "S", "B", nullptr},
                      LookupCase{"missing_section", "[S]\nA=1\n", "T", "A", nullptr},
                      LookupCase{"spaces_trimmed", "[ S ]\n  A  =  x y  \n", "S", "A", "x y"},
                      LookupCase{"prefix_is_not_the_key", "[S]\nAB=1\n", "S", "A", nullptr},
                      LookupCase{"non_ascii_bytes_exact", "[S]\n\xC5\xA0kin=1\n", "S", "\xC5\xA0kin", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ini, WritingReplacesInPlaceAndAppendsNewKeys) {
    IniFile ini = IniFile::parse("[Base]\r\nWindow=Max\r\nSkin=Blue\r\n[Other]\r\nA=1\r\n");
    ini.writeString("BASE", "window", "Custom");  // replaced where it stands, first spelling kept
    ini.writeString("Base", "MyTab", "2");        // appended to its section
    ini.writeString("New", "K", "v");             // a new section at the end
    EXPECT_EQ(ini.toText(), "[Base]\r\nWindow=Custom\r\nSkin=Blue\r\nMyTab=2\r\n\r\n[Other]\r\nA=1\r\n\r\n[New]\r\nK=v\r\n");
}

TEST(Ini, ErasingKeepsTheLaterKeysFindable) {
    IniFile ini = IniFile::parse("[S]\nA=1\nB=2\nC=3\nD=4\n");
    ini.eraseKey("s", "b");
    EXPECT_FALSE(ini.hasKey("S", "B"));
    EXPECT_EQ(ini.readString("S", "C"), "3");
    EXPECT_EQ(ini.readString("S", "D"), "4");
    ini.writeString("S", "C", "30");
    ini.writeString("S", "B", "20");  // back, now at the end
    EXPECT_EQ(ini.keys("S"), (std::vector<std::string>{"A", "C", "D", "B"}));
    EXPECT_EQ(ini.toText(), "[S]\r\nA=1\r\nC=30\r\nD=4\r\nB=20\r\n");
    ini.eraseKey("S", "missing");
    ini.eraseKey("Missing", "A");
    EXPECT_EQ(ini.keys("S").size(), 4u);
}

TEST(Ini, CopiesAreIndependent) {
    IniFile a = IniFile::parse("[S]\nA=1\n");
    IniFile b = a;
    b.writeString("S", "A", "2");
    b.writeString("S", "B", "3");
    EXPECT_EQ(a.readString("S", "A"), "1");
    EXPECT_FALSE(a.hasKey("S", "B"));
    EXPECT_EQ(b.readString("s", "a"), "2");
    EXPECT_EQ(b.readString("S", "B"), "3");
}

// A hand-edited Conf.ini of 100,000 keys: every key found under any case, repeats ignored, the
// text written back byte for byte.
TEST(Ini, HundredThousandKeysReadAndWriteBackExactly) {
    constexpr int kKeys = 100000;
    std::string canonical = "[Base]\r\n";
    for (int i = 0; i < kKeys; ++i) canonical += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
    canonical += "\r\n[Other]\r\nA=1\r\n";
    std::string text = canonical;
    // Repeats in another case, in a second [base] block: ignored, as the first value wins.
    text += "[base]\r\n";
    for (int i = 0; i < kKeys; i += 7) text += "KEY" + std::to_string(i) + "=repeat\r\n";

    IniFile ini = IniFile::parse(text);
    ASSERT_EQ(ini.keys("Base").size(), size_t(kKeys));
    for (int i = 0; i < kKeys; ++i) {
        const std::string k = std::to_string(i);
        ASSERT_EQ(ini.readString("Base", (i % 2 ? "kEy" : "Key") + k), "v" + k) << i;
    }
    EXPECT_FALSE(ini.hasKey("Base", "Key" + std::to_string(kKeys)));
    EXPECT_EQ(ini.toText(), canonical);

    for (int i = 0; i < kKeys; i += 3) ini.writeInteger("BASE", "key" + std::to_string(i), -i);
    ini.writeString("Base", "Added", "x");
    const std::vector<std::string> keys = ini.keys("Base");
    ASSERT_EQ(keys.size(), size_t(kKeys) + 1);
    EXPECT_EQ(keys[3], "Key3");  // the first spelling stays
    EXPECT_EQ(keys.back(), "Added");
    for (int i = 0; i < kKeys; ++i) {
        const std::string k = std::to_string(i);
        ASSERT_EQ(ini.readString("Base", "Key" + k), i % 3 ? "v" + k : std::to_string(-i)) << i;
    }
    const IniFile again = IniFile::parse(ini.toText());
    EXPECT_EQ(again.toText(), ini.toText());
}

}  // namespace
}  // namespace vx
