/*
 * Tests how the minutes of a meeting are filed as a document of a project, and which name stands
 * for the person at work. wordProtokoll() builds the Word package with its name and summary from a
 * session, and ablegen() then puts such a document into the project. The meeting's session id
 * together with the document kind decides whether ablegen() adds an entry at the front or updates
 * the present one. The name passed to it is compared with the holder of a check-out, so a
 * colleague's lock stops the filing. The clock is fixed, which makes the recorded times
 * comparable.
 */
#include "base/Clock.h"
#include "documents/Bearbeiter.h"
#include "documents/ProtokollAblage.h"
#include "model/Aktenbaum.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using Art = ProtokollAblage::Ergebnis::Art;

class ProtokollAblageTest : public test::IsolatedTest {
protected:
    // The fixed time belongs to the whole process, not to this object. TearDown() therefore resets
    // it, or later tests would see the same moment.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
    }
    void TearDown() override
    {
        Clock::reset();
        IsolatedTest::TearDown();
    }

    static ProtokollAblage::Dokument dokument(const QByteArray& inhalt, const QString& session = u"20260305-143000"_s)
    {
        return {.inhalt = inhalt,
                .name = u"2026-03-05 Protokoll — Jour fixe.docx"_s,
                .art = DokumentArt::protokoll,
                .mimeTyp = u"application/x"_s,
                .sessionId = session,
                .text = u"Kurzfassung"_s};
    }
    static ProjektDokument fremdesDokument(const QString& name, std::optional<QString> session, DokumentArt art)
    {
        ProjektDokument d;
        d.id = QUuid::createUuid();
        d.name = name;
        d.art = art;
        d.herkunftSessionId = std::move(session);
        return d;
    }
    // A plan whose folder for minutes has the own code "2.1".
    static Project mitPlan()
    {
        Project p;
        p.id = u"p1"_s;
        const QUuid steuerung = p.ordnerAnlegen(u"Steuerung"_s, std::nullopt, std::nullopt);
        p.ordnerAnlegen(u"Protokolle"_s, steuerung, DokumentArt::protokoll);
        p.aktenplan.back().eigenesZeichen = u"2.1"_s;
        return p;
    }
};

TEST_F(ProtokollAblageTest, DocumentNameIsTheLocalDayAndTheTitleWithoutSlashes)
{
    Session s;
    s.id = u"20250303-233000"_s;
    s.title = u"Kick-off A/B"_s;
    // 23:30 in Berlin is already the next day in UTC: the local day counts.
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2025, 3, 3), QTime(23, 30)));
    EXPECT_EQ(ProtokollAblage::dokumentName(s), u"2025-03-03 Protokoll — Kick-off A-B.docx"_s);
    // Each slash becomes one hyphen and none are merged or cut: "a//b/" gives "a--b-".
    s.title = u"a//b/"_s;
    EXPECT_EQ(ProtokollAblage::dokumentName(s), u"2025-03-03 Protokoll — a--b-.docx"_s);
    // A title that would turn the name around ("…xcod.exe" reading as "…exe.docx") keeps its order.
    s.title = u"Rechnung\u202Eexe\u2066\u200F"_s;
    EXPECT_EQ(ProtokollAblage::dokumentName(s), u"2025-03-03 Protokoll — Rechnungexe.docx"_s);
}

TEST_F(ProtokollAblageTest, WordMinutesCarryPackageNameKindAndSummary)
{
    Session s;
    s.id = u"20260305-143000"_s;
    s.title = u"Jour fixe"_s;
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    ProtokollDoc doc;
    doc.titel = u"Jour fixe Nord"_s;
    ProtokollAblage::Dokument d = ProtokollAblage::wordProtokoll(doc, s);
    // A Word file is a ZIP archive, which starts with these four bytes. The search for the title
    // in the raw package can only succeed while that part is stored uncompressed.
    EXPECT_TRUE(d.inhalt.startsWith("PK\x03\x04"));
    EXPECT_TRUE(d.inhalt.contains("Jour fixe Nord"));
    // The file name takes the session's title "Jour fixe", while the package holds the document's
    // own title "Jour fixe Nord".
    EXPECT_EQ(d.name, u"2026-03-05 Protokoll — Jour fixe.docx"_s);
    EXPECT_EQ(d.art, DokumentArt::protokoll);
    EXPECT_EQ(d.mimeTyp, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s);
    EXPECT_EQ(d.sessionId, s.id);
    EXPECT_EQ(d.text, QString());
    // The summary comes from the session's analysis, not from the minutes; without an analysis the
    // text is empty.
    s.analysis = Analysis{};
    s.analysis->summary = u"Fassade besprochen."_s;
    EXPECT_EQ(ProtokollAblage::wordProtokoll(doc, s).text, u"Fassade besprochen."_s);
}

TEST_F(ProtokollAblageTest, FirstFilingGoesToTheFrontIntoTheTargetFolder)
{
    Project p = mitPlan();
    const QUuid ziel = p.aktenplan.back().id;
    const QUuid steuerung = p.aktenplan.front().id;
    // Neither an older attachment without origin nor an action plan of the same meeting is the minutes.
    p.dokumente = {fremdesDokument(u"alt.pdf"_s, std::nullopt, DokumentArt::protokoll),
                   fremdesDokument(u"plan.docx"_s, u"20260305-143000"_s, DokumentArt::aktionsplan)};
    // The action plan has the same session id but lies in another folder, so taking it for the
    // minutes would show in ordnerId as well as in the number of entries.
    p.dokumente[1].ordnerId = steuerung;
    const std::vector<ProjektDokument> vorher = p.dokumente;

    const auto e = ProtokollAblage::ablegen(p, dokument("docx-bytes"), u"Eva"_s);
    EXPECT_EQ(e.art, Art::abgelegt);
    EXPECT_EQ(e.ordner, u"[2.1] Protokolle"_s);
    ASSERT_EQ(p.dokumente.size(), 3u);
    const ProjektDokument& d = p.dokumente.front();
    EXPECT_EQ(d.id, e.dokumentId);
    EXPECT_EQ(d.name, u"2026-03-05 Protokoll — Jour fixe.docx"_s);
    EXPECT_EQ(d.originalPath, QString());
    EXPECT_EQ(d.text, u"Kurzfassung"_s);
    EXPECT_EQ(d.addedAt, Date::now());
    // The Base64 text has 16 characters, yet the size recorded below is that of the raw content,
    // 10 bytes.
    EXPECT_EQ(d.dateiBase64, "ZG9jeC1ieXRlcw=="_ba);
    EXPECT_EQ(d.groesse, 10);
    EXPECT_EQ(d.herkunftSessionId, u"20260305-143000"_s);
    EXPECT_EQ(d.ordnerId, ziel);
    EXPECT_FALSE(d.ausgechecktVon);
    EXPECT_EQ(d.fassung, 1);
    EXPECT_EQ(std::vector(p.dokumente.begin() + 1, p.dokumente.end()), vorher);
}

TEST_F(ProtokollAblageTest, FolderTextWithoutCodeOrWithoutTarget)
{
    // A folder beyond the tenth place of its level has no code: the name stands alone.
    Project ohneCode;
    // These ten folders fill the places that have a code, so the one created next is the eleventh
    // of its level.
    for (int i = 0; i < 10; ++i)
        ohneCode.ordnerAnlegen(u"Ordner %1"_s.arg(i), std::nullopt, std::nullopt);
    const QUuid ziel = ohneCode.ordnerAnlegen(u"Protokolle"_s, std::nullopt, DokumentArt::protokoll);
    const auto e = ProtokollAblage::ablegen(ohneCode, dokument("x"), u"Eva"_s);
    EXPECT_EQ(e.ordner, u"Protokolle"_s);
    EXPECT_EQ(ohneCode.dokumente.front().ordnerId, ziel);

    Project ohneZiel = mitPlan();
    // With its only target for minutes turned into one for attachments, the plan offers no folder.
    // The document is filed all the same, but outside the plan, and the result names no folder.
    ohneZiel.aktenplan.back().zielFuer = DokumentArt::anhang;
    const auto f = ProtokollAblage::ablegen(ohneZiel, dokument("x"), u"Eva"_s);
    EXPECT_EQ(f.art, Art::abgelegt);
    EXPECT_FALSE(f.ordner);
    EXPECT_FALSE(ohneZiel.dokumente.front().ordnerId);
}

TEST_F(ProtokollAblageTest, FilingAgainUpdatesTheSameEntryInPlace)
{
    Project p = mitPlan();
    const QUuid eigener = p.ordnerAnlegen(u"Eigene Ablage"_s, std::nullopt, std::nullopt);
    ProtokollAblage::ablegen(p, dokument("erste"), u"Eva"_s);
    p.dokumente.push_back(fremdesDokument(u"a.pdf"_s, std::nullopt, DokumentArt::anhang));
    // The user moved the minutes, put a document before them and checked them out.
    p.dokumentEinsortieren(p.dokumente.front().id, eigener);
    p.dokumente.insert(p.dokumente.begin(), fremdesDokument(u"b.pdf"_s, std::nullopt, DokumentArt::anhang));
    // The minutes are now second, behind b.pdf and before a.pdf. Their id is kept to prove that
    // filing again finds this entry and leaves it in its place.
    const QUuid id = p.dokumente[1].id;
    ASSERT_EQ(p.dokumentAuschecken(id, u"Eva"_s).art, Project::AuscheckErgebnis::Art::ok);
    // The check-out happens on 6 March and the next filing on 7 March, so the checks can tell the
    // kept lock time from the renewed addedAt.
    const Date ausgecheckt = *p.dokumente[1].ausgechecktAm;
    Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));

    const auto e = ProtokollAblage::ablegen(p, dokument("zweite"), u"Eva"_s);
    EXPECT_EQ(e.art, Art::abgelegt);
    EXPECT_EQ(e.dokumentId, id);
    EXPECT_EQ(e.ordner, u"Eigene Ablage"_s.prepend(u'[' + Aktenbaum(p.aktenplan).zeichen(eigener) + u"] "_s));
    ASSERT_EQ(p.dokumente.size(), 3u);
    // This reference holds only while no entry is added. Filing the minutes of another meeting
    // further down inserts at the front and may move the elements, so the checks after that go
    // through the index again.
    const ProjektDokument& d = p.dokumente[1];
    EXPECT_EQ(d.id, id);
    EXPECT_EQ(d.ordnerId, eigener);
    EXPECT_EQ(d.ausgechecktVon, u"Eva"_s);
    EXPECT_EQ(d.ausgechecktAm, ausgecheckt);
    EXPECT_EQ(d.fassung, 2);
    EXPECT_EQ(d.dateiBase64, QByteArray("zweite").toBase64());
    EXPECT_EQ(d.groesse, 6);
    EXPECT_EQ(d.addedAt, Date::now());

    ProtokollAblage::ablegen(p, dokument("dritte"), u"Eva"_s);
    EXPECT_EQ(p.dokumente[1].fassung, 3);
    // Minutes of another meeting are a document of their own.
    ProtokollAblage::ablegen(p, dokument("andere", u"20260306-090000"_s), u"Eva"_s);
    EXPECT_EQ(p.dokumente.size(), 4u);
    EXPECT_EQ(p.dokumente.front().fassung, 1);
}

TEST_F(ProtokollAblageTest, EntryOutsideThePlanIsSortedIntoTheTarget)
{
    Project p = mitPlan();
    ProtokollAblage::ablegen(p, dokument("erste"), u"Eva"_s);
    p.dokumente.front().ordnerId = QUuid::createUuid(); // its folder went away on another machine
    const auto e = ProtokollAblage::ablegen(p, dokument("zweite"), u"Eva"_s);
    // A folder the user chose is kept only while the plan still has it. An unknown id falls back
    // to the target, as at the first filing.
    EXPECT_EQ(p.dokumente.front().ordnerId, p.aktenplan.back().id);
    EXPECT_EQ(e.ordner, u"[2.1] Protokolle"_s);
}

TEST_F(ProtokollAblageTest, ColleaguesCheckOutRefusesAndChangesNothing)
{
    Project p = mitPlan();
    ProtokollAblage::ablegen(p, dokument("erste"), u"Eva"_s);
    ASSERT_EQ(p.dokumentAuschecken(p.dokumente.front().id, u"Jan"_s).art, Project::AuscheckErgebnis::Art::ok);
    // The copy is taken after the check-out, so it includes Jan's lock. Comparing whole projects
    // also shows a change to the version, the time or the order.
    const Project vorher = p;
    const auto e = ProtokollAblage::ablegen(p, dokument("zweite"), u"Eva"_s);
    EXPECT_EQ(e.art, Art::belegt);
    EXPECT_EQ(e.von, u"Jan"_s);
    EXPECT_EQ(p, vorher);
}

TEST_F(ProtokollAblageTest, SizeLimitIsInclusive)
{
    // Exactly maxBytes is still filed and one byte more is refused. Each case starts with a fresh
    // project, so the number of entries is 1 or 0.
    for (const auto& [groesse, art] : {std::pair{ProtokollAblage::maxBytes, Art::abgelegt},
                                       std::pair{ProtokollAblage::maxBytes + 1, Art::zuGross}}) {
        Project p = mitPlan();
        const Project vorher = p;
        const auto e = ProtokollAblage::ablegen(p, dokument(QByteArray(groesse, 'x')), u"Eva"_s);
        EXPECT_EQ(e.art, art) << groesse;
        EXPECT_EQ(p.dokumente.size(), art == Art::abgelegt ? 1u : 0u) << groesse;
        if (art == Art::zuGross) {
            EXPECT_EQ(p, vorher);
        }
    }
}

TEST_F(ProtokollAblageTest, LockNameComesFromTheLinkedPersonThenTheAccount)
{
    Person eva;
    eva.name = u"Eva Roth"_s;
    eva.benutzerId = u"u-7"_s;
    Person namenlos;
    namenlos.benutzerId = u"u-8"_s;
    // The match goes by user id, not by position: "u-7" finds the second person. "u-8" finds a
    // person without a name and "u-9" finds nobody, so both fall back to the account's own name.
    const std::vector<Person> pool{namenlos, eva};
    EXPECT_EQ(Bearbeiter::werBinIch(Bearbeiter::Konto{u"u-7"_s, u"eroth"_s}, pool), u"Eva Roth"_s);
    EXPECT_EQ(Bearbeiter::werBinIch(Bearbeiter::Konto{u"u-8"_s, u"jmeyer"_s}, pool), u"jmeyer"_s);
    EXPECT_EQ(Bearbeiter::werBinIch(Bearbeiter::Konto{u"u-9"_s, u"kim"_s}, pool), u"kim"_s);
    // Without an account the name does not depend on the pool.
    EXPECT_EQ(Bearbeiter::werBinIch(std::nullopt, pool), Bearbeiter::werBinIch(std::nullopt, {}));
    EXPECT_FALSE(Bearbeiter::werBinIch(std::nullopt, pool).isEmpty());
}

TEST(Bearbeiter, ComputerNameIsThePrettyHostnameWhenOneIsSet)
{
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are on disk before rechnerName()
    // opens it. Each call replaces the content of the one before.
    const auto mitInhalt = [&](const QByteArray& inhalt) {
        const QString pfad = dir.filePath(u"machine-info"_s);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
        return pfad;
    };
    // The key need not be on the first line, and the quotes around a value are not part of the
    // name.
    EXPECT_EQ(Bearbeiter::rechnerName(mitInhalt("CHASSIS=laptop\nPRETTY_HOSTNAME=\"Evas Laptop\"\n")), u"Evas Laptop"_s);
    EXPECT_EQ(Bearbeiter::rechnerName(mitInhalt("PRETTY_HOSTNAME=Werkstatt-PC\n")), u"Werkstatt-PC"_s);
    // Without a pretty name: the host name (or the fallback where there is none).
    const QString ohne = Bearbeiter::rechnerName(dir.filePath(u"fehlt"_s));
    // An empty quoted value counts as no name at all and gives the same result as a missing file.
    EXPECT_EQ(Bearbeiter::rechnerName(mitInhalt("PRETTY_HOSTNAME=\"\"\n")), ohne);
    EXPECT_EQ(ohne, QSysInfo::machineHostName().isEmpty() ? u"dieses Gerät"_s : QSysInfo::machineHostName());
}

} // namespace
} // namespace kx
