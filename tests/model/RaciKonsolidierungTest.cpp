/*
 * Checks how a proposed consolidation of the RACI matrix is applied once confirmed. A proposal
 * refers to rows by their index in the list that was sent, but the matrix may have changed since
 * then. matrixNachBestaetigung() therefore takes both the current and the sent rows, puts the new
 * rows first and appends the current rows that the proposal did not account for. Most checks
 * compare just the aufgabe texts, in order.
 */
#include "model/RaciKonsolidierung.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

using Zeile = RaciKonsolidierung::Zeile;
using Entfernt = RaciKonsolidierung::Entfernt;

// Every call makes a new id, so two rows with equal text are equal in content only.
RACIEintrag row(const QString& aufgabe, const QString& r = u"Anna"_s)
{
    return {.id = QUuid::createUuid(), .aufgabe = aufgabe, .responsible = r, .accountable = u"Ben"_s};
}

// quellen holds zero-based indices into the sent list: {0, 1} means that this row replaces the
// first two rows sent.
Zeile neu(const QString& aufgabe, std::vector<qint64> quellen = {})
{
    return {.aufgabe = aufgabe, .responsible = u"Cem"_s, .quellen = std::move(quellen)};
}

QStringList aufgaben(const std::vector<RACIEintrag>& rows)
{
    QStringList out;
    for (const RACIEintrag& r : rows)
        out.append(r.aufgabe);
    return out;
}

// The matrix as sent: four rows, 0 to 3.
const std::vector<RACIEintrag>& gesendet()
{
    // Static, so the ids stay the same across calls and rows can be recognised by id; the re-read
    // case below replaces the ids deliberately.
    static const std::vector<RACIEintrag> rows{row(u"Konzept"_s), row(u"Konzept Review"_s), row(u"Altlast"_s),
                                               row(u"Test"_s)};
    return rows;
}

} // namespace

TEST(RaciKonsolidierung, ReplacesOnlyTheRowsTheAnswerAccountsFor)
{
    const auto& s = gesendet();
    const RACIEintrag spaeter = row(u"Neu nach Anfrage"_s);
    // The same rows as re-read from disk: same content, fresh ids.
    std::vector<RACIEintrag> neuGelesen;
    for (RACIEintrag r : s) {
        r.id = QUuid::createUuid();
        neuGelesen.push_back(r);
    }
    struct Fall {
        const char* name;
        std::vector<RACIEintrag> aktuell;
        RaciKonsolidierung vorschlag;
        QStringList erwartet;
    };
    // In the first case rows 0 and 1 merge and row 2 is dropped, so only "Test" is kept behind the
    // new row. A proposed row without a deliverable uses up none of its sources: the blank rows
    // naming 3 and 2 leave "Test" and "Altlast" in place. An index of -1 or 4, or a removal with
    // no number, has no effect, yet the row "X" that carries such indices is still added.
    const std::vector<Fall> faelle{
        {"merge and drop, unnamed row stays",
         s,
         {.zeilen = {neu(u"Konzept gesamt"_s, {0, 1})}, .entfernt = {{.nummer = 2, .grund = u"erledigt"_s}}},
         {u"Konzept gesamt"_s, u"Test"_s}},
        {"every row named: the matrix is the proposal",
         s,
         {.zeilen = {neu(u"Konzept gesamt"_s, {0, 1}), neu(u"Test"_s, {3})}, .entfernt = {{.nummer = 2}}},
         {u"Konzept gesamt"_s, u"Test"_s}},
        {"row added after the request stays, in its place among the kept",
         {s[0], spaeter, s[1], s[2], s[3]},
         {.zeilen = {neu(u"Konzept gesamt"_s, {0, 1, 2, 3})}},
         {u"Konzept gesamt"_s, u"Neu nach Anfrage"_s}},
        {"row deleted after the request does not come back",
         {s[1], s[2], s[3]},
         {.zeilen = {neu(u"Konzept gesamt"_s, {0, 1})}},
         {u"Konzept gesamt"_s, u"Altlast"_s, u"Test"_s}},
        {"blank proposed row is not stored and its sources stay",
         s,
         {.zeilen = {neu(u"Konzept gesamt"_s, {0, 1}), neu(u" \t"_s, {3}), Zeile{.quellen = std::vector<qint64>{2}}}},
         {u"Konzept gesamt"_s, u"Altlast"_s, u"Test"_s}},
        {"numbers outside the sent list name nothing",
         s,
         {.zeilen = {neu(u"X"_s, {-1, 4, 9})}, .entfernt = {{.nummer = -1}, {.nummer = 4}, {}}},
         {u"X"_s, u"Konzept"_s, u"Konzept Review"_s, u"Altlast"_s, u"Test"_s}},
        {"rows re-read with fresh ids are matched by content",
         neuGelesen,
         {.zeilen = {neu(u"Konzept gesamt"_s, {0, 1})}, .entfernt = {{.nummer = 3}}},
         {u"Konzept gesamt"_s, u"Altlast"_s}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Argument order matters: the current matrix comes first, then the list the indices refer
        // to.
        EXPECT_EQ(aufgaben(f.vorschlag.matrixNachBestaetigung(f.aktuell, s)), f.erwartet);
    }
}

TEST(RaciKonsolidierung, EqualRowsAreMatchedOnceEach)
{
    // Two identical rows were sent; only the first is merged. After a re-read
    // (fresh ids) exactly one of them must stay.
    const std::vector<RACIEintrag> sent{row(u"Doppelt"_s), row(u"Doppelt"_s)};
    std::vector<RACIEintrag> aktuell = sent;
    // With fresh ids only the content is left to match on, and both rows have the same. Source 0
    // may claim one of them, not both.
    for (RACIEintrag& r : aktuell)
        r.id = QUuid::createUuid();
    const RaciKonsolidierung k{.zeilen = {neu(u"Eins"_s, {0})}};
    EXPECT_EQ(aufgaben(k.matrixNachBestaetigung(aktuell, sent)), (QStringList{u"Eins"_s, u"Doppelt"_s}));
}

// Outer blanks go from the deliverable alone. The people cells are taken over as proposed, even if
// they hold nothing but blanks, and cells without a proposal become empty. The new row does not
// inherit the id of its source.
TEST(RaciKonsolidierung, NewRowsTrimTheDeliverableOnlyAndGetFreshIds)
{
    const RaciKonsolidierung k{.zeilen = {Zeile{.aufgabe = u"  Go-Live\t"_s,
                                                .responsible = u"  "_s,
                                                .accountable = u" Eva "_s,
                                                .quellen = std::vector<qint64>{0}}}};
    const std::vector<RACIEintrag> sent{row(u"Go-Live alt"_s)};
    const std::vector<RACIEintrag> out = k.matrixNachBestaetigung(sent, sent);
    // Stops here if the count is wrong, because out[0] is read next.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].aufgabe, u"Go-Live"_s);
    EXPECT_EQ(out[0].responsible, u"  "_s);
    EXPECT_EQ(out[0].accountable, u" Eva "_s);
    EXPECT_EQ(out[0].consulted, QString());
    EXPECT_EQ(out[0].informed, QString());
    EXPECT_FALSE(out[0].id.isNull());
    EXPECT_NE(out[0].id, sent[0].id);
}

TEST(RaciKonsolidierung, UsableOnlyWithADeliverableThatIsNotBlank)
{
    struct Fall {
        RaciKonsolidierung k;
        bool brauchbar;
    };
    // One usable row is enough, even next to a row with nothing set. Blanks and tabs count as
    // empty but "\n" does not, so QString::trimmed(), which also strips line breaks, would give
    // the wrong answer for the last case.
    const std::vector<Fall> faelle{
        {{}, false},
        {{.zeilen = {Zeile{}, neu(u""_s), neu(u" \t "_s)}}, false},
        {{.zeilen = {Zeile{}, neu(u"A"_s)}}, true},
        // Line breaks are text, not blanks.
        {{.zeilen = {neu(u"\n"_s)}}, true},
    };
    for (std::size_t i = 0; i < faelle.size(); ++i)
        EXPECT_EQ(faelle[i].k.hatBrauchbareZeile(), faelle[i].brauchbar) << "Fall " << i;
}
