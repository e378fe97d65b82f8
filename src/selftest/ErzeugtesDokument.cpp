/*
 * Builds a register entry from generated bytes and files it in a project, replacing an earlier one
 * of the same origin.
 */
#include "selftest/ErzeugtesDokument.h"

#include <algorithm>

namespace kx {

std::optional<ProjektDokument> ErzeugtesDokument::alsDokument() const
{
    // The cap applies to the raw bytes, and exactly maxBytes still passes; the stored Base64 text
    // is about a third longer.
    if (inhalt.size() > maxBytes)
        return std::nullopt;
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = dateiname;
    d.addedAt = Date::now();
    d.dateiBase64 = inhalt.toBase64();
    d.mimeTyp = mimeTyp;
    d.groesse = inhalt.size();
    d.art = art;
    d.herkunftSessionId = sessionId;
    d.fassung = 1;
    return d;
}

bool ErzeugtesDokument::ablegen(Project& projekt) const
{
    auto dokument = alsDokument();
    if (!dokument)
        return false;
    auto& eintraege = projekt.dokumente;
    // The file name plays no part in the match, so a renamed document is replaced as well.
    const auto frueher = std::find_if(eintraege.begin(), eintraege.end(), [&](const ProjektDokument& d) {
        return d.art == art && d.herkunftSessionId == sessionId;
    });
    if (frueher != eintraege.end())
        *frueher = std::move(*dokument);
    else
        eintraege.insert(eintraege.begin(), std::move(*dokument));
    return true;
}

} // namespace kx
