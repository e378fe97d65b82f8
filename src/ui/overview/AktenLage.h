#pragma once

#include "model/Aktenbaum.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

struct Project;
struct ProjektDokument;

// What one pass over the document register reads, worked out once per pass:
// the project, the tree queries of its plan and its documents by folder.
struct AktenLage {
    explicit AktenLage(const Project& projekt);

    const Project& projekt;
    Aktenbaum baum;

    // The documents filed in a folder (none: the unsorted ones), newest
    // first; equal times keep their stored order.
    const std::vector<const ProjektDokument*>& dokumente(const std::optional<QUuid>& ordner) const;
    // The folders under one (none: the top level) in display order, worked
    // out once per pass.
    const std::vector<Aktenordner>& kinder(const std::optional<QUuid>& eltern) const;
    // The documents of a folder and of every folder below it.
    int imAst(const QUuid& ordner) const;
    // The folder's file-plan code, worked out once per pass.
    QString zeichen(const QUuid& ordner) const;

private:
    QHash<QUuid, std::vector<const ProjektDokument*>> m_jeOrdner;
    std::vector<const ProjektDokument*> m_lose;
    mutable QHash<QUuid, QString> m_zeichen;
    mutable QHash<QUuid, std::vector<Aktenordner>> m_kinder;
    mutable std::optional<std::vector<Aktenordner>> m_oben;
    mutable QHash<QUuid, int> m_imAst;
};

} // namespace kx
