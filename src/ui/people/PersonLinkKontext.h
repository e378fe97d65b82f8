#pragma once

#include "model/Beteiligter.h"
#include "model/PersonLinker.h"

#include <QObject>

#include <memory>
#include <vector>

namespace kx {

class PersonQuickView;
class PersonStore;
struct PersonQuickTarget;

// The participants of one screen and the people pool, compiled once into
// the linker's patterns: built again only when either changes, and shared
// by every linked text and hint button of the screen.
class PersonLinkKontext : public QObject {
    Q_OBJECT
public:
    explicit PersonLinkKontext(const PersonStore& personen, QObject* parent = nullptr);

    void setBeteiligte(std::vector<Beteiligter> beteiligte);
    const std::vector<Beteiligter>& beteiligte() const { return m_beteiligte; }
    const PersonStore& personen() const { return m_personen; }

    // The current patterns; a text keeps the ones it was linked with.
    std::shared_ptr<const PersonLinker::Muster> muster() const;
    // Whom a candidate names, as copies taken now (either may be missing).
    PersonQuickTarget ziel(const PersonLinker::Kandidat& kandidat) const;
    // Opens the quick card of whom a candidate names over the given window;
    // it deletes itself when closed.
    PersonQuickView* karteOeffnen(const PersonLinker::Kandidat& kandidat, QWidget* fenster) const;

Q_SIGNALS:
    // The participants or the pool changed: texts link themselves again.
    void geaendert();

private:
    void veraltet();

    const PersonStore& m_personen;
    std::vector<Beteiligter> m_beteiligte;
    mutable std::shared_ptr<const PersonLinker::Muster> m_muster;
};

} // namespace kx
