/*
 * Builds the editable card for one RACI row and keeps it in step with the stored row. What the
 * user types goes straight to the section with the row's id; the card itself changes no record.
 * The way back is zeigen, which takes the stored row and updates the fields, the delete button and
 * the warning. The pickers start without people, and the section fills them at each press through
 * pickerFuellen and personenSetzen.
 */
#include "ui/overview/RaciKarte.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/PersonDropdown.h"
#include "ui/overview/RaciSection.h"
#include "ui/overview/UebersichtKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kx {

namespace {

using RaciFeld = QString RACIEintrag::*;
// One index runs through this array, raciBuchstaben, m_zellen and m_picker: 0 is responsible, 3 is
// informed. Reordering one of them alone would put a letter over another role's text.
constexpr std::array<RaciFeld, 4> raciFelder{&RACIEintrag::responsible, &RACIEintrag::accountable, &RACIEintrag::consulted,
                                             &RACIEintrag::informed};
constexpr std::array<const char*, 4> raciBuchstaben{"R", "A", "C", "I"};

} // namespace

RaciKarte::RaciKarte(RaciSection& section, const RACIEintrag& zeile, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_id(zeile.id)
    , m_aufgabe(new QLineEdit)
    , m_warnung(UebersichtKit::symbol(QStringLiteral("exclamationmark.triangle.fill"), Kit::Text::callout, Kit::Role::orange))
    , m_loeschen(nullptr)
{
    setObjectName(QStringLiteral("raciKarte"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(0, Kit::space::small, 0, Kit::space::small);
    stapel->setSpacing(Kit::space::small);

    auto* kopf = new QHBoxLayout;
    m_aufgabe->setObjectName(QStringLiteral("raciAufgabe"));
    m_aufgabe->setPlaceholderText(tr("Aufgabe / Deliverable"));
    // textEdited fires for the user's input but not for a setText from code, so showing a stored
    // text does not come back as an edit.
    connect(m_aufgabe, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_section.zelleSchreiben(m_id, &RACIEintrag::aufgabe, t); });
    kopf->addWidget(m_aufgabe, 1);
    m_warnung->setObjectName(QStringLiteral("raciWarnung"));
    m_warnung->hide();
    kopf->addWidget(m_warnung);
    m_loeschen = loeschKnopf(zeile.aufgabe);
    kopf->addWidget(m_loeschen);
    stapel->addLayout(kopf);

    auto* zellen = new QHBoxLayout;
    zellen->setSpacing(Kit::space::medium);
    for (std::size_t i = 0; i < raciFelder.size(); ++i) {
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(Kit::space::hairline);
        const QString buchstabe = QString::fromLatin1(raciBuchstaben[i]);
        spalte->addWidget(UebersichtKit::text(buchstabe, Kit::Text::caption2, Kit::Role::secondary));
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(Kit::space::tiny);
        auto* feld = new QLineEdit;
        feld->setObjectName(QStringLiteral("raciZelle") + buchstabe);
        feld->setPlaceholderText(buchstabe);
        // A copy for this pass: the lambda keeps the member pointer after the loop variable is
        // gone.
        const RaciFeld f = raciFelder[i];
        connect(feld, &QLineEdit::textEdited, this, [this, f](const QString& t) { m_section.zelleSchreiben(m_id, f, t); });
        reihe->addWidget(feld, 1);
        PersonDropdown::Felder felder;
        felder.darstellung = PersonDropdown::Darstellung::symbol;
        auto* picker = new PersonDropdown(std::move(felder));
        picker->setObjectName(QStringLiteral("raciPicker") + buchstabe);
        // Pressed comes before the click that opens the menu, by mouse and by key.
        connect(picker, &QAbstractButton::pressed, this, [this] { m_section.pickerFuellen(*this); });
        reihe->addWidget(picker);
        spalte->addLayout(reihe);
        zellen->addLayout(spalte, 1);
        m_zellen[i] = feld;
        m_picker[i] = picker;
    }
    stapel->addLayout(zellen);
    // Comes last because it writes into m_zellen, which the loop above has just filled.
    zeigen(zeile);
}

QWidget* RaciKarte::loeschKnopf(const QString& aufgabe)
{
    // The handler captures the section and a copy of the id, not the card, because the card may go
    // once its row is deleted.
    const QUuid id = m_id;
    RaciSection* s = &m_section;
    auto* knopf = new LoeschKnopf(aufgabe, std::nullopt, [s, id] { s->zeileLoeschen(id); });
    knopf->setObjectName(QStringLiteral("raciLoeschen"));
    knopf->setToolTip(tr("RACI-Zeile löschen"));
    return knopf;
}

// Gives each picker the same people, but handlers bound to its own role field. A chosen
// participant only has the name appended to the cell; a person from the pool takes the way through
// ausPool, which also brings them into the project.
void RaciKarte::personenSetzen(const std::vector<Beteiligter>& beteiligte, const std::vector<Person>& pool,
                               const std::optional<Person>& ichSelbst)
{
    for (std::size_t i = 0; i < raciFelder.size(); ++i) {
        const RaciFeld f = raciFelder[i];
        PersonDropdown::Felder felder;
        felder.personen = beteiligte;
        felder.pool = pool;
        felder.ichSelbst = ichSelbst;
        felder.darstellung = PersonDropdown::Darstellung::symbol;
        felder.onSelect = [this, f](std::optional<Beteiligter> b) {
            // A choice without a person or with an empty name leaves the cell as it is.
            if (b && !b->name.isEmpty())
                m_section.nameAnhaengen(m_id, f, b->name);
        };
        felder.onAusPool = [this, f](Person person) { m_section.ausPool(m_id, f, person); };
        m_picker[i]->setFelder(std::move(felder));
    }
}

void RaciKarte::zeigen(const RACIEintrag& zeile)
{
    // m_gezeigt is empty until the first call from the constructor, so that call always fills the
    // fields. Later calls with an equal row stop here.
    if (m_gezeigt && *m_gezeigt == zeile)
        return;
    // The delete question names the deliverable as it is now.
    if (m_gezeigt && m_gezeigt->aufgabe != zeile.aufgabe) {
        QWidget* neu = loeschKnopf(zeile.aufgabe);
        // Item 0 of the card's layout is the head row, so that row has to stay first.
        // replaceWidget hands back the old layout item, which the caller must delete.
        delete layout()->itemAt(0)->layout()->replaceWidget(m_loeschen, neu);
        // Deferred, because the old button may still be handling the click that led here.
        m_loeschen->deleteLater();
        m_loeschen = neu;
    }
    m_gezeigt = zeile;
    Eingabeschutz::zeige(m_aufgabe, zeile.aufgabe);
    for (std::size_t i = 0; i < raciFelder.size(); ++i)
        Eingabeschutz::zeige(m_zellen[i], zeile.*raciFelder[i]);
    if (const auto w = RaciSection::accountableWarnung(zeile)) {
        Kit::setTextRole(m_warnung, w->farbe);
        // The tooltip quotes the cell: escaped, so it stays plain text.
        m_warnung->setToolTip(w->text.toHtmlEscaped());
        m_warnung->show();
    } else {
        m_warnung->hide();
    }
}

} // namespace kx
