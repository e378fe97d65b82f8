/*
 * Checks when a text is suspected of holding a secret, either through a keyword followed by a
 * value or through a word that looks like a credential, and how far into the text the check reads.
 */
#include "ai/Geheimnisverdacht.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using kx::Geheimnisverdacht::imText;

TEST(Geheimnisverdacht, KeywordsAndCredentialLikeWords)
{
    struct Fall {
        QString text;
        bool verdacht;
    };
    // In these cases a keyword needs a colon or equals sign after it, with spaces allowed between.
    // The words without a keyword probe length, digits, separators and letters beyond ASCII.
    const Fall faelle[] = {
        {u"Zugang zum Server\nPasswort: Sommer2026"_s, true},
        {u"api key = abc"_s, true},
        {u"API-KEY: abc"_s, true},
        {u"api_key=abc"_s, true},
        {u"apikey:abc"_s, true},
        {u"token   : abc"_s, true},
        {u"bypass=1"_s, true}, // the keyword may sit inside a longer word
        {u"Das Passwort liegt im Tresor."_s, false},
        {u"abcdefghi_12"_s, true},  // 12 characters, digit and underscore
        {u"abcdefgh_12"_s, false},  // 11 characters
        {u"https-server-2026-x"_s, false},
        {u"ordner/datei-2026-x"_s, false},
        {u"version.2026.release"_s, false},
        {u"sehr-lange-worte-ohne-ziffer"_s, false},
        {u"Grüße-aus-Köln-2026"_s, true},
        {QString(), false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(imText(f.text), f.verdacht) << f.text.toStdString();
}

TEST(Geheimnisverdacht, LooksOnlyAtTheFirst20000Characters)
{
    // The first text ends at 19990 + 8 = 19998 characters. In the second, ten spaces fill up the
    // 20000, so the keyword starts just past the limit.
    const QString fuell(19990, u'a');
    EXPECT_TRUE(imText(fuell + u" pwd=xyz"_s));
    EXPECT_FALSE(imText(fuell + u"          pwd=xyz"_s));
    // Characters, not code units: an emoji with a skin tone counts as one.
    QString emojis;
    // Each emoji takes four UTF-16 code units, so the keyword starts after 39980 units but only
    // 9995 characters.
    for (int i = 0; i < 9995; ++i)
        emojis += u"👋🏽"_s;
    EXPECT_TRUE(imText(emojis + u" pwd=xyz"_s));
}

} // namespace
