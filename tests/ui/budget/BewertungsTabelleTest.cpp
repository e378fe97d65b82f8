#include "support/TextFang.h"
#include "ui/budget/BewertungsTabelle.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// What the table paints at `breite`: each text as drawn, "…" where cut.
QStringList gemalt(BewertungsTabelle& tabelle, int breite)
{
    tabelle.resize(breite, tabelle.sizeHint().height());
    TextFang fang;
    tabelle.render(&fang);
    QStringList out;
    for (const TextFang::Text& t : fang.texte)
        out << t.text;
    return out;
}

BewertungsTabelle::Zeile zeile(const QString& erster, const QString& zweiter)
{
    return {.erster = erster, .zweiter = zweiter, .kennzahlen = {.n = 2, .imRahmen = 1, .geschaetztPT = 4, .geleistetPT = 5}};
}

// A wide table shows a long skill whole instead of cutting it while its
// first column stands half empty; where the room is short, both columns
// keep a readable start.
TEST(BewertungsTabelleTest, AWideTableCutsNoSkillAndANarrowOneKeepsBothStarts)
{
    BewertungsTabelle tabelle({u"Kategorie"_s, u"Skill"_s, u"n"_s, u"Treffer"_s, u"Abw."_s, u"Ø-Ist"_s});
    const QString skill = u"Mobile / App-Frontend mit Offline-Synchronisation"_s;
    tabelle.setZeilen({zeile(u"Umsetzung"_s, u"Backend / Java"_s), zeile(u"Design"_s, skill)});

    for (const int breite : {900, 1300}) {
        SCOPED_TRACE(breite);
        const QStringList texte = gemalt(tabelle, breite);
        EXPECT_TRUE(texte.contains(skill)) << texte.join(u" | "_s).toStdString();
        EXPECT_TRUE(texte.contains(u"Umsetzung"_s));
    }

    const QStringList schmal = gemalt(tabelle, 420);
    const auto beginnt = [&](const QString& ganz) {
        return std::ranges::any_of(schmal, [&](const QString& t) {
            return t.endsWith(QChar(0x2026)) && t.size() > 4 && ganz.startsWith(t.chopped(1));
        }) || schmal.contains(ganz);
    };
    EXPECT_TRUE(beginnt(skill)) << schmal.join(u" | "_s).toStdString();
    EXPECT_TRUE(beginnt(u"Umsetzung"_s)) << schmal.join(u" | "_s).toStdString();
}

// Each heading stands whole in its column: a narrow column never cuts its
// heading through a letter ("Kategori").
TEST(BewertungsTabelleTest, EveryHeadingFitsItsColumn)
{
    BewertungsTabelle tabelle({u"Person"_s, u"Kategorie"_s, u"n"_s, u"Treffer"_s, u"Abw."_s, QString()});
    tabelle.setZeilen({zeile(u"Jonas Brenner"_s, u"Umsetzung"_s), zeile(u"Tobias Wendel-Hagenbeck"_s, u"Design"_s)});
    const int nSpalte = tabelle.fontMetrics().horizontalAdvance(u"00000"_s);
    for (const int breite : {340, 360, 420, 900}) {
        SCOPED_TRACE(breite);
        tabelle.resize(breite, tabelle.sizeHint().height());
        TextFang fang;
        tabelle.render(&fang);
        ASSERT_GE(fang.texte.size(), 3u);
        // The headings come first; "n" stands at the right end of the third column.
        const TextFang::Text& zweite = fang.texte[1];
        const TextFang::Text& n = fang.texte[2];
        ASSERT_EQ(n.text, u"n"_s);
        const int dritteBeginn = int(n.punkt.x()) + QFontMetrics(n.font).horizontalAdvance(n.text) - nSpalte;
        EXPECT_EQ(zweite.text, u"Kategorie"_s);
        EXPECT_LE(zweite.punkt.x() + QFontMetrics(zweite.font).horizontalAdvance(zweite.text), dritteBeginn)
            << "\"" << zweite.text.toStdString() << "\"";
    }
}

} // namespace
} // namespace kx::test
