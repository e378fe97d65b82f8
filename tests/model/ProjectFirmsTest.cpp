/*
 * Checks how a Project keeps its firms and the organisation text of its participants in step.
 * firmenAbgleichen links each participant to a firm by comparing names, creates firms that are
 * lacking, and reports whether it changed anything. A participant already linked to an existing
 * firm takes over that firm's name as text, so new links need a second run to settle.
 * firmenZusammenfuehren merges one firm into another and updates links and text at once.
 */
#include "model/Project.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Leaves firmaId unset, so a link can only come from matching the organisation text, unless a test
// sets one.
Beteiligter mitOrganisation(const QString& organisation)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = QStringLiteral("Teilnehmer");
    b.organisation = organisation;
    return b;
}

// The default role differs from sonstige, the role that firmenAbgleichen gives to firms it
// creates.
ProjektFirma firma(const QString& name, const QString& notizen = QString(),
                   ProjektFirma::Rolle rolle = ProjektFirma::Rolle::auftraggeber)
{
    return {.id = QUuid::createUuid(), .name = name, .rolle = rolle, .notizen = notizen};
}

TEST(FirmenAbgleichen, SpellingsOfOneFirmShareItAndTheTextFollowsOnTheNextRun)
{
    Project p;
    p.beteiligte = {mitOrganisation(QStringLiteral("Nordwerk AG")), mitOrganisation(QStringLiteral("NORDWERK-AG"))};
    // The first participant's spelling creates the firm. The second matches it because case and
    // the hyphen do not count, so no second firm appears.
    EXPECT_TRUE(p.firmenAbgleichen());
    ASSERT_EQ(p.firmen.size(), 1u);
    EXPECT_EQ(p.firmen[0].name, "Nordwerk AG");
    EXPECT_EQ(p.firmen[0].rolle, ProjektFirma::Rolle::sonstige);
    EXPECT_EQ(p.firmen[0].notizen, "");
    EXPECT_EQ(p.beteiligte[0].firmaId, p.firmen[0].id);
    EXPECT_EQ(p.beteiligte[1].firmaId, p.firmen[0].id);
    // This run only set the link. The text is left alone until a run that finds the link already
    // in place.
    EXPECT_EQ(p.beteiligte[1].organisation, "NORDWERK-AG");

    EXPECT_TRUE(p.firmenAbgleichen());
    EXPECT_EQ(p.beteiligte[1].organisation, "Nordwerk AG");
    const Project stabil = p;
    // Once links and texts agree, a run must return false and change nothing, so repeated calls
    // come to rest.
    EXPECT_FALSE(p.firmenAbgleichen());
    EXPECT_EQ(p, stabil);
}

TEST(FirmenAbgleichen, SurroundingSpacesAreTrimmedButLineBreaksStay)
{
    Project p;
    p.beteiligte = {mitOrganisation(QStringLiteral(" \tNordwerk AG\u00A0 ")), mitOrganisation(QStringLiteral("Südbau\n"))};
    EXPECT_TRUE(p.firmenAbgleichen());
    // Space, tab and no-break space are cut from the name of the new firm, while the trailing line
    // break remains part of it. The participant's own text still has its spaces after this run.
    ASSERT_EQ(p.firmen.size(), 2u);
    EXPECT_EQ(p.firmen[0].name, "Nordwerk AG");
    EXPECT_EQ(p.firmen[1].name, QStringLiteral("Südbau\n"));
    EXPECT_EQ(p.beteiligte[0].organisation, QStringLiteral(" \tNordwerk AG\u00A0 "));
}

TEST(FirmenAbgleichen, DanglingLinkIsRepairedInTheSameRun)
{
    Project p;
    const ProjektFirma vorhanden = firma(QStringLiteral("Südbau GmbH"));
    p.firmen = {vorhanden};
    // Differs from the stored firm in case and in the umlaut, and must still find it.
    Beteiligter verwaist = mitOrganisation(QStringLiteral("sudbau gmbh"));
    verwaist.firmaId = QUuid::createUuid();
    Beteiligter neu = mitOrganisation(QStringLiteral("Ostplan"));
    neu.firmaId = QUuid::createUuid();
    Beteiligter leer = mitOrganisation(QString());
    leer.firmaId = QUuid::createUuid();
    p.beteiligte = {verwaist, neu, leer, mitOrganisation(QString())};

    // A link to a firm that does not exist counts as no link. It is replaced by a match, then by a
    // new firm, and is cleared when there is no text to go by.
    EXPECT_TRUE(p.firmenAbgleichen());
    ASSERT_EQ(p.firmen.size(), 2u);
    EXPECT_EQ(p.beteiligte[0].firmaId, vorhanden.id);
    EXPECT_EQ(p.firmen[1].name, "Ostplan");
    EXPECT_EQ(p.beteiligte[1].firmaId, p.firmen[1].id);
    EXPECT_FALSE(p.beteiligte[2].firmaId.has_value());
    EXPECT_FALSE(p.beteiligte[3].firmaId.has_value());
}

TEST(FirmenAbgleichen, PunctuationOnlyMatchesTheFirstFirmWithoutLettersOrDigits)
{
    Project p;
    p.firmen = {firma(QStringLiteral("Nordwerk")), firma(QStringLiteral("--")), firma(QStringLiteral("??"))};
    p.beteiligte = {mitOrganisation(QStringLiteral("?!"))};
    EXPECT_TRUE(p.firmenAbgleichen());
    // With punctuation ignored, "?!" has nothing left to compare. It matches "--" as the first
    // firm in the same position and passes over Nordwerk; the identical spelling is not needed.
    EXPECT_EQ(p.beteiligte[0].firmaId, p.firmen[1].id);

    Project ohne;
    ohne.beteiligte = {mitOrganisation(QStringLiteral("?!"))};
    EXPECT_TRUE(ohne.firmenAbgleichen());
    // Without such a firm, one is created under the text as written, so the name does not end up
    // empty.
    ASSERT_EQ(ohne.firmen.size(), 1u);
    EXPECT_EQ(ohne.firmen[0].name, "?!");
}

TEST(FirmenZusammenfuehren, ParticipantsAndNotesMoveToTheTarget)
{
    struct Case {
        const char* zielNotizen;
        const char* quelleNotizen;
        const char* expected;
    };
    // The target's notes come first. The line break is added only when both sides have notes, so
    // an empty side leaves no blank line.
    for (const Case& c : {Case{"", "Rahmenvertrag", "Rahmenvertrag"}, Case{"", "", ""},
                          Case{"Haupt", "Rahmenvertrag", "Haupt\nRahmenvertrag"}, Case{"Haupt", "", "Haupt"}}) {
        Project p;
        const ProjektFirma a = firma(QStringLiteral("A"), QString::fromUtf8(c.quelleNotizen));
        const ProjektFirma b = firma(QStringLiteral("B"), QString::fromUtf8(c.zielNotizen), ProjektFirma::Rolle::partner);
        const ProjektFirma x = firma(QStringLiteral("X"));
        // The source stands first and the target last, with an uninvolved firm between them, so
        // the checks by index also show that the order of the others is kept.
        p.firmen = {a, x, b};
        Beteiligter inA = mitOrganisation(QStringLiteral("A-Firma"));
        inA.firmaId = a.id;
        Beteiligter inX = mitOrganisation(QStringLiteral("X"));
        inX.firmaId = x.id;
        p.beteiligte = {inA, inX};

        // The first id is the source, which disappears; the second is the target, which keeps its
        // id, name and role.
        p.firmenZusammenfuehren(a.id, b.id);
        ASSERT_EQ(p.firmen.size(), 2u);
        EXPECT_EQ(p.firmen[0].id, x.id);
        EXPECT_EQ(p.firmen[1].id, b.id);
        EXPECT_EQ(p.firmen[1].name, "B");
        EXPECT_EQ(p.firmen[1].rolle, ProjektFirma::Rolle::partner);
        EXPECT_EQ(p.firmen[1].notizen, QString::fromUtf8(c.expected));
        EXPECT_EQ(p.beteiligte[0].firmaId, b.id);
        // Unlike a new link from firmenAbgleichen, the text changes in the same call, here from
        // "A-Firma" to "B".
        EXPECT_EQ(p.beteiligte[0].organisation, "B");
        EXPECT_EQ(p.beteiligte[1].firmaId, x.id);
    }
}

TEST(FirmenZusammenfuehren, SameOrUnknownIdsChangeNothing)
{
    Project p;
    const ProjektFirma a = firma(QStringLiteral("A"), QStringLiteral("n"));
    p.firmen = {a};
    Beteiligter inA = mitOrganisation(QStringLiteral("A"));
    inA.firmaId = a.id;
    p.beteiligte = {inA};
    const Project vorher = p;
    // Merging a firm into itself must not run as a normal merge, which would remove the source and
    // with it the only firm.
    p.firmenZusammenfuehren(a.id, a.id);
    p.firmenZusammenfuehren(a.id, QUuid::createUuid());
    p.firmenZusammenfuehren(QUuid::createUuid(), a.id);
    // Comparing the whole Project covers firms, notes and participants together.
    EXPECT_EQ(p, vorher);
}

} // namespace
} // namespace kx
