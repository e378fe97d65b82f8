/*
 * Collects sentences that carry user-given names or paths and checks that each occurrence is
 * wrapped by isoliert(). The single test first starts on a damaged project store to get a banner,
 * then closes everything and starts again in a healthy data folder for the other texts.
 * ModalQuestion and TextAbfrage keep static state: an answer is set before the action that asks,
 * and the question is read back afterwards. A table pairs each text with the name it must contain,
 * and one loop checks them all.
 */
#include "base/Isoliert.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncLauf.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/main/AufgabenController.h"
#include "ui/main/BannerStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TextAbfrage.h"
#include "ui/time/ZeitLaufendView.h"

#include "support/AppFixture.h"
#include "support/SidebarFixtures.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Read left to right, these would turn into "…fdp.exe" and carry the rest
// of the sentence along, had they no isolate around them.
const QString projektName = u"Angebot\u202Eexe.fdp"_s;
const QString personName = u"Ada \u202ELovelace"_s;
// Closes its own embedding with U+202C; the other four names leave their U+202E override open to
// the end of the string.
const QString meetingTitel = u"Kickoff \u202Bשלום\u202C"_s;
const QString aufgabenTitel = u"Statik\u202E prüfen"_s;
const QString ordnerName = u"daten\u202Etxt"_s;

// Searches depth first through submenus for an exact label, ellipsis included; null when nothing
// matches.
QAction* aktion(const QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* innen = aktion(a->menu(), text))
                return innen;
    }
    return nullptr;
}

class RichtungszeichenTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Both keep their answers and last question in static state, which would otherwise carry
        // over from an earlier test.
        ModalQuestion::reset();
        TextAbfrage::reset();
    }
    void TearDown() override
    {
        schliessen();
        ModalQuestion::reset();
        TextAbfrage::reset();
        IsolatedTest::TearDown();
    }

    // A question answered with "cancel", its text.
    static QString frageText(const std::function<void()>& fragen)
    {
        // Without this reset, an action that asks nothing would return the previous question's
        // text. Now it gives an empty string, which fails the count check in the test. Cancelling
        // keeps the record, which the later cases still need.
        ModalQuestion::reset();
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
        fragen();
        return ModalQuestion::lastQuestion() ? ModalQuestion::lastQuestion()->text : QString();
    }
};

// Every place that sets a name, title or path into a sentence shows it
// inside an isolate: the name's direction controls end with it.
TEST_F(RichtungszeichenTest, DataInSentencesKeepsItsDirectionToItself)
{
    // A data folder whose own name carries an override, with a damaged
    // store beside its backup: the banner names the backup's path.
    const QString datenHome = QDir(env().root()).filePath(ordnerName);
    ASSERT_TRUE(QDir().mkpath(datenHome + u"/kontorix"_s));
    qputenv("XDG_DATA_HOME", QFile::encodeName(datenHome));
    // "{kaputt" does not parse as JSON, while the backup "[]" is a valid empty array. Each QFile
    // closes at the end of its pass, so both files are fully written before stores() runs.
    for (const auto& [datei, inhalt] : {std::pair{u"projects.json"_s, "{kaputt"_ba}, std::pair{u"projects.bak.json"_s, "[]"_ba}}) {
        QFile f(datenHome + u"/kontorix/"_s + datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    stores();
    fenster();
    const QStringList banner = window->banner()->texte();
    ASSERT_EQ(banner.size(), 1) << banner.join(u'\n').toStdString();
    const QString sicherung = datenHome + u"/kontorix/projects.bak.json"_s;

    // The rest in a workspace that loads.
    schliessen();
    // Switched after schliessen() and before stores(), so that the new stores start in the other
    // folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(env().dataHome()));
    stores();
    fenster();
    Project p = projects->create(projektName);
    ProjektAufgabe aufgabe;
    aufgabe.id = QUuid::createUuid();
    aufgabe.titel = aufgabenTitel;
    p.aufgaben = {aufgabe};
    projects->update(p);
    const QString meetingId = u"20260301-100000"_s;
    sessions->add(test::meeting(meetingId, 1, meetingTitel, p.id));
    // The answer has to be waiting before neuePerson() asks for the name.
    TextAbfrage::setNaechsteAntwort(personName);
    window->neuePerson();
    ASSERT_EQ(personen->personen().size(), 1u);
    const QUuid person = personen->personen()[0].id;

    TextAbfrage::setNaechsteAntwort(u"Arbeit"_s);
    aktion(window->projektMenu(p.id), u"Neue Gruppe …"_s)->trigger();
    // Stays empty if no prompt came up, which the count check below reports as a missing name.
    const QString bestaetigung = TextAbfrage::letzteFrage() ? TextAbfrage::letzteFrage()->nachricht : QString();

    QDialog* blatt = window->aufgaben().aufgabeOeffnen({p.id, aufgabe.id});
    ASSERT_NE(blatt, nullptr);
    // Copied before close(), so the check does not depend on the sheet still existing.
    const QString fensterTitel = blatt->windowTitle();
    blatt->close();

    // Filled by hand: the error text comes straight from abschlussMeldung(), with no time tracking
    // involved.
    ZeitTracker::Abschluss abschluss;
    abschluss.beendet = true;
    abschluss.ungebucht = ZeitTracker::Ungebucht{projektName, 1.5};

    // Braced initialisers run from top to bottom, so the project, person and meeting questions are
    // asked in this order, each one cancelled.
    const struct {
        const char* art;
        QString text;
        QString name;
    } faelle[] = {
        {"banner", banner[0], sicherung},
        {"confirmation", bestaetigung, projektName},
        {"question: project", frageText([&] { aktion(window->projektMenu(p.id), u"Löschen"_s)->trigger(); }), projektName},
        {"question: person", frageText([&] { window->personLoeschen(person); }), personName},
        {"question: meeting", frageText([&] { aktion(window->meetingMenu(meetingId), u"Löschen"_s)->trigger(); }), meetingTitel},
        {"question: row", LoeschKnopf::nachricht(aufgabenTitel, std::nullopt), aufgabenTitel},
        {"window title", fensterTitel, aufgabenTitel},
        {"error", ZeitLaufendView::abschlussMeldung(abschluss), projektName},
        {"notification", SyncLauf::tr("%1 vom Server übernommen").arg(SyncLauf::zitiert(projektName)), projektName},
    };
    for (const auto& fall : faelle) {
        // The name is there, and each time inside its isolate.
        EXPECT_GE(fall.text.count(fall.name), 1) << fall.art << ": " << fall.text.toStdString();
        // A name that occurs twice but is isolated once gives 1 against 2 and fails. The check
        // above is needed as well, because a text without the name would pass here with 0 against
        // 0.
        EXPECT_EQ(fall.text.count(isoliert(fall.name)), fall.text.count(fall.name)) << fall.art << ": " << fall.text.toStdString();
    }
}

} // namespace
} // namespace kx
