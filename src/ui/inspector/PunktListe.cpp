#include "ui/inspector/PunktListe.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

QIcon symbolIn(const QString& symbol, Kit::Role role, int punkte, const QWidget* w)
{
    return QIcon(symbolPixmap(symbol, Kit::symbolPixels(punkte), Kit::colour(role, w->palette()), w->devicePixelRatioF()));
}

} // namespace

PunktListe::PunktListe(Aussehen aussehen, Aktionen aktionen, QWidget* parent)
    : QWidget(parent)
    , m_aussehen(std::move(aussehen))
    , m_aktionen(std::move(aktionen))
    , m_spalte(new QVBoxLayout(this))
{
    m_spalte->setContentsMargins({});
    m_spalte->setSpacing(Kit::space::tiny);
}

PunktListe::Zeile PunktListe::machZeile(const QUuid& id)
{
    Zeile z;
    z.widget = new QWidget(this);
    z.haken = new QToolButton(z.widget);
    z.haken->setAutoRaise(true);
    z.haken->setAccessibleName(tr("Erledigt"));
    z.feld = new QLineEdit(z.widget);
    z.feld->setFrame(false);
    z.feld->setPlaceholderText(m_aussehen.platzhalter);
    z.feld->setAccessibleName(m_aussehen.platzhalter);
    z.feld->setFont(Kit::font(Kit::Text::caption));
    z.weg = new QToolButton(z.widget);
    z.weg->setAutoRaise(true);
    z.weg->setAccessibleName(tr("Entfernen"));
    z.weg->setIcon(symbolIn(QStringLiteral("xmark.circle.fill"), Kit::Role::secondary, m_aussehen.loeschSymbolPunkte, this));
    auto* reihe = new QHBoxLayout(z.widget);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::small);
    reihe->addWidget(z.haken);
    reihe->addWidget(z.feld, 1);
    reihe->addWidget(z.weg);
    connect(z.haken, &QToolButton::clicked, this, [this, id] { m_aktionen.umschalten(id); });
    connect(z.feld, &QLineEdit::textEdited, this, [this, id](const QString& t) { m_aktionen.text(id, t); });
    connect(z.weg, &QToolButton::clicked, this, [this, id] { m_aktionen.entfernen(id); });
    return z;
}

void PunktListe::zeileZeigen(Zeile& z, const Eintrag& e)
{
    if (z.feld->text() != e.text) {
        const int cursor = z.feld->cursorPosition();
        z.feld->setText(e.text);
        z.feld->setCursorPosition(std::min(cursor, int(e.text.size())));
    }
    if (z.neu || z.erledigt != e.erledigt) {
        z.neu = false;
        z.erledigt = e.erledigt;
        z.haken->setIcon(e.erledigt ? symbolIn(m_aussehen.symbolErledigt, Kit::Role::green, 12, this)
                                    : symbolIn(m_aussehen.symbolOffen, Kit::Role::secondary, 12, this));
        z.haken->setProperty("symbol", e.erledigt ? m_aussehen.symbolErledigt : m_aussehen.symbolOffen);
        QFont f = z.feld->font();
        f.setStrikeOut(e.erledigt);
        z.feld->setFont(f);
    }
}

void PunktListe::zeigen(const std::vector<Eintrag>& eintraege)
{
    std::vector<QUuid> reihe;
    for (const Eintrag& e : eintraege) {
        // A doubled id shows once; its first item speaks for it, as the edits reach the first.
        if (std::find(reihe.begin(), reihe.end(), e.id) != reihe.end())
            continue;
        reihe.push_back(e.id);
        auto it = m_zeilen.find(e.id);
        if (it == m_zeilen.end())
            it = m_zeilen.emplace(e.id, machZeile(e.id)).first;
        zeileZeigen(it->second, e);
    }
    for (auto it = m_zeilen.begin(); it != m_zeilen.end();) {
        if (std::find(reihe.begin(), reihe.end(), it->first) == reihe.end()) {
            it->second.widget->deleteLater();
            it->second.widget->hide();
            it = m_zeilen.erase(it);
        } else {
            ++it;
        }
    }
    if (reihe != m_reihe) {
        m_reihe = reihe;
        while (m_spalte->count() > 0)
            delete m_spalte->takeAt(0);
        for (const QUuid& id : m_reihe)
            m_spalte->addWidget(m_zeilen.at(id).widget);
    }
}

QLineEdit* PunktListe::feld(const QUuid& id) const
{
    const auto it = m_zeilen.find(id);
    return it == m_zeilen.end() ? nullptr : it->second.feld;
}

QToolButton* PunktListe::haken(const QUuid& id) const
{
    const auto it = m_zeilen.find(id);
    return it == m_zeilen.end() ? nullptr : it->second.haken;
}

QToolButton* PunktListe::entfernen(const QUuid& id) const
{
    const auto it = m_zeilen.find(id);
    return it == m_zeilen.end() ? nullptr : it->second.weg;
}

} // namespace kx
