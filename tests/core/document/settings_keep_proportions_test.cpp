#include <gtest/gtest.h>

#include <string>

#include "core/document/settings.h"

namespace vx::document {
namespace {

// The frame generator's "Zachovat poměr stran" flag survives a close and a start, both ways, and
// its key stands between Panel and Skinable.
TEST(ConfIniKeepProportions, RoundTripsBothStates) {
    for (bool keep : {true, false}) {
        Settings s;
        s.keepProportions = keep;
        IniFile ini = IniFile::parse("[Base]\nSaveProp=No\n");
        writeSettings(ini, s);
        const std::string text = ini.toText();
        EXPECT_NE(text.find(keep ? "SaveProp=Yes" : "SaveProp=No"), std::string::npos) << text;
        EXPECT_LT(text.find("Panel="), text.find("SaveProp="));
        EXPECT_LT(text.find("SaveProp="), text.find("Skinable="));
        EXPECT_EQ(readSettings(IniFile::parse(text)).keepProportions, keep);
    }
}

TEST(ConfIniKeepProportions, OnlyTheExactNoUnchecks) {
    struct Case {
        const char* text;
        bool keep;
    };
    for (const Case& c : {Case{"", true}, Case{"[Base]\nSaveProp=No\n", false}, Case{"[Base]\nSaveProp=no\n", true},
                          Case{"[Base]\nSaveProp=Yes\n", true}, Case{"[Base]\nSaveProp=\n", true},
                          Case{"[Base]\nSaveProp=0\n", true}})
        EXPECT_EQ(readSettings(IniFile::parse(c.text)).keepProportions, c.keep) << c.text;
}

}  // namespace
}  // namespace vx::document
