#include "base/Isoliert.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// What the name opens ends with it; a closing isolate of its own that
// would end ours is dropped, so the text after the name keeps its order.
TEST(IsoliertTest, ANameNeverTurnsTheTextAfterIt)
{
    const std::pair<QString, QString> faelle[] = {
        {u"Bau"_s, u"\u2068Bau\u2069"_s},
        {u"a\u202Eb"_s, u"\u2068a\u202Eb\u2069"_s},                  // an override ends with our isolate
        {u"\u2069\u202Eexe"_s, u"\u2068\u202Eexe\u2069"_s},          // a stray close would end ours early
        {u"\u2066x"_s, u"\u2068\u2066x\u2069\u2069"_s},               // an isolate left open is closed,
        {u"\u2067x"_s, u"\u2068\u2067x\u2069\u2069"_s},               // whichever kind it is
        {u"\u2068x\u2068"_s, u"\u2068\u2068x\u2068\u2069\u2069\u2069"_s},
        {u"\u2066x\u2069y\u2069"_s, u"\u2068\u2066x\u2069y\u2069"_s}, // balanced stays, the extra close goes
    };
    for (const auto& [name, gezeigt] : faelle)
        EXPECT_EQ(isoliert(name), gezeigt) << name.toStdString();
}

TEST(IsoliertTest, NamesLoseEveryDirectionCharacter)
{
    EXPECT_EQ(ohneRichtungszeichen(u"Rechnung\u202Efdp.exe"_s), u"Rechnungfdp.exe"_s);
    EXPECT_EQ(ohneRichtungszeichen(u"\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069a"_s), u"a"_s);
    EXPECT_EQ(ohneRichtungszeichen(u"שלום Bau—Ä"_s), u"שלום Bau—Ä"_s) << "letters of either direction stay";
}

// A file or document name loses control characters and line breaks as well.
TEST(IsoliertTest, FileNamesLoseControlAndDirectionCharacters)
{
    EXPECT_EQ(reinerName(u"a\u001Bb\u0007c\u202Egpj.exe"_s), u"abcgpj.exe"_s);
    EXPECT_EQ(reinerName(u"\u0000\u007F\u0085\u2028\u2029\u200E\u200F\u061C\u202A\u202D\u2066\u2069x"_s), u"x"_s);
    EXPECT_EQ(reinerName(u"שלום Bau—Ä\t.pdf"_s), u"שלום Bau—Ä.pdf"_s);
}

} // namespace
} // namespace kx
