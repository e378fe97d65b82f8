/*
 * Shows a list of items that can be ticked, edited and removed, one row per distinct id. Data
 * flows in through zeigen, which stores the items and an index from key to position and then hands
 * the keys to the row list; that list calls back to build or refresh a row, and the row looks its
 * item up by key. User input flows out through the callbacks in m_aktionen with the item's id, and
 * nothing here changes the stored items itself. The index must therefore be complete before the
 * keys are handed over.
 */
#include "ui/inspector/PunktListe.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// The pixmap is fixed when drawn: colour and pixel ratio are those of the given widget at that
// moment.
QIcon symbolIn(const QString& symbol, Kit::Role role, int punkte, const QWidget* w)
{
    return QIcon(symbolPixmap(symbol, Kit::symbolPixels(punkte), Kit::colour(role, w->palette()), w->devicePixelRatioF()));
}

} // namespace

// One item: the tick, the text field and the remove mark.
class PunktListe::Zeile : public QWidget {
public:
    // The row starts without a parent, so icons are drawn against the list, whose palette and
    // pixel ratio are the ones wanted.
    Zeile(const QUuid& id, const PunktListe& liste)
        : QWidget(nullptr)
        , haken(new QToolButton(this))
        , feld(new QLineEdit(this))
        , weg(new QToolButton(this))
    {
        const Aussehen& aussehen = liste.m_aussehen;
        haken->setAutoRaise(true);
        haken->setAccessibleName(PunktListe::tr("Erledigt"));
        feld->setFrame(false);
        feld->setPlaceholderText(aussehen.platzhalter);
        feld->setAccessibleName(aussehen.platzhalter);
        feld->setFont(Kit::font(Kit::Text::caption));
        weg->setAutoRaise(true);
        weg->setAccessibleName(PunktListe::tr("Entfernen"));
        weg->setIcon(symbolIn(QStringLiteral("xmark.circle.fill"), Kit::Role::secondary, aussehen.loeschSymbolPunkte, &liste));
        auto* reihe = new QHBoxLayout(this);
        reihe->setContentsMargins({});
        reihe->setSpacing(Kit::space::small);
        reihe->addWidget(haken);
        reihe->addWidget(feld, 1);
        reihe->addWidget(weg);
        const Aktionen& a = liste.m_aktionen;
        // The captures copy the callbacks and the id, so the handlers don't depend on the
        // reference above. The button isn't checkable: a click only reports, and the tick changes
        // once zeigen brings the new state.
        connect(haken, &QToolButton::clicked, this, [a, id] { a.umschalten(id); });
        // textEdited fires for user input only, so text set by the program is not reported back as
        // an edit.
        connect(feld, &QLineEdit::textEdited, this, [a, id](const QString& t) { a.text(id, t); });
        connect(weg, &QToolButton::clicked, this, [a, id] { a.entfernen(id); });
    }

    void zeigen(const Eintrag& e, const PunktListe& liste)
    {
        Eingabeschutz::zeige(feld, e.text);
        // An open item has erledigt false, the same as a fresh row, so without neu it would never
        // get its first icon.
        if (neu || erledigt != e.erledigt) {
            neu = false;
            erledigt = e.erledigt;
            const Aussehen& aussehen = liste.m_aussehen;
            haken->setIcon(e.erledigt ? symbolIn(aussehen.symbolErledigt, Kit::Role::green, 12, &liste)
                                      : symbolIn(aussehen.symbolOffen, Kit::Role::secondary, 12, &liste));
            // An icon can't tell which symbol it was drawn from, so the name is kept beside it.
            haken->setProperty("symbol", e.erledigt ? aussehen.symbolErledigt : aussehen.symbolOffen);
            // Starts from the field's current font, so the caption font set in the constructor
            // survives and only the strike-out changes.
            QFont f = feld->font();
            f.setStrikeOut(e.erledigt);
            feld->setFont(f);
        }
    }

    QToolButton* haken;
    QLineEdit* feld;
    QToolButton* weg;
    bool erledigt = false;
    bool neu = true;
};

PunktListe::PunktListe(Aussehen aussehen, Aktionen aktionen, QWidget* parent)
    : QWidget(parent)
    , m_aussehen(std::move(aussehen))
    , m_aktionen(std::move(aktionen))
    , m_liste(new ZeilenListe(
          [this](const QString& s) {
              auto* z = new Zeile(QUuid::fromString(s), *this);
              // Fills the new row at once, so its key must already be in the index.
              z->zeigen(eintrag(s), *this);
              return z;
          },
          [this](QWidget* w, const QString& s) { static_cast<Zeile*>(w)->zeigen(eintrag(s), *this); }, this))
    , m_verloren(FehlerZeile::neu(QStringLiteral("verloren"), this))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->addWidget(m_liste);
    spalte->addWidget(m_verloren);
    // Every item of the task is listed: a row whose key goes was deleted. The
    // line stays until the user types in the block around, which keeps a
    // field when the list is left empty.
    m_liste->setVerlust([this](const QString&, QWidget*, const QString& getippt) {
        // The parent is looked up when the loss happens, not at construction, so a later change of
        // parent counts. Without a parent the list itself is used.
        FehlerZeile::bisZurEingabe(m_verloren, parentWidget() ? parentWidget() : this, m_aussehen.verloren.arg(getippt));
    });
    m_liste->setAbstand(Kit::space::tiny);
}

const PunktListe::Eintrag& PunktListe::eintrag(const QString& schluessel) const
{
    // The key must come from the last zeigen: value() gives 0 for an unknown one, which would pick
    // the first item, or read past the end when there are none. The returned reference holds until
    // the items are next replaced.
    return m_eintraege[std::size_t(m_stellen.value(schluessel))];
}

void PunktListe::zeigen(const std::vector<Eintrag>& eintraege)
{
    // The same items again (a key elsewhere in the task) leave the rows as they are.
    if (m_gezeigt && eintraege == m_eintraege)
        return;
    m_gezeigt = true;
    m_eintraege = eintraege;
    m_stellen.clear();
    m_reihe.clear();
    std::vector<QString> schluessel;
    for (std::size_t i = 0; i < m_eintraege.size(); ++i) {
        const QString s = m_eintraege[i].id.toString(QUuid::WithoutBraces);
        // A doubled id shows once; its first item speaks for it, as the edits reach the first.
        if (m_stellen.contains(s))
            continue;
        // The position is that in m_eintraege, not in m_reihe. For ids A, A, B the index holds A
        // at 0 and B at 2, while m_reihe is just A, B.
        m_stellen.insert(s, qsizetype(i));
        m_reihe.push_back(m_eintraege[i].id);
        schluessel.push_back(s);
    }
    // Comes last because building and refreshing rows reads m_eintraege through m_stellen.
    m_liste->setZeilen(std::move(schluessel));
}

PunktListe::Zeile* PunktListe::zeile(const QUuid& id) const
{
    // The key must be written without braces, as in zeigen, or no row would match. A null result
    // stays null through the cast, and the accessors below pass it on.
    return static_cast<Zeile*>(m_liste->zeile(id.toString(QUuid::WithoutBraces)));
}

QLineEdit* PunktListe::feld(const QUuid& id) const
{
    Zeile* z = zeile(id);
    return z ? z->feld : nullptr;
}

QToolButton* PunktListe::haken(const QUuid& id) const
{
    Zeile* z = zeile(id);
    return z ? z->haken : nullptr;
}

QToolButton* PunktListe::entfernen(const QUuid& id) const
{
    Zeile* z = zeile(id);
    return z ? z->weg : nullptr;
}

} // namespace kx
