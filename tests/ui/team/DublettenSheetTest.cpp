/*
 * Tests the view that lists pairs of participants who look like the same person, by clicking its
 * buttons and reading its labels. The tests put participants into the project through aendern(),
 * build the view with blatt() and, where they need one certain pair, look it up by the key that
 * Project::duplikatPaarKey() makes from the two ids. What a click stores is read back through
 * aufPlatte(), what it shows is read from the widgets.
 */
#include "TeamFixture.h"

#include "support/Sprache.h"

#include "ui/kit/Kapsel.h"
#include "ui/team/BeteiligteDublettenView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class DublettenSheetTest : public TeamFixture {
protected:
    // The caller owns the view, so it lives as long as the variable in the test; in the loop over
    // roles that gives one view per case.
    std::unique_ptr<BeteiligteDublettenView> blatt()
    {
        auto b = std::make_unique<BeteiligteDublettenView>(zugriff());
        b->show();
        return b;
    }
    static QString seite(QWidget* paar, const char* welche, const char* feld)
    {
        auto* s = paar->findChild<QWidget*>(QString::fromLatin1(welche));
        auto* l = s ? s->findChild<QLabel*>(QString::fromLatin1(feld)) : nullptr;
        return l ? l->text() : u"<none>"_s;
    }
    static QPushButton* knopf(QWidget* paar, const char* name)
    {
        return paar->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

// English counts the pairs as one or many as German does.
TEST_F(DublettenSheetTest, ThePairCountReadsAsOneOrManyInEnglish)
{
    const Englisch englisch;
    const std::vector<Beteiligter> zwei{beteiligter(u"Jana"_s), beteiligter(u"Jana Oberholz"_s)};
    // Four participants could be combined in six ways, but only two pairs are expected: Jana with
    // Jana Oberholz, and the two spellings of Ole Sand that differ in case.
    const std::vector<Beteiligter> vier{beteiligter(u"Jana"_s), beteiligter(u"Jana Oberholz"_s), beteiligter(u"Ole Sand"_s),
                                        beteiligter(u"ole sand"_s)};
    aendern([&](Project& p) { p.beteiligte = zwei; });
    auto b = blatt();
    EXPECT_EQ(b->findChild<Kapsel*>(u"anzahl"_s)->sichtbarerText(), u"1 pair"_s);
    // The view is already open here, so the second count also shows that it follows a change of
    // the project without being built again.
    aendern([&](Project& p) { p.beteiligte = vier; });
    EXPECT_EQ(b->findChild<Kapsel*>(u"anzahl"_s)->sichtbarerText(), u"2 pairs"_s);
}

// Takes both ways to clear a pair: the Jana pair is swapped and merged, the Ole pair is marked as
// no duplicate. After that the view must show its empty text.
TEST_F(DublettenSheetTest, SwappedDirectionIsMergedAndNoDuplicateIsStoredOnce)
{
    Beteiligter kurz = beteiligter(u"Jana"_s);
    Beteiligter lang = beteiligter(u"Jana Oberholz"_s);
    Beteiligter zweiter = beteiligter(u"Ole Sand"_s);
    Beteiligter dritter = beteiligter(u"ole sand"_s);
    aendern([&](Project& p) { p.beteiligte = {kurz, lang, zweiter, dritter}; });
    auto b = blatt();
    ASSERT_EQ(b->paare().size(), 2);
    EXPECT_EQ(b->findChild<Kapsel*>(u"anzahl"_s)->sichtbarerText(), u"2 Paare"_s);
    EXPECT_TRUE(b->findChild<QLabel*>(u"leer"_s)->isHidden());
    EXPECT_TRUE(b->findChild<QPushButton*>(u"fertig"_s)->isDefault());

    // The key is made once and still finds the pair after each swap, so it does not depend on the
    // direction shown.
    const QString key = Project::duplikatPaarKey(kurz.id, lang.id);
    QWidget* paar = b->paar(key);
    ASSERT_NE(paar, nullptr);
    EXPECT_EQ(seite(paar, "quelle", "name"), u"Jana"_s);
    EXPECT_EQ(seite(paar, "ziel", "name"), u"Jana Oberholz"_s);
    EXPECT_EQ(seite(paar, "ziel", "kennung"), u"ABC-P2"_s);

    // Twice swapped is the first direction; once swapped merges the long name away.
    knopf(paar, "umkehren")->click();
    knopf(b->paar(key), "umkehren")->click();
    EXPECT_EQ(seite(b->paar(key), "quelle", "name"), u"Jana"_s);
    knopf(b->paar(key), "umkehren")->click();
    EXPECT_EQ(seite(b->paar(key), "quelle", "name"), u"Jana Oberholz"_s);
    EXPECT_TRUE(aufPlatte().keinDuplikatPaare.empty()) << "swapping saves nothing";
    // After three swaps lang is the source, and the source is the one that goes: four participants
    // become three, and kurz stays at index 0.
    knopf(b->paar(key), "uebernehmen")->click();
    Project p = aufPlatte();
    ASSERT_EQ(p.beteiligte.size(), 3u);
    EXPECT_EQ(p.beteiligte[0].id, kurz.id);
    EXPECT_EQ(b->paar(key), nullptr);

    const QString olesKey = Project::duplikatPaarKey(zweiter.id, dritter.id);
    knopf(b->paar(olesKey), "keinDuplikat")->click();
    EXPECT_EQ(aufPlatte().keinDuplikatPaare, std::vector<QString>{olesKey});
    // The same key a second time, now through the method: the stored list must still hold it once.
    b->keinDuplikat(olesKey);
    EXPECT_EQ(aufPlatte().keinDuplikatPaare, std::vector<QString>{olesKey});
    EXPECT_TRUE(b->paare().isEmpty());
    EXPECT_FALSE(b->findChild<QLabel*>(u"leer"_s)->isHidden());
    EXPECT_EQ(b->findChild<QLabel*>(u"leer"_s)->text(), u"Keine (weiteren) Dubletten erkannt — das Team ist sauber."_s);
    // With no pair left the count is hidden instead of reading zero.
    EXPECT_TRUE(b->findChild<Kapsel*>(u"anzahl"_s)->isHidden());
}

// A swapped or edited pair gets a new card; the card of every other pair stays as it is.
TEST_F(DublettenSheetTest, AChangeToOnePairKeepsTheCardsOfTheOthers)
{
    Beteiligter kurz = beteiligter(u"Jana"_s);
    Beteiligter lang = beteiligter(u"Jana Oberholz"_s);
    Beteiligter zweiter = beteiligter(u"Ole Sand"_s);
    Beteiligter dritter = beteiligter(u"ole sand"_s);
    aendern([&](Project& p) { p.beteiligte = {kurz, lang, zweiter, dritter}; });
    auto b = blatt();
    const QString janaKey = Project::duplikatPaarKey(kurz.id, lang.id);
    const QString olesKey = Project::duplikatPaarKey(zweiter.id, dritter.id);
    ASSERT_TRUE(b->paar(janaKey) && b->paar(olesKey));
    // A QPointer turns null when its widget is destroyed. A rebuilt card would therefore differ
    // from ole.data() even if it came to lie at the same address.
    const QPointer<QWidget> ole = b->paar(olesKey)->findChild<QWidget*>(u"paarKarte"_s);
    const QPointer<QWidget> jana = b->paar(janaKey)->findChild<QWidget*>(u"paarKarte"_s);
    ASSERT_TRUE(ole && jana);

    knopf(b->paar(janaKey), "umkehren")->click();
    EXPECT_EQ(seite(b->paar(janaKey), "quelle", "name"), u"Jana Oberholz"_s);
    EXPECT_EQ(b->paar(olesKey)->findChild<QWidget*>(u"paarKarte"_s), ole.data());

    // Index 1 is lang, so this edit touches the Jana pair alone.
    aendern([&](Project& p) { p.beteiligte[1].funktion = u"Bauleitung"_s; });
    EXPECT_EQ(b->paar(olesKey)->findChild<QWidget*>(u"paarKarte"_s), ole.data());
    QStringList texte;
    // Which side lang is on does not matter here, as findChildren() goes through the whole pair.
    for (const QLabel* l : b->paar(janaKey)->findChildren<QLabel*>())
        texte << l->text();
    EXPECT_TRUE(texte.contains(u"Bauleitung"_s));
}

TEST_F(DublettenSheetTest, SentenceShortensLongNamesAndCardsSumUpReferences)
{
    // 22 characters stay whole, 23 are cut to 20 and "…".
    Beteiligter quelle = beteiligter(u"Abcdefghij Klmnopqrstu"_s);
    Beteiligter ziel = beteiligter(u"Abcdefghij Klmnopqrstuv"_s);
    ProjektAufgabe eins;
    eins.id = QUuid::createUuid();
    eins.verantwortlichId = ziel.id;
    eins.zugewiesenId = ziel.id;
    ProjektAufgabe zwei;
    zwei.id = QUuid::createUuid();
    // This task names the target by text, without an id, and still counts. Both tasks together
    // give "2 verantwortet", while eins alone gives "1 zugewiesen".
    zwei.verantwortlich = ziel.name;
    aendern([&](Project& p) {
        p.beteiligte = {quelle, ziel};
        p.aufgaben = {eins, zwei};
    });
    auto b = blatt();
    ASSERT_EQ(b->paare().size(), 1);
    QWidget* paar = b->paare()[0];
    // U+2068 and U+2069 isolate each name, so that one written from right to left cannot reorder
    // the sentence around it.
    EXPECT_EQ(paar->findChild<QLabel*>(u"satz"_s)->text(),
              u"„\u2068Abcdefghij Klmnopqrstu\u2069“ geht auf in „\u2068Abcdefghij Klmnopqrs…\u2069“ — Name und Kennung des Ziels bleiben, alle Verweise wandern mit."_s);
    EXPECT_EQ(seite(paar, "ziel", "verweise"), u"2 verantwortet · 1 zugewiesen"_s);
    EXPECT_EQ(seite(paar, "quelle", "verweise"), u"keine Aufgaben-Verweise"_s);
}

// The role limits merging alone; swapping and marking as no duplicate stay possible in all three
// cases. A project without a role allows merging too.
TEST_F(DublettenSheetTest, OnlyAPlainProjectUserCannotMerge)
{
    struct Fall {
        std::optional<QString> rolle;
        bool darf;
    };
    aendern([&](Project& p) { p.beteiligte = {beteiligter(u"Jana Roth"_s), beteiligter(u"Jana Roth"_s)}; });
    for (const Fall& fall : {Fall{u"projekt_user"_s, false}, Fall{u"projekt_admin"_s, true}, Fall{std::nullopt, true}}) {
        aendern([&](Project& p) { p.serverRolle = fall.rolle; });
        auto b = blatt();
        ASSERT_EQ(b->paare().size(), 1);
        QWidget* paar = b->paare()[0];
        EXPECT_EQ(knopf(paar, "uebernehmen")->isEnabled(), fall.darf);
        EXPECT_EQ(knopf(paar, "uebernehmen")->toolTip(), fall.darf ? u"Führt die Zusammenlegung in der angezeigten Richtung aus"_s
                                                                   : u"Beteiligte zusammenlegen nur für Projekt-Admins"_s);
        EXPECT_TRUE(knopf(paar, "umkehren")->isEnabled());
        EXPECT_TRUE(knopf(paar, "keinDuplikat")->isEnabled());
    }
}

} // namespace
} // namespace kx::test
