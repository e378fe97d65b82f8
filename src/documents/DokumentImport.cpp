/*
 * Turns file paths into project documents in two passes. lesen() keeps each path beside its
 * extracted text, so uebernehmen() can later match on that path without opening a file again. The
 * project changes only in the second pass.
 */
#include "documents/DokumentImport.h"

#include "base/Isoliert.h"

#include "documents/DocumentText.h"

#include <QFileInfo>

#include <algorithm>

namespace kx::DokumentImport {

std::vector<GelesenerText> lesen(const QStringList& pfade)
{
    std::vector<GelesenerText> out;
    out.reserve(std::size_t(pfade.size()));
    for (const QString& pfad : pfade)
        out.push_back({pfad, DocumentText::extract(pfad)});
    return out;
}

QStringList uebernehmen(Project& projekt, const std::vector<GelesenerText>& texte, const std::optional<QUuid>& ordner,
                        const Date& jetzt)
{
    QStringList ausgelassen;
    for (const GelesenerText& t : texte) {
        if (!t.text) {
            ausgelassen.append(QFileInfo(t.pfad).fileName());
            continue;
        }
        // The search covers the list as it grows, so a path that occurs twice in one call adds one
        // document and its second entry renews that one. Paths are compared as plain strings,
        // exactly as given.
        auto it = std::find_if(projekt.dokumente.begin(), projekt.dokumente.end(),
                               [&](const ProjektDokument& d) { return d.originalPath == t.pfad; });
        if (it != projekt.dokumente.end()) {
            it->text = *t.text;
            it->addedAt = jetzt;
            if (ordner)
                it->ordnerId = ordner;
            continue;
        }
        ProjektDokument d;
        d.id = QUuid::createUuid();
        d.name = reinerName(QFileInfo(t.pfad).fileName());
        d.originalPath = t.pfad;
        d.text = *t.text;
        d.addedAt = jetzt;
        d.art = DokumentArt::anhang;
        d.ordnerId = ordner ? ordner : projekt.ablageZiel(DokumentArt::anhang);
        projekt.dokumente.push_back(std::move(d));
    }
    return ausgelassen;
}

} // namespace kx::DokumentImport
