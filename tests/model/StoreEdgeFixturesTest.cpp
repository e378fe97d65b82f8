// Store files with damaged members: null, wrong types, unknown texts, lower-case
// ids, values out of range, unreadable array elements and unknown members.
// Every such member reads to its default; the rest of the file is kept.
#include "model/Project.h"
#include "model/Session.h"

#include "RecordTesting.h"
#include "TestOrte.h"

#include <QFile>

using namespace kx;
using namespace kx::testing_records;

namespace {

// Loads a whole store file from the test data directory and decodes it as a list of records.
// Problems are recorded with EXPECT because the ASSERT macros need a function that returns void.
// After a failed decode the caller gets an empty list, which then trips the size checks in SetUp.
template<class T> std::vector<T> readFixture(const char* name)
{
    QFile file(QStringLiteral(KX_TEST_DATA_DIR "/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QString reason;
    auto records = decodeJson<std::vector<T>>(file.readAll(), &reason);
    EXPECT_TRUE(records.has_value()) << reason.toStdString();
    return records.value_or(std::vector<T>{});
}

// Holds both damaged store files, read anew for each test. It builds on the pinned clock because
// several unreadable dates fall back to the current time and are compared with now().
class StoreEdgeFixturesTest : public PinnedClock {
protected:
    void SetUp() override
    {
        // The base set-up has to come before decoding, since the dates that fall back to now() are
        // filled in while the files are read.
        PinnedClock::SetUp();
        projects = readFixture<Project>("projects-edge.json");
        sessions = readFixture<Session>("sessions-edge.json");
        // The tests index both lists without a check of their own. A fatal failure in SetUp keeps
        // the test body from running, so a short list stops here.
        ASSERT_EQ(projects.size(), 2u);
        ASSERT_EQ(sessions.size(), 2u);
    }

    std::vector<Project> projects;
    std::vector<Session> sessions;
};

} // namespace

TEST_F(StoreEdgeFixturesTest, NullAndWrongTypesGiveTheProjectDefaults)
{
    const Project& p = projects[0];
    EXPECT_EQ(p.name, "Nullwerte und falsche Typen");
    EXPECT_TRUE(p.notes.isEmpty() && p.systemwissen.isEmpty() && p.governance.isEmpty());
    EXPECT_TRUE(p.kuerzel.isEmpty() && p.gruppe.isEmpty());
    EXPECT_TRUE(p.dokumente.empty() && p.aufgaben.empty() && p.wipLimits.empty() && p.keinDuplikatPaare.empty());
    EXPECT_FALSE(p.planungAktiv);
    EXPECT_FALSE(p.syncDirty); // "true" as text is no Boolean
    EXPECT_EQ(p.eskalationsSchwelle, 1.0);
    EXPECT_EQ(p.methode, Projektmethode::wasserfall); // "Scrum": the raw value is lower case
    EXPECT_EQ(p.schaetzEinheit, Schaetzeinheit::pt);
    EXPECT_FALSE(p.budgetPT || p.standardTagessatz || p.stundenProTag || p.ptProStoryPoint);
    EXPECT_FALSE(p.serverVersion.has_value()); // 3.5 is no whole number
    EXPECT_FALSE(p.serverRolle.has_value());
    EXPECT_FALSE(p.analysis.has_value());
    EXPECT_FALSE(p.lastAnalyzedAt.has_value()); // a date text is no date
    EXPECT_TRUE(p.nummernZaehler.empty());      // one counter as text costs the whole map
    // A lower-case id reads as the same UUID and is written in upper case.
    const std::vector<QUuid> ids{uuid("4D3C2B1A-0F9E-4D8C-B7A6-958473625101"), uuid("4D3C2B1A-0F9E-4D8C-B7A6-958473625102")};
    EXPECT_EQ(p.abrechnungsartIds, ids);
    // QUuid values carry no letter case, so only a search in the written bytes can show that the
    // id comes out in upper case.
    EXPECT_TRUE(encode(p).contains("\"abrechnungsartIds\":[\"4D3C2B1A-0F9E-4D8C-B7A6-958473625101\""));
}

TEST_F(StoreEdgeFixturesTest, UnknownMembersAreIgnoredAndNotWritten)
{
    EXPECT_EQ(projects[0].id, "20260301-080000");
    // Both lists are joined so that one search covers projects and sessions. The quotes in the
    // search texts make them match a complete key, not a piece of a longer one.
    const QByteArray written = encode(projects) + encode(sessions);
    for (const char* unknown : {"\"version\"", "\"unbekannt\"", "\"farbe\"", "\"geraet\"", "\"offeneFragen\""})
        EXPECT_FALSE(written.contains(unknown)) << unknown;
}

// Deliberately lenient: an unreadable element costs only itself, never its
// neighbours.
TEST_F(StoreEdgeFixturesTest, OnlyTheUnreadableElementOfAnArrayIsSkipped)
{
    const Project& p = projects[1];
    // The list closes up after a skipped element, so the task that followed the null is now at
    // index 1. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(p.aufgaben.size(), 2u); // null in the middle
    EXPECT_EQ(p.aufgaben[1].titel, "Zweite Aufgabe");
    const ProjektAufgabe& a = p.aufgaben[0];
    EXPECT_EQ(a.skillIds, std::vector<QUuid>{uuid("2E3F4A5B-6C7D-4E8F-9A0B-1C2D3E4F5A01")});
    ASSERT_EQ(a.taetigkeiten.size(), 1u); // a text in place of a booking
    EXPECT_EQ(p.gates.at(0).kriterien, (std::vector<QString>{"A", "B"}));
    EXPECT_EQ(p.prozesse.at(0).punkte.size(), 1u);
    EXPECT_EQ(p.zeitEingang.at(0).dokumente.size(), 1u);
    // This list belongs to the first project, unlike the others around it.
    EXPECT_EQ(projects[0].analyzedMeetingIds, std::vector<QString>{"20260227-100000"});
    const Notiz& teilweise = p.notizen.at(2);
    ASSERT_EQ(teilweise.fassungen.size(), 1u);
    // The version that is left keeps the number 2: dropping an unreadable neighbour does not
    // renumber the rest.
    EXPECT_EQ(teilweise.fassungen[0].nummer, 2);
    EXPECT_EQ(teilweise.fassungen[0].text, "gilt");
    const Session& s = sessions[0];
    ASSERT_EQ(s.segments.size(), 2u); // the segment without text fails alone
    EXPECT_EQ(s.segments[1].text, "Tschüss");
    ASSERT_TRUE(s.analysis.has_value());
    ASSERT_EQ(s.analysis->themen.size(), 2u); // a plain text among the topics
    EXPECT_EQ(s.analysis->themen[0].titel, "Budget");
}

TEST_F(StoreEdgeFixturesTest, TaskAndBookingFallBackMemberByMember)
{
    const ProjektAufgabe& a = projects[1].aufgaben[0];
    // The id is still read although many members beside it are damaged, so the fallback works for
    // each member and not for the whole task.
    EXPECT_EQ(a.id, uuid("1F2E3D4C-5B6A-4978-8A9B-C0D1E2F3A4FF"));
    EXPECT_EQ(a.art, ProjektAufgabe::Art::task);
    EXPECT_EQ(a.status, ProjektAufgabeStatus::geplant); // "abgenommen" is the case name, not the raw value
    // The second task does read to this case, because the stored text for it is a different one:
    // "erledigt", as SubAufgabeTest shows.
    EXPECT_EQ(projects[1].aufgaben[1].status, ProjektAufgabeStatus::abgenommen);
    EXPECT_EQ(a.fortschritt, 0);
    EXPECT_EQ(a.nummer, 0);
    EXPECT_FALSE(a.faellig.has_value());
    EXPECT_EQ(a.createdAt, now());
    const KontextRef& k = a.kontext.at(0);
    EXPECT_EQ(k.art, KontextRef::Art::wissen);
    EXPECT_EQ(k.quelle, KontextRef::Quelle::manuell);
    // The default of a flag depends on the member. This one and fakturierbar below fall back to
    // true, while syncDirty of a project falls back to false.
    EXPECT_TRUE(k.bestaetigt);
    EXPECT_FALSE(k.zeitmarke.has_value());
    const Taetigkeit& t = a.taetigkeiten[0];
    EXPECT_EQ(t.stunden, 0.0);
    EXPECT_TRUE(t.fakturierbar);
    EXPECT_FALSE(t.personId.has_value());
    EXPECT_EQ(t.datum, now());
    EXPECT_EQ(t.erstelltAm, now());
    EXPECT_FALSE(t.id.isNull());
}

TEST_F(StoreEdgeFixturesTest, RiskProbabilityAndImpactAreClamped)
{
    const std::vector<ProjektRisiko>& r = projects[1].risiken;
    ASSERT_EQ(r.size(), 3u);
    // Each pair is probability, then impact, in the order of the file. Unlike the level of a
    // skill, which keeps a whole number outside its range, these values are brought into range
    // while reading.
    const std::pair<int, int> expected[] = {{3, 1}, {1, 2}, {2, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i].wahrscheinlichkeit, expected[i].first) << r[i].titel.toStdString();
        EXPECT_EQ(r[i].auswirkung, expected[i].second) << r[i].titel.toStdString();
    }
    EXPECT_EQ(r[2].status, ProjektRisiko::RisikoStatus::offen);
}

TEST_F(StoreEdgeFixturesTest, NoteWithoutVersionsGetsOneEmptyVersion)
{
    // The pointers lead into the projects member, which stays unchanged during the test. Both
    // notes must end with the same single version: number 1, no text, the pinned time and no
    // author.
    for (const Notiz* n : {&projects[1].notizen.at(0), &projects[1].notizen.at(1)}) {
        ASSERT_EQ(n->fassungen.size(), 1u) << n->titel.toStdString();
        const NotizFassung& f = n->fassungen[0];
        EXPECT_EQ(f.nummer, 1);
        EXPECT_TRUE(f.text.isEmpty());
        EXPECT_EQ(f.zeitpunkt, now());
        EXPECT_FALSE(f.autorId.has_value());
    }
    EXPECT_EQ(projects[1].notizen[0].herkunft, Notiz::Herkunft::chat);
    EXPECT_EQ(projects[1].notizen[0].zustand, Notiz::Zustand::entwurf);
    EXPECT_EQ(projects[1].notizen[2].zustand, Notiz::Zustand::offen);
}

// Goes through the second project one kind of record after another. Each record must still be in
// its list, with defaults only in place of the members that could not be read.
TEST_F(StoreEdgeFixturesTest, UnknownEnumTextsAndDamagedRecordsTakeTheirDefaults)
{
    const Project& p = projects[1];
    // Not the fallback: an unreadable threshold gives 1.0, as in the first project.
    EXPECT_EQ(p.eskalationsSchwelle, 0.0);
    ASSERT_TRUE(p.analysis.has_value());
    // A damaged analysis is present and equal to a default-built one. In the first project the
    // member has no value at all, so the two outcomes must be kept apart.
    EXPECT_EQ(*p.analysis, ProjectAnalysis{});
    EXPECT_EQ(p.firmen.at(0).rolle, ProjektFirma::Rolle::sonstige);

    const Flow& f = p.flows.at(0);
    EXPECT_TRUE(f.aktiv);
    EXPECT_EQ(f.trigger, Flow::Trigger::fristUeberschritten);
    EXPECT_EQ(f.aktion, Flow::Aktion::benachrichtigung);
    EXPECT_EQ(f.modus, Flow::Modus::viaPLDialog);

    const FlowLauf& lauf = p.flowLaeufe.at(0);
    EXPECT_TRUE(lauf.alsVorschlag);
    EXPECT_EQ(lauf.zeit, now());
    EXPECT_FALSE(lauf.id.isNull() || lauf.flowId.isNull());

    EXPECT_FALSE(p.gates.at(0).zieldatum.has_value());

    // The at() call throws when the list is empty, so a document lost in reading fails the test
    // instead of being read past the end.
    const ProjektDokument& d = p.dokumente.at(0);
    EXPECT_NE(d.id, uuid("D0C0D0C0-0000-4000-8000-000000000001")); // never read
    EXPECT_EQ(d.art, DokumentArt::anhang);
    EXPECT_EQ(d.fassung, 1);
    EXPECT_FALSE(d.groesse.has_value());
    EXPECT_EQ(d.addedAt, now());

    const Sprint& s = p.sprints.at(0);
    EXPECT_FALSE(s.id.isNull());
    EXPECT_FALSE(s.start.has_value());
    // The end is kept although the start could not be read: the two dates do not depend on each
    // other.
    EXPECT_EQ(s.ende, Date{795000000});
    EXPECT_FALSE(s.abgeschlossen);

    EXPECT_EQ(p.prozesse[0].kategorie, ProzessKategorie::sonstiges);
    EXPECT_FALSE(p.prozesse[0].punkte[0].optional);
    EXPECT_EQ(p.prozesse[0].gestartetAm, now());

    const PLVorschlag& v = p.vorschlaege.at(0);
    EXPECT_EQ(v.typ, PLVorschlag::Typ::thema);
    EXPECT_EQ(v.zustand, PLVorschlag::Zustand::offen);
    EXPECT_FALSE(v.zielStatus.has_value());
    EXPECT_FALSE(v.belegZeitmarke.has_value());
    EXPECT_EQ(v.erstelltAm, now());

    const Rueckmeldung& m = p.rueckmeldungen.at(0);
    EXPECT_EQ(m.typ, Rueckmeldung::Typ::statuswechsel);
    // The source is held as text here, while the member of the same name in KontextRef is an enum.
    EXPECT_EQ(m.quelle, "manuell");
    EXPECT_EQ(m.datum, now());
    EXPECT_FALSE(m.aufgabeId.isNull());

    EXPECT_EQ(p.wissen.at(0).art, WissensEintrag::Art::system);
    EXPECT_TRUE(p.wissen[0].url.isEmpty());
    EXPECT_EQ(p.wissen[0].name, "HRL");

    const Beteiligter& b = p.beteiligte.at(0);
    EXPECT_EQ(b.id, uuid("6B1E2F40-1C3D-4E5F-8A6B-7C8D9E0F1A01"));
    EXPECT_FALSE(b.firmaId.has_value());
    EXPECT_EQ(b.nummer, 0);

    EXPECT_FALSE(p.korrekturen.at(0).personId.has_value());
    // The row stays in the list although its task and its responsible are empty. Only an
    // unreadable element is skipped, not one without content.
    EXPECT_TRUE(p.raci.at(0).aufgabe.isEmpty() && p.raci[0].responsible.isEmpty());

    const Aktenordner& o = p.aktenplan.at(0);
    EXPECT_FALSE(o.zielFuer.has_value());
    EXPECT_FALSE(o.elternId.has_value());
    EXPECT_EQ(o.sortierung, 0);
}

TEST_F(StoreEdgeFixturesTest, DueDayOfAnActionItemMayComeAsDayText)
{
    const std::vector<Todo>& todos = sessions[0].analysis->todos;
    ASSERT_EQ(todos.size(), 5u);
    // "yyyy-MM-dd" is the start of that day here (summer time from 29 March).
    EXPECT_EQ(todos[0].fristDatum, Date::fromDateTime(QDateTime(QDate(2026, 3, 31), QTime(0, 0))));
    EXPECT_EQ(todos[0].frist, "bis Ende März");
    EXPECT_FALSE(todos[1].fristDatum.has_value());
    // The free text is kept as it was written. Even a text that looks like a day, such as
    // "31.03.", does not fill fristDatum.
    EXPECT_EQ(todos[1].frist, "31.03.");
    EXPECT_FALSE(todos[1].owner.has_value());
    EXPECT_FALSE(todos[2].fristDatum.has_value());
    EXPECT_FALSE(todos[3].fristDatum.has_value());
    EXPECT_FALSE(todos[3].done);
    // A number is taken as it stands and is not moved to the start of a day. This one is 7200
    // seconds more than the 796600800 written for the first item, so it lies two hours after that
    // local midnight.
    EXPECT_EQ(todos[4].fristDatum, Date{796608000});
    EXPECT_TRUE(todos[4].aufgabe.isEmpty());
    // Written again, the day is a number.
    EXPECT_TRUE(encode(todos[0]).contains("\"frist_datum\":796600800"));
}

TEST_F(StoreEdgeFixturesTest, MeetingMembersFallBackAndEmptyObjectsArePresent)
{
    const Session& s = sessions[0];
    EXPECT_FALSE(s.audioURL.has_value());
    EXPECT_FALSE(s.serverVersion.has_value());
    EXPECT_FALSE(s.protokoll.has_value());
    EXPECT_FALSE(s.syncDirty);
    EXPECT_TRUE(s.analysis->titel.isEmpty());
    EXPECT_TRUE(s.analysis->teilnehmer.empty()); // one text is no list
    EXPECT_TRUE(s.analysis->offeneFragen.empty()); // only the snake-case key counts

    const Session& leer = sessions[1];
    // An empty object gives a present value with all defaults, whereas the first session has no
    // protokoll at all. Both members are asserted first because they are dereferenced below.
    ASSERT_TRUE(leer.analysis.has_value() && leer.protokoll.has_value());
    EXPECT_EQ(*leer.analysis, Analysis{});
    EXPECT_EQ(*leer.protokoll, ProtokollDoc{});
}
