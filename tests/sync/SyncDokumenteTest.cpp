/*
 * Checks the conversion between the local projects and sessions and the JSON documents exchanged
 * with the server. Most tests encode a value, decode it again and compare it with a copy in which
 * the fields that belong to this machine are cleared. Failures in either direction surface as
 * SyncFehler. The last test pins which sessions count as worth uploading.
 */
#include "sync/ServerFehler.h"
#include "sync/SyncDokumente.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx {
namespace {

// Carries both what a document must drop, the audio location and the dirty flag, and what it must
// keep, such as server version 3. It has no segments, analysis or protocol, which the upload check
// relies on.
Session sitzung()
{
    Session s;
    s.id = QStringLiteral("20260305-143000");
    s.title = QStringLiteral("Jour fixe");
    s.notes = QStringLiteral("Notizen");
    s.audioURL = QUrl::fromLocalFile(QStringLiteral("/home/anna/aufnahme.caf"));
    s.serverVersion = 3;
    s.syncDirty = true;
    return s;
}

TEST(SyncDokumente, ProjectDocumentIsTheLocalFormWithoutTheDirtyFlag)
{
    Project p;
    p.id = QStringLiteral("20260305-120000");
    p.name = QStringLiteral("Neubau");
    p.serverVersion = 4;
    p.serverRolle = QStringLiteral("projekt_admin");
    p.syncDirty = true;
    const Project zurueck = SyncDokumente::projektAus(SyncDokumente::projektJSON(p));
    Project erwartet = p;
    // The dirty flag is the single difference allowed; server version and role have to come back
    // unchanged.
    erwartet.syncDirty = false;
    EXPECT_EQ(zurueck, erwartet);
}

// The marks of a note's moves are this machine's: a document never takes
// them to the server, nor brings any from there, whatever it holds.
TEST(SyncDokumente, MarksOfMovedNotesNeitherLeaveNorArrive)
{
    Project p;
    p.id = QStringLiteral("20260305-120000");
    p.name = QStringLiteral("Neubau");
    Notiz weg;
    weg.id = QUuid::createUuid();
    weg.fassungen.push_back(NotizFassung::neu(1, QStringLiteral("Gerüst"), std::nullopt));
    p.notizenWeg.push_back(weg);
    p.notizenHer.push_back(QUuid::createUuid());

    const QByteArray gesendet = SyncDokumente::projektJSON(p);
    EXPECT_FALSE(gesendet.contains("notizenWeg") || gesendet.contains("notizenHer")) << gesendet.toStdString();
    const std::optional<QByteArray> mitMarken = encodeJson(p);
    // Makes sure that the planted document really holds both marks. Otherwise the empty lists
    // below would prove nothing about the filter.
    ASSERT_TRUE(mitMarken && mitMarken->contains("notizenWeg") && mitMarken->contains("notizenHer"));
    const Project vomServer = SyncDokumente::projektVomServer({.version = 2, .json = *mitMarken}, p.id);
    EXPECT_TRUE(vomServer.notizenWeg.empty());
    EXPECT_TRUE(vomServer.notizenHer.empty());
}

TEST(SyncDokumente, SessionDocumentLeavesTheAudioLocationBehind)
{
    const Session s = sitzung();
    const QByteArray json = SyncDokumente::sessionJSON(s);
    // Looks at the raw bytes too, since decoding alone would not show a path that was sent but
    // ignored on reading.
    EXPECT_FALSE(json.contains("aufnahme.caf"));
    Session erwartet = s;
    erwartet.audioURL.reset();
    erwartet.syncDirty = false;
    EXPECT_EQ(SyncDokumente::sessionAus(json), erwartet);
}

TEST(SyncDokumente, UnreadableTextsFailWithTheDecoderMessage)
{
    // An empty text, broken JSON, and valid JSON without the required id.
    for (const QByteArray& text : {QByteArray(), QByteArray("kaputt"), QByteArray("{\"name\":\"ohne id\"}")}) {
        try {
            SyncDokumente::projektAus(text);
            ADD_FAILURE() << text.constData();
        } catch (const SyncFehler& f) {
            EXPECT_FALSE(f.meldung().isEmpty());
        }
    }
    EXPECT_THROW(SyncDokumente::sessionAus(QByteArray()), SyncFehler);
}

TEST(SyncDokumente, ANonFiniteNumberCannotBeEncoded)
{
    Session s = sitzung();
    // JSON has no notation for NaN, so encoding has to fail instead of sending a damaged document.
    s.duration = std::nan("");
    EXPECT_THROW(SyncDokumente::sessionJSON(s), SyncFehler);
}

TEST(SyncDokumente, ContentWorthUploading)
{
    Session s = sitzung();
    // Title, notes and a recording alone are not enough for an upload.
    EXPECT_FALSE(SyncDokumente::sessionHatInhalt(s));
    Session mitSegment = s;
    mitSegment.segments.push_back({0.0, 1.0, QStringLiteral("Hallo")});
    Session mitAnalyse = s;
    // An empty analysis already counts: what matters is that it is there, not what it holds.
    mitAnalyse.analysis = Analysis{};
    Session mitProtokoll = s;
    mitProtokoll.protokoll = ProtokollDoc{};
    for (const Session& mit : {mitSegment, mitAnalyse, mitProtokoll})
        EXPECT_TRUE(SyncDokumente::sessionHatInhalt(mit));
}

} // namespace
} // namespace kx
