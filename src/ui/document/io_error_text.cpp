/*
 * Translates the English reasons of the picture readers and writers through an ordered phrase
 * table. The first row that matches decides, so the order of the rows is part of the logic: a new
 * phrase must stand above any shorter or more general one that would also match.
 */
#include "io_error_text.h"

#include <string_view>

namespace vx::ui {

namespace {

// One table row. Starts compares only the beginning of the reason, Contains searches all of it;
// both are case-sensitive, so "Bad header" does not match "bad ".
struct Phrase {
    enum Match { Starts, Contains } match;
    std::string_view words;
    const char* czech;
};

// Most specific first: "not enough memory" before the generic "not a".
const Phrase kPhrases[] = {
    {Phrase::Starts, "file not found", "Soubor nebyl nalezen."},
    {Phrase::Starts, "is a folder", "Je to složka, ne soubor s obrázkem."},
    {Phrase::Starts, "is a pipe", "Je to roura, ne soubor s obrázkem."},
    {Phrase::Starts, "is a device", "Je to zařízení, ne soubor s obrázkem."},
    {Phrase::Starts, "is not a regular file", "Není to běžný soubor."},
    {Phrase::Starts, "empty file", "Soubor je prázdný."},
    {Phrase::Starts, "file too large", "Soubor je příliš velký."},
    {Phrase::Starts, "cannot read the file", "Soubor nelze přečíst."},
    {Phrase::Contains, "memory", "Na obrázek není dost paměti."},
    {Phrase::Contains, "picture too large", "Obrázek má příliš mnoho pixelů."},
    {Phrase::Contains, "truncated", "Soubor je zkrácený (neúplný)."},
    {Phrase::Contains, "cut ", "Soubor je zkrácený (neúplný)."},
    {Phrase::Starts, "cannot write pictures of this type", "Obrázky tohoto typu nelze ukládat."},
    {Phrase::Starts, "no file extension", "Název souboru nemá příponu, podle které by se zvolil typ obrázku."},
    {Phrase::Starts, "cannot write", "Soubor nelze zapsat."},
    {Phrase::Contains, "EMF", "Obrázky EMF (rozšířené metasoubory) nelze otevřít."},
    {Phrase::Starts, "not a", "Obsah souboru neodpovídá žádnému známému typu obrázku."},
    {Phrase::Starts, "unsupported", "Tento druh obrázku program nepodporuje."},
    {Phrase::Starts, "bad ", "Soubor je poškozený."},
    {Phrase::Contains, "damaged", "Soubor je poškozený."},
    {Phrase::Contains, "corrupt", "Soubor je poškozený."},
    {Phrase::Starts, "cannot decode", "Obrázek nelze dekódovat."},
};

}  // namespace

// For "cannot write pictures of this type" the row with the full phrase wins; were the plain
// "cannot write" row above it, the user would read that the file cannot be written.
QString czechIoReason(const std::string& reason) {
    const std::string_view r(reason);
    for (const Phrase& p : kPhrases) {
        // substr() stops at the end of a reason shorter than the phrase, so the comparison simply
        // fails.
        const bool hit = p.match == Phrase::Starts ? r.substr(0, p.words.size()) == p.words
                                                   : r.find(p.words) != std::string_view::npos;
        if (hit) return QString::fromUtf8(p.czech);
    }
    // DocumentFiles::showError tests for this empty string and then keeps the exception's own
    // text.
    return {};
}

}  // namespace vx::ui
