/*
 * Checks that texts the program words itself are stored in German and translated only when shown.
 * A table pairs each stored text with its English form and the display function in charge, and
 * runs first in German, then in English. Texts that do not fit a known wording exactly must come
 * through the same display functions unchanged.
 */
#include "model/Notiz.h"
#include "model/PLVorschlagText.h"

#include "support/Sprache.h"

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
namespace T = PLVorschlagText;

// The origin of a note's suggestions, as the note writes it.
QString notizHerkunft(Notiz::Herkunft herkunft)
{
    // The title holds a literal %1 on purpose: if a label were filled by chained arg() calls, the
    // date could land inside the title. The expected labels in the table keep "%1" untouched.
    Notiz n;
    n.herkunft = herkunft;
    n.titel = u"Rückruf %1 Brandt"_s;
    n.erstelltAm = Date::fromDateTime(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    return n.quelleLabel();
}

// One stored German text, its expected English display, and the function that shows it. The
// function is part of the case because source, description and evidence texts each have their own.
struct Fall {
    QString gespeichert;
    QString englisch;
    std::function<QString(const QString&)> anzeige;
};

std::vector<Fall> textJederArt()
{
    const auto quelle = T::quelleAnzeige;
    const auto beschreibung = T::beschreibungAnzeige;
    const auto beleg = T::belegAnzeige;
    // The inserted parts are chosen to be awkward: a title with a colon ("Statik: prüfen"), a
    // meeting name with the separator " · " in it, and a "%2" in a gate name. They must come out
    // as they went in, and so must German dates such as "5. März". An empty name drops the " ·
    // Nora" part, and an empty status word gives the general "Status feedback".
    return {
        {T::projektauswertung(), u"Project evaluation"_s, quelle},
        {T::gateAnalyse(), u"Gate analysis"_s, quelle},
        {T::backlogHygiene(u"5. März"_s), u"Backlog hygiene 5. März"_s, quelle},
        {T::meeting(u"Jour fixe · Nord"_s, u"3. März"_s), u"Meeting “Jour fixe · Nord” · 3. März"_s, quelle},
        {T::statusLink({}), u"Status link"_s, quelle},
        {T::statusLink(u"Nora"_s), u"Status link · Nora"_s, quelle},
        {notizHerkunft(Notiz::Herkunft::sonstiges), u"Note “Rückruf %1 Brandt” · 2025-03-14"_s, quelle},
        {notizHerkunft(Notiz::Herkunft::chat), u"Chat “Rückruf %1 Brandt” · 2025-03-14"_s, quelle},
        {notizHerkunft(Notiz::Herkunft::telefonat), u"Phone call “Rückruf %1 Brandt” · 2025-03-14"_s, quelle},
        {notizHerkunft(Notiz::Herkunft::gespraech), u"Conversation “Rückruf %1 Brandt” · 2025-03-14"_s, quelle},
        {T::bereitsErledigt(u"Gerüst"_s), u"“Gerüst” is already done — accept the status (set it to done)."_s, beschreibung},
        {T::scheintErledigt(u"Gerüst"_s), u"“Gerüst” seems done — put it up for acceptance?"_s, beschreibung},
        {T::verwaist(u"Kran"_s), u"“Kran” is orphaned (no one responsible, no due date) — assign or close it."_s, beschreibung},
        {T::externMeldung(u"Statik: prüfen"_s, u"fertig"_s), u"“Statik: prüfen”: reported as done"_s, beschreibung},
        {T::externMeldung(u"Statik"_s, u"in_arbeit"_s), u"“Statik”: reported in progress"_s, beschreibung},
        {T::externMeldung(u"Statik"_s, u"blockiert"_s), u"“Statik”: blocked / there is an issue"_s, beschreibung},
        {T::externMeldung(u"Statik"_s, u"offen"_s), u"“Statik”: not started yet"_s, beschreibung},
        {T::externMeldung(u"Statik"_s, {}), u"“Statik”: Status feedback"_s, beschreibung},
        {T::ohneZitatGesamtschau(),
         u"No quote — derived from the overall view of several meetings and the knowledge base, not from a single statement."_s,
         beleg},
        {T::ohneZitatGate(u"G2 %2"_s), u"No quote — the gate analysis found “G2 %2” incomplete."_s, beleg},
        {T::externBeleg(u"fertig"_s), u"Feedback through the status link (reported as done)"_s, beleg},
    };
}

TEST(PLVorschlagTextTest, TheProgramsOwnTextsAreStoredGermanAndShownInTheInterfaceLanguage)
{
    // Built once, so both passes show the very same stored strings.
    const std::vector<Fall> faelle = textJederArt();
    for (const Fall& f : faelle)
        EXPECT_EQ(f.anzeige(f.gespeichert), f.gespeichert) << "German shows the text as stored";

    // From this object on the display functions answer in English, so the German pass has to run
    // before it.
    const test::Englisch englisch;
    for (const Fall& f : faelle)
        EXPECT_EQ(f.anzeige(f.gespeichert), f.englisch) << f.gespeichert.toStdString();
    // Made while the interface is English, they are still stored German.
    EXPECT_EQ(T::statusLink(u"Nora"_s), u"Status-Link · Nora"_s);
    // The status word is turned into its German phrase when the text is made: "fertig" is stored
    // as "als fertig gemeldet", which the table shows in English as "reported as done".
    EXPECT_EQ(T::externMeldung(u"Statik"_s, u"fertig"_s), u"„Statik“: als fertig gemeldet"_s);
    EXPECT_EQ(T::externBeleg(u"blockiert"_s), u"Rückmeldung über den Status-Link (blockiert / es gibt ein Thema)"_s);
    EXPECT_EQ(T::bereitsErledigt(u"Gerüst"_s), u"„Gerüst“ ist bereits erledigt — Status übernehmen (auf erledigt setzen)."_s);
}

// Texts the lead typed or edited, answers of the LLM, unknown status words
// and the English an older version stored stay as they are.
TEST(PLVorschlagTextTest, OtherTextsAreShownAsStored)
{
    const test::Englisch englisch;
    // Status words are matched with their case: "Fertig" is not "fertig", so it goes into the text
    // as it stands.
    EXPECT_EQ(T::externMeldung(u"Statik"_s, u"Fertig"_s), u"„Statik“: Fertig"_s);
    // Resembling a known text is not enough: "„Gerüst“ ist bereits erledigt" lacks the rest of the
    // sentence that bereitsErledigt writes, so it is not translated.
    for (const QString& text : {u"„Statik“: Fertig"_s, u"„Kran“: bitte prüfen"_s, u"Status link · Nora"_s,
                                u"Jour fixe 3. März"_s, u"„Gerüst“ ist bereits erledigt"_s})
        EXPECT_EQ(T::quelleAnzeige(text), text);
    // The first two have the title-and-colon shape of a status report, but what follows the colon
    // is no known phrase; the whole text then stays German instead of being half translated.
    for (const QString& text : {u"„Statik“: Fertig"_s, u"„Kran“: bitte prüfen"_s, u"„Gerüst“ ist bereits erledigt"_s})
        EXPECT_EQ(T::beschreibungAnzeige(text), text);
    // The same holds for evidence: the frame around "(Fertig)" is the program's own, yet the
    // unknown word inside keeps all of it as stored.
    for (const QString& text : {u"Rückmeldung über den Status-Link (Fertig)"_s, u"Laut Protokoll erledigt"_s})
        EXPECT_EQ(T::belegAnzeige(text), text);
}

} // namespace
} // namespace kx
