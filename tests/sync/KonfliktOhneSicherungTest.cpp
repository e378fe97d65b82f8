/*
 * Runs one conflict scenario over four kinds of synced data, chosen by the test parameter. The
 * fixture first brings B and the server to different states of the same data, without letting B
 * sync the last local edit. The test then blocks the backup folder and syncs B, checking memory,
 * file, status and engine lists; after unblocking, it syncs again and expects the server's state
 * plus one backup file. The fixture's helpers switch on the same parameter, so the test body needs
 * no knowledge of the kind. They rely on the preparation having run first, since it sets the id
 * they look up.
 */
#include "SyncArbeitsplatz.h"

#include "sync/SyncDokumente.h"

#include <QFile>

namespace kx::test {
namespace {

// Marks B's local edit in every kind. No text written for the server's side contains it, so
// finding it shows that B's state survived, and its absence that the server's state took over. It
// is plain ASCII, so its UTF-8 bytes can be searched for in a file.
const QString getippt = QStringLiteral("Lokal getippt von B");

// A file that can't be opened gives an empty array, so a search for the marker fails the
// expectation.
QByteArray dateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class Art { projekt, pool, besprechung, entwuerfe };

// B's next run meets a conflict over a project, the people pool, a meeting
// or the drafts, while a file stands where B's backup folder belongs.
class KonfliktOhneSicherung : public SyncLaufTest, public ::testing::WithParamInterface<Art> {
protected:
    void konfliktVorbereiten()
    {
        switch (GetParam()) {
        case Art::projekt:
            m_id = geteiltesProjekt(QStringLiteral("Neubau")).id;
            a->umbenennen(m_id, QStringLiteral("Stand von A"));
            b->umbenennen(m_id, getippt);
            a->sync();
            break;
        case Art::pool:
            // Eva is synced to both sides first, which gives A and B a common state to diverge
            // from. A's second person then reaches the server while B's own addition stays unsent.
            a->personen->update(person(QStringLiteral("Eva")));
            a->sync();
            b->sync();
            a->personen->update(person(QStringLiteral("Von A")));
            a->sync();
            b->personen->update(person(getippt));
            break;
        case Art::besprechung: {
            m_id = QStringLiteral("20260305-090000");
            b->neueBesprechung(m_id);
            b->sync();
            // Same id and creation time as B's meeting but another title, written straight to the
            // server: no second workplace is needed for the two to differ.
            const Session vomServer{m_id, QStringLiteral("Vom Server"), b->sessions->session(m_id)->createdAt};
            server->sessionSchreiben(m_id, QString::fromUtf8(SyncDokumente::sessionJSON(vomServer)));
            Session lokal = *b->sessions->session(m_id);
            lokal.notes = getippt;
            b->sessions->update(lokal);
            break;
        }
        case Art::entwuerfe: {
            b->entwuerfe->anlegen(entwurf(QStringLiteral("Erste")));
            b->sync();
            // The server's version is built from B's own drafts: add one, write the resulting JSON
            // to the server, then take it out locally. The server then holds "Erste" and "Vom
            // Server", while B holds "Erste" and the typed draft.
            b->entwuerfe->anlegen(entwurf(QStringLiteral("Vom Server")));
            server->benutzerDocSchreiben(QStringLiteral("bert"), *b->entwuerfe->json());
            b->entwuerfe->bereinigen([](std::vector<Notiz>& e) {
                return std::erase_if(e, [](const Notiz& n) { return n.titel == QStringLiteral("Vom Server"); }) > 0;
            });
            b->entwuerfe->anlegen(entwurf(getippt));
            break;
        }
        }
    }
    // B's state as the user sees it, and whether it still waits to be sent.
    QString standB() const
    {
        switch (GetParam()) {
        case Art::projekt:
            return b->projekt(m_id).name;
        case Art::pool: {
            QStringList namen;
            for (const Person& p : b->personen->personen())
                namen.append(p.name);
            // Joined into one string, so that a search for the marker works beside other entries
            // such as Eva.
            return namen.join(u',');
        }
        case Art::besprechung:
            return b->sessions->session(m_id)->notes;
        case Art::entwuerfe: {
            QStringList titel;
            for (const Notiz& n : b->entwuerfe->entwuerfe())
                titel.append(n.titel);
            return titel.join(u',');
        }
        }
        return {};
    }
    bool unversandtB() const
    {
        switch (GetParam()) {
        case Art::projekt:
            return b->projekt(m_id).syncDirty;
        case Art::pool:
            return b->personen->syncDirty();
        case Art::besprechung:
            return b->sessions->session(m_id)->syncDirty;
        case Art::entwuerfe:
            return b->entwuerfe->syncDirty();
        }
        return false;
    }
    // B's file of the area, as written.
    QByteArray dateiB() const
    {
        switch (GetParam()) {
        case Art::projekt:
            // Flushing comes before reading, here and for the drafts, so the check sees what is on
            // disk and not a write still pending.
            return geschrieben(*b->projekte);
        case Art::pool:
            return geschrieben(*b->personen);
        case Art::besprechung:
            return geschrieben(*b->sessions);
        case Art::entwuerfe:
            b->entwuerfe->flush();
            return dateiInhalt(b->datenOrdner() + QStringLiteral("/benutzer.json"));
        }
        return {};
    }

private:
    static QByteArray geschrieben(Store& store)
    {
        store.flush();
        return dateiInhalt(store.filePath());
    }
    static Notiz entwurf(const QString& titel)
    {
        Notiz n;
        n.id = QUuid::createUuid();
        n.titel = titel;
        n.erstelltAm = Date::now();
        n.fassungen.push_back(NotizFassung::neu(1, titel, std::nullopt));
        return n;
    }
    static Person person(const QString& name)
    {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        return p;
    }
    // Set for projects and meetings only; the pool and the drafts are looked up without an id.
    QString m_id;
};

// Where the backup cannot be written, the server's state must not replace
// the local one: it would then be only in memory, and a quit would lose it.
TEST_P(KonfliktOhneSicherung, KeepsTheLocalStateSaysWhyAndMeetsTheConflictAgain)
{
    konfliktVorbereiten();
    const QString ordner = b->datenOrdner() + QStringLiteral("/konflikte");
    // Clears the path first, as a file can't be created where a folder stands. The empty file then
    // keeps a folder of that name from being made.
    ASSERT_TRUE(QDir(ordner).removeRecursively());
    QFile sperre(ordner);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();

    b->sync();
    EXPECT_TRUE(standB().contains(getippt)) << standB().toStdString();
    EXPECT_TRUE(unversandtB());
    EXPECT_TRUE(dateiB().contains(getippt.toUtf8()));
    const QString status = b->engine->status();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Fehler: "))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("Konflikt — dein Stand ließ sich nicht sichern (%1 ist kein Ordner) und bleibt darum hier")
                                    .arg(ordner)))
        << status.toStdString();
    // The failure text says "sichern (", which doesn't match "gesichert (", so this catches only a
    // claim that a backup was made.
    EXPECT_FALSE(status.contains(QStringLiteral("gesichert ("))) << status.toStdString();
    EXPECT_TRUE(b->engine->konflikte().empty());
    // Held for the main window's banner, beside the status line.
    ASSERT_EQ(b->engine->nichtGesichert().size(), 1) << b->engine->nichtGesichert().join(u'|').toStdString();
    EXPECT_TRUE(status.contains(b->engine->nichtGesichert().front()));

    // The folder works again: the same conflict, now with its backup.
    ASSERT_TRUE(QFile::remove(ordner));
    // Nothing was edited since the failed run; B's change is still marked unsent, so this run
    // meets the same conflict.
    b->sync();
    EXPECT_TRUE(b->engine->status().contains(QStringLiteral("übernommen, dein Stand gesichert")))
        << b->engine->status().toStdString();
    EXPECT_TRUE(b->engine->nichtGesichert().empty());
    EXPECT_FALSE(standB().contains(getippt)) << standB().toStdString();
    const QStringList dateien = b->konfliktDateien();
    ASSERT_EQ(dateien.size(), 1) << dateien.join(u' ').toStdString();
    EXPECT_TRUE(dateiInhalt(ordner + u'/' + dateien.front()).contains(getippt.toUtf8()));
}

INSTANTIATE_TEST_SUITE_P(Bereiche, KonfliktOhneSicherung, ::testing::Values(Art::projekt, Art::pool, Art::besprechung, Art::entwuerfe),
                         [](const ::testing::TestParamInfo<Art>& info) {
                             // GoogleTest appends the returned name to the test's name, as in
                             // ".../Pool", and accepts only letters, digits and underscores there.
                             // The drafts case leaves the switch for the final return, so every
                             // path returns a name.
                             switch (info.param) {
                             case Art::projekt:
                                 return "Projekt";
                             case Art::pool:
                                 return "Pool";
                             case Art::besprechung:
                                 return "Besprechung";
                             case Art::entwuerfe:
                                 break;
                             }
                             return "Entwuerfe";
                         });

} // namespace
} // namespace kx::test
