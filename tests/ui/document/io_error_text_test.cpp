/*
 * Checks the translation of English file errors into Czech sentences for the user, and the empty
 * result that marks a reason without a translation.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/document/io_error_text.h"

namespace vx::ui {
namespace {

// Reasons are recognised by a phrase inside them, not as whole texts, since they carry varying
// details such as "70000 x 70000". Where two phrases occur, one has to win: "truncated or damaged
// camera raw data" gives the truncated sentence, not the damaged one.
TEST(CzechIoReason, ReadersPhrasesFindTheirCzechSentence) {
    const struct {
        const char* reason;
        const char* czech;
    } cases[] = {
        {"file not found", "Soubor nebyl nalezen."},
        {"not a JPEG file (unrecognised content)", "Obsah souboru neodpovídá žádnému známému typu obrázku."},
        {"truncated PCX data", "Soubor je zkrácený (neúplný)."},
        {"not enough memory to read the picture", "Na obrázek není dost paměti."},
        {"PNG picture too large (70000 x 70000 pixels)", "Obrázek má příliš mnoho pixelů."},
        {"file too large (9 bytes; at most 8)", "Soubor je příliš velký."},
        {"bad TIFF data", "Soubor je poškozený."},
        {"truncated or damaged camera raw data", "Soubor je zkrácený (neúplný)."},
        {"unsupported bitmap depth 7", "Tento druh obrázku program nepodporuje."},
        {"cannot write pictures of this type", "Obrázky tohoto typu nelze ukládat."},
        {"EMF pictures (enhanced metafiles) cannot be opened: there is no EMF renderer",
         "Obrázky EMF (rozšířené metasoubory) nelze otevřít."},
        {"is a folder, not a picture file", "Je to složka, ne soubor s obrázkem."},
    };
    for (const auto& c : cases) EXPECT_EQ(czechIoReason(c.reason), QString::fromUtf8(c.czech)) << c.reason;
}

TEST(CzechIoReason, AnUnknownReasonIsLeftToTheCaller) {
    // Empty means "no translation", so the caller can tell it from a sentence and choose its own
    // text.
    EXPECT_TRUE(czechIoReason("libfoo: frobnication failed").isEmpty());
    EXPECT_TRUE(czechIoReason("").isEmpty());
}

}  // namespace
}  // namespace vx::ui
