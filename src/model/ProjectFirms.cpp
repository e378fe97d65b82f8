/*
 * Links participants to firms by id and brings their organisation text in line with the firm's
 * name. firmenAbgleichen drops links to firms that are gone, then links unlinked participants by
 * their organisation text, adding a firm where none matches; its result tells whether anything
 * changed. firmenZusammenfuehren moves participants and notes from one firm to another and deletes
 * the first.
 */
#include "model/Project.h"
#include "model/TextMatch.h"

#include <QSet>

#include <algorithm>

namespace kx {

namespace {

// Two organisation texts name the same firm when their folded letters and
// digits agree; blanks and punctuation do not count.
QString firmenSchluessel(const QString& text)
{
    // Dropping the blanks between words makes "Bau Amt" and "Bauamt" the same key.
    return TextMatch::words(text).remove(u' ');
}

// Blanks, tabs and other spaces, but not line breaks.
bool istLeerraum(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString ohneRandLeerraum(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && istLeerraum(text[start]))
        ++start;
    while (end > start && istLeerraum(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

} // namespace

bool Project::firmenAbgleichen()
{
    // Taken once before the loop; firms added below get fresh ids that no participant can hold
    // beforehand.
    QSet<QUuid> bekannt;
    for (const auto& f : firmen)
        bekannt.insert(f.id);

    bool geaendert = false;
    for (auto& b : beteiligte) {
        // The dead link is cleared first, so the participant falls through to the search by text
        // below.
        if (b.firmaId && !bekannt.contains(*b.firmaId)) {
            b.firmaId.reset();
            geaendert = true;
        }
        if (b.firmaId) {
            const auto firma = std::find_if(firmen.begin(), firmen.end(), [&](const ProjektFirma& f) { return f.id == *b.firmaId; });
            if (firma != firmen.end() && b.organisation != firma->name) {
                b.organisation = firma->name;
                geaendert = true;
            }
            continue;
        }
        const QString organisation = ohneRandLeerraum(b.organisation);
        if (organisation.isEmpty())
            continue;
        const QString schluessel = firmenSchluessel(organisation);
        // firmen grows during the loop, so two participants with the same new organisation end up
        // at one firm.
        const auto passend = std::find_if(firmen.begin(), firmen.end(),
                                          [&](const ProjektFirma& f) { return firmenSchluessel(f.name) == schluessel; });
        if (passend != firmen.end()) {
            b.firmaId = passend->id;
        } else {
            firmen.push_back({.id = QUuid::createUuid(), .name = organisation, .rolle = ProjektFirma::Rolle::sonstige, .notizen = {}});
            b.firmaId = firmen.back().id;
        }
        geaendert = true;
    }
    return geaendert;
}

void Project::firmenZusammenfuehren(const QUuid& quelle, const QUuid& ziel)
{
    // Without this the erase at the end would delete the firm itself.
    if (quelle == ziel)
        return;
    const auto finde = [this](const QUuid& id) {
        return std::find_if(firmen.begin(), firmen.end(), [&](const ProjektFirma& f) { return f.id == id; });
    };
    const auto zielIt = finde(ziel);
    const auto quelleIt = finde(quelle);
    if (zielIt == firmen.end() || quelleIt == firmen.end())
        return;

    for (auto& b : beteiligte) {
        if (b.firmaId == quelle) {
            b.firmaId = ziel;
            b.organisation = zielIt->name;
        }
    }
    // Target notes come first, source notes on a new line; the source's role is not carried over.
    if (!quelleIt->notizen.isEmpty())
        zielIt->notizen = zielIt->notizen.isEmpty() ? quelleIt->notizen : zielIt->notizen + u'\n' + quelleIt->notizen;
    std::erase_if(firmen, [&](const ProjektFirma& f) { return f.id == quelle; });
}

} // namespace kx
