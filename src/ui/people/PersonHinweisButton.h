#pragma once

#include "model/Beteiligter.h"
#include "model/PersonLinker.h"

#include <QPointer>
#include <QToolButton>

#include <optional>
#include <vector>

namespace kx {

class PersonQuickView;
class PersonStore;

// A small person button beside a short text (an owner, a list entry). It
// is there only while the text names a participant of the project or a
// pool person, and opens that person's quick card.
class PersonHinweisButton : public QToolButton {
    Q_OBJECT
public:
    explicit PersonHinweisButton(const PersonStore& personen, QWidget* parent = nullptr);

    // Looks for a mention of a participant or a pool person; the button hides while there is none.
    void zeigen(const QString& text, const std::vector<Beteiligter>& beteiligte);
    const std::optional<PersonLinker::Kandidat>& kandidat() const { return m_kandidat; }
    // The card opened by the last click, while it is open.
    PersonQuickView* karte() const;

private:
    void oeffnen();

    const PersonStore& m_personen;
    std::vector<Beteiligter> m_beteiligte;
    std::optional<PersonLinker::Kandidat> m_kandidat;
    QPointer<PersonQuickView> m_karte;
};

} // namespace kx
