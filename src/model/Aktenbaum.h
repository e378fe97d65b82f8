#pragma once

#include "model/Aktenordner.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// Tree queries over a project's flat folder list. Every query scans the list
// (plans are small) and stays finite on dangling parents and cycles. Where
// several folders share an id, the first in list order counts.
class Aktenbaum {
public:
    explicit Aktenbaum(std::vector<Aktenordner> ordner) : m_ordner(std::move(ordner)) {}

    const std::vector<Aktenordner>& ordner() const { return m_ordner; }

    // The folders under `von` (none: the top level) in display order.
    std::vector<Aktenordner> kinder(const std::optional<QUuid>& von) const;
    // Root first, down to and including the folder; empty for an unknown id.
    std::vector<Aktenordner> pfad(const QUuid& zu) const;
    // The decimal file-plan code: one digit per level, a "." after the
    // second digit; an own sign of a folder replaces what lies above it.
    QString zeichen(const QUuid& id) const;
    // All folders below `von`, children first, each once.
    std::vector<QUuid> nachfahren(const QUuid& von) const;

private:
    using Folders = std::vector<const Aktenordner*>;

    const Aktenordner* find(const QUuid& id) const;
    Folders childrenOf(const std::optional<QUuid>& parent) const;
    Folders pathTo(const QUuid& id) const;
    static std::vector<Aktenordner> copies(const Folders& folders);

    std::vector<Aktenordner> m_ordner;
};

} // namespace kx
