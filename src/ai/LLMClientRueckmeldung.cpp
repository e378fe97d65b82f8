// The meeting feedback task: which open tasks a meeting reported on.

#include "ai/LLMAntwort.h"
#include "ai/LLMClient.h"
#include "base/Graphemes.h"

#include <QStringList>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// The model answers with „nummer“, a position in the list that meetingRueckmeldungen sends, and
// not with an id or title.
const QString rueckmeldungSystem =
    u"Du vergleichst ein Meeting-Transkript mit den nummerierten OFFENEN Aufgaben eines Projekts. "
    u"Finde Aussagen zum Stand einer Aufgabe: als erledigt oder fertig gemeldet (\"erledigt\"), dauert länger, "
    u"ggf. mit Restaufwand in PT (\"verzoegerung\"), oder ein Problem bzw. Blocker zur Aufgabe (\"thema\"). "
    u"Sei konservativ: nur eindeutige Bezüge, die Nummer exakt aus der Liste. "
    u"Antworte ausschließlich mit JSON: {\"kandidaten\":[{\"nummer\":0,\"typ\":\"erledigt|verzoegerung|thema\","
    u"\"aussage\":\"…\",\"restaufwand_pt\":null}]}. "
    u"\"aussage\" ist die Meeting-Aussage, in einem Satz paraphrasiert."_s;

constexpr qsizetype maxTranskript = 100'000;

} // namespace

// Numbers the open tasks from 0, asks the model which of them the meeting mentioned, and turns the
// returned numbers back into task ids. The list in args must stay unchanged between the two steps,
// as the number is used directly as an index.
QCoro::Task<MeetingRueckmeldungen> LLMClient::meetingRueckmeldungen(MeetingFeedback args) const
{
    const LLMConfig config = konfiguration();
    QStringList zeilen{u"OFFENE AUFGABEN (nummeriert):"_s};
    for (std::size_t n = 0; n < args.offeneAufgaben.size(); ++n)
        zeilen.append(u"["_s + QString::number(n) + u"] "_s + args.offeneAufgaben[n].titel);
    // Only the first 100,000 graphemes are sent, so a statement made after that point cannot be
    // found. Counting graphemes keeps the cut from splitting a composed character.
    zeilen.append(u"\nTRANSKRIPT:\n"_s + Graphemes::prefix(args.transcript, maxTranskript));
    Auftrag auftrag;
    auftrag.user = zeilen.join(u'\n');
    auftrag.system = rueckmeldungSystem;
    auftrag.maxTokens = 3000;
    const QString text = co_await antwort(config, std::move(auftrag));

    MeetingRueckmeldungen ergebnis = LLMAntwort::lesen<MeetingRueckmeldungen>(text, u"meetingRueckmeldungen"_s);
    // Numbers name tasks of the list that was sent; one beyond it names none
    // and is dropped rather than guessed.
    std::vector<MeetingRueckmeldungen::Kandidat> behalten;
    for (MeetingRueckmeldungen::Kandidat& k : ergebnis.kandidaten) {
        // A candidate without a number is kept, and no task id is set for it here.
        if (k.nummer) {
            // With three open tasks, 0 to 2 pass, while -1 and 3 are dropped.
            if (*k.nummer < 0 || std::size_t(*k.nummer) >= args.offeneAufgaben.size())
                continue;
            k.aufgabeId = args.offeneAufgaben[std::size_t(*k.nummer)].id;
        }
        behalten.push_back(std::move(k));
    }
    // The loop moved the kept candidates out of the old list, so it has to be replaced as a whole.
    ergebnis.kandidaten = std::move(behalten);
    co_return ergebnis;
}

} // namespace kx
