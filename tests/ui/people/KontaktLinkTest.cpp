/*
 * Runs tables of typed contact texts through KontaktLink::mail and KontaktLink::telefon and
 * compares the optional URL each returns. A row with std::nullopt means that the text yields no
 * URL, not an empty one.
 */
#include "model/KontaktLink.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

TEST(KontaktLinkTest, MailLinksAreMadeOnlyFromPlainAddresses)
{
    struct Fall {
        QString adresse;
        std::optional<QString> link;
    };
    // One character such as '?', '&', '/', '#', '%', a blank or a control character refuses the
    // whole address; nothing is trimmed to rescue the rest.
    const Fall faelle[] = {
        {u"ada@firma.example"_s, u"mailto:ada@firma.example"_s},
        {u"Ada.Lovelace+pl@büro.example"_s, u"mailto:Ada.Lovelace+pl@büro.example"_s},
        {QString(), std::nullopt},
        {u"ada@firma.example?attach=/etc/passwd"_s, std::nullopt},
        {u"a@b.example&attach=~/.ssh/id_rsa"_s, std::nullopt},
        {u"a@b.example/x"_s, std::nullopt},
        {u"a @b.example"_s, std::nullopt},
        {u"a@b.example\n"_s, std::nullopt},
        {u"a@b.example\u0007"_s, std::nullopt},
        {u"a@b.example#x"_s, std::nullopt},
        {u"a%3Fattach@b.example"_s, std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.adresse.toStdString());
        const auto url = KontaktLink::mail(f.adresse);
        // Ends the test on a mismatch, so *f.link below is read only when it holds a value.
        ASSERT_EQ(url.has_value(), f.link.has_value());
        if (url) {
            EXPECT_EQ(url->toString(), *f.link);
            EXPECT_TRUE(url->query().isEmpty());
        }
    }
}

TEST(KontaktLinkTest, PhoneLinksDropWhitespaceAndTakeDialCharactersOnly)
{
    struct Fall {
        QString nummer;
        std::optional<QString> link;
    };
    // Brackets, dots and hyphens stay while whitespace goes, so "(030) 12-34.5\t6" becomes
    // tel:(030)12-34.56; without a digit, as in "+-()", there is no link.
    const Fall faelle[] = {
        {u"+49 30 1234 567"_s, u"tel:+49301234567"_s},
        {u"(030) 12-34.5\t6"_s, u"tel:(030)12-34.56"_s},
        {u"*31#"_s, u"tel:*31%23"_s},
        {QString(), std::nullopt},
        {u"   "_s, std::nullopt},
        {u"+-()"_s, std::nullopt},
        {u"0301234?x=1"_s, std::nullopt},
        {u"030 / 1234"_s, std::nullopt},
        {u"javascript:alert(1)"_s, std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nummer.toStdString());
        const auto url = KontaktLink::telefon(f.nummer);
        ASSERT_EQ(url.has_value(), f.link.has_value());
        // Encoded, '#' reads %23: it belongs to the number and starts no fragment.
        if (url)
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), *f.link);
    }
}

} // namespace
} // namespace kx
