/*
 * Checks how a Project decides what it already knows: titles of tasks, risks and open suggestions,
 * participants named in a text, and the fingerprint of its knowledge. Titles and names are
 * compared after folding, so case and accents make no difference. Each test builds its own Project
 * in memory, so no state passes between them. The fingerprint test writes out the hashed string by
 * hand and compares the hashes.
 */
#include "model/Project.h"

#include "RecordTesting.h"

#include <QCryptographicHash>

using namespace kx;
using namespace kx::testing_records;

namespace {

Project mitAufgabe(const QString& titel)
{
    Project p;
    ProjektAufgabe a;
    a.titel = titel;
    a.status = ProjektAufgabe::Status::abgenommen; // done ones count too
    p.aufgaben.push_back(a);
    return p;
}

PLVorschlag vorschlag(PLVorschlag::Typ typ, PLVorschlag::Zustand zustand, const QString& titel)
{
    PLVorschlag v;
    v.typ = typ;
    v.zustand = zustand;
    v.neuerTitel = titel;
    return v;
}

} // namespace

TEST(ProjectKnowledgeTest, EmptyTitlesCountAsKnown)
{
    // The project holds no records, so a true answer can only come from the query itself: a title
    // with nothing left after folding counts as known.
    const Project leer;
    for (const char* titel : {"", "   ", "-", " – !? "}) {
        EXPECT_TRUE(leer.kenntAufgabe(QString::fromUtf8(titel))) << titel;
        EXPECT_TRUE(leer.kenntRisiko(QString::fromUtf8(titel))) << titel;
        EXPECT_TRUE(leer.hatOffenenVorschlag(QString::fromUtf8(titel))) << titel;
    }
    EXPECT_FALSE(leer.kenntAufgabe("Angebot"));
    EXPECT_FALSE(leer.kenntRisiko("Angebot"));
    EXPECT_FALSE(leer.hatOffenenVorschlag("Angebot"));
}

TEST(ProjectKnowledgeTest, TitleEquivalence)
{
    struct Case {
        const char* vorhanden;
        const char* gefragt;
        bool expected;
    };
    // Titles match when they are equal after folding, or when one contains the other and the
    // contained one is longer than 20 characters. That is why "Bauantrag einreichen" with 20 fails
    // against its longer form and "Bauanträge einreichen" with 21 passes. Umlauts lose only their
    // dots, so ü equals u but not ue.
    const Case cases[] = {
        {"workshop-teilnehmer  festlegen und vertretung benennen",
         "Workshop-Teilnehmer festlegen und Vertretung benennen", true},
        {"Workshop-Teilnehmer festlegen und Vertretung benennen",
         "Workshop-Teilnehmer festlegen und Vertretung benennen sowie Termine abstimmen", true},
        {"Workshop-Teilnehmer festlegen und Vertretung benennen sowie Termine abstimmen",
         "workshop-teilnehmer festlegen", true}, // query of 28 contained
        {"Angebot kalkulieren", "Angebot kalkulieren und versenden", false},   // 19 characters
        {"Angebot kalkulieren und versenden", "Angebot kalkulieren", false},
        {"Angebot kalkulieren!", "Angebot kalkulieren", true},
        {"Bauantrag einreichen", "Bauantrag einreichen lassen", false},        // exactly 20
        {"Bauanträge einreichen", "Bauanträge einreichen lassen", true},      // 21
        {"Lager prüfen lassen xx", "Lager prufen lassen xx und mehr", true},   // umlaut folds
        {"Prüfbericht", "Prufbericht", true},
        {"Prüfbericht", "Pruefbericht", false},
        {"---", "---", true},                                                  // query empty: known
        {"---", "Angebot", false},                                             // empty record never matches
    };
    for (const Case& c : cases) {
        const Project p = mitAufgabe(QString::fromUtf8(c.vorhanden));
        EXPECT_EQ(p.kenntAufgabe(QString::fromUtf8(c.gefragt)), c.expected) << c.vorhanden << " / " << c.gefragt;
    }
}

TEST(ProjectKnowledgeTest, CanonicallyEquivalentSpellingsMatch)
{
    // Here é and ö are a base letter plus a combining mark. The second query below is longer than
    // this title and matches by containment, since the title folds to 33 characters, above the
    // limit of 20.
    const Project p = mitAufgabe(QString::fromUtf8("Cafe\u0301 mo\u0308blieren und Räume abnehmen"));
    EXPECT_TRUE(p.kenntAufgabe(QString::fromUtf8("Café möblieren und Räume abnehmen")));
    EXPECT_TRUE(p.kenntAufgabe(QString::fromUtf8("cafe moblieren und raume abnehmen, dann feiern")));
}

TEST(ProjectKnowledgeTest, RisksAndOpenNewTaskSuggestions)
{
    Project p;
    ProjektRisiko r;
    r.titel = QStringLiteral("Lieferverzug Fassade");
    p.risiken.push_back(r);
    EXPECT_TRUE(p.kenntRisiko("lieferverzug, fassade"));
    EXPECT_FALSE(p.kenntAufgabe("Lieferverzug Fassade"));

    using T = PLVorschlag::Typ;
    using Z = PLVorschlag::Zustand;
    // One entry is open but of the wrong type, the other has the right type but is rejected. Both
    // conditions must hold on the same entry; looking for each separately would answer true.
    p.vorschlaege = {vorschlag(T::thema, Z::offen, "Gerüst abbauen"),
                     vorschlag(T::neuerTask, Z::abgelehnt, "Gerüst abbauen")};
    EXPECT_FALSE(p.hatOffenenVorschlag(QString::fromUtf8("Gerust abbauen")));
    p.vorschlaege.push_back(vorschlag(T::neuerTask, Z::offen, "Gerüst abbauen"));
    EXPECT_TRUE(p.hatOffenenVorschlag(QString::fromUtf8("Gerust abbauen")));
    p.vorschlaege.back().zustand = Z::abgelehnt;
    EXPECT_FALSE(p.hatOffenenVorschlag(QString::fromUtf8("Gerust abbauen")));
}

TEST(ProjectKnowledgeTest, ParticipantsNamedInAText)
{
    Project p;
    // Two namesakes and a name that folds to nothing: the namesakes are returned together, and the
    // empty name must not match any text below.
    for (const char* name : {"Anna Schmidt", "Jan Müller", "Anna Schmidt", "---"}) {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = QString::fromUtf8(name);
        p.beteiligte.push_back(b);
    }
    auto ids = [&](const char* text) {
        std::vector<QUuid> result;
        for (const auto& b : p.beteiligteGenanntIn(QString::fromUtf8(text)))
            result.push_back(b.id);
        return result;
    };
    const auto& b = p.beteiligte;
    EXPECT_EQ(ids("jan muller"), (std::vector<QUuid>{b[1].id}));
    EXPECT_TRUE(ids("Jan").empty());
    EXPECT_TRUE(ids("").empty());
    EXPECT_TRUE(ids("---").empty());
    // The result follows the participant list, not the text: Jan is named first but comes second.
    EXPECT_EQ(ids("Jan Müller / Anna Schmidt"), (std::vector<QUuid>{b[0].id, b[1].id, b[2].id}));
    EXPECT_EQ(ids("Jan Müller und Anna Schmidt"), (std::vector<QUuid>{b[0].id, b[1].id, b[2].id}));
}

TEST(ProjectKnowledgeTest, KnowledgeFingerprint)
{
    const auto sha = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    Project leer;
    EXPECT_EQ(leer.currentWissensFingerprint(), sha("|"));

    Project p;
    p.systemwissen = QStringLiteral("SAP");
    p.notes = QStringLiteral("Notiz");
    ProjektDokument d;
    d.name = QStringLiteral("Plan.pdf");
    d.text = QString::fromUtf8("Ma\u0301ß"); // three user-perceived characters
    p.dokumente = {d, ProjektDokument{}};
    // Each document adds its own bar, then name and text length. The length counts what a reader
    // sees as characters: M, á and ß give 3, though á takes two code units here.
    EXPECT_EQ(p.currentWissensFingerprint(), sha("SAP|Notiz|Plan.pdf:3|:0"));
    EXPECT_EQ(p.currentWissensFingerprint().size(), 64);

    // Same length, other content; knowledge entries and tasks do not count.
    Project q = p;
    q.dokumente[0].text = QStringLiteral("xyz");
    q.wissen.push_back({});
    q.aufgaben.push_back({});
    // Only the length of a document's text enters the hash, so "xyz" with its 3 characters leaves
    // the fingerprint unchanged.
    EXPECT_EQ(q.currentWissensFingerprint(), p.currentWissensFingerprint());
    q.dokumente[0].name = QStringLiteral("Plan2.pdf");
    EXPECT_NE(q.currentWissensFingerprint(), p.currentWissensFingerprint());
}
