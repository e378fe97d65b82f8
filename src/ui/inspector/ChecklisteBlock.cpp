/*
 * Shows a task's checklist and turns each edit into a change of the stored task. Toggling,
 * renaming, removing and adding all go through m_pfad.aufgabe(), never straight into the list
 * widget; what the list shows comes from the task handed to zeigen(). Items are found by id, so an
 * edit still hits the right one after the list has changed.
 */
#include "ui/inspector/ChecklisteBlock.h"

#include "model/InspektorRegeln.h"
#include "ui/inspector/PunktListe.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

ChecklisteBlock::ChecklisteBlock(const InspektorPfad& pfad, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_liste(new PunktListe(
          {tr("Punkt"), QStringLiteral("checkmark.square.fill"), QStringLiteral("square"), 8,
           tr("Der Punkt wurde gelöscht, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.")},
          {.umschalten = [this](const QUuid& id) { aendernPunkt(id, [](ChecklistenPunkt& p) { p.erledigt = !p.erledigt; }); },
           .text = [this](const QUuid& id, const QString& t) { aendernPunkt(id, [&](ChecklistenPunkt& p) { p.text = t; }); },
           .entfernen = [this](const QUuid& id) {
               // An id that is no longer in the checklist erases nothing.
               m_pfad.aufgabe([&](ProjektAufgabe& a) {
                   std::erase_if(a.checkliste, [&](const ChecklistenPunkt& p) { return p.id == id; });
               });
           }},
          this))
    , m_neu(new QLineEdit(this))
    , m_plus(new QToolButton(this))
{
    m_neu->setPlaceholderText(tr("Neuer Punkt …"));
    m_neu->setAccessibleName(tr("Neuer Punkt"));
    m_neu->setFont(Kit::font(Kit::Text::caption));
    m_plus->setIcon(symbolIcon(QStringLiteral("plus")));
    m_plus->setAutoRaise(true);
    m_plus->setAccessibleName(tr("Punkt hinzufügen"));
    m_plus->setEnabled(false);
    // The same punktText() check as in punktHinzufuegen(), so the button is enabled just when a
    // click would add something.
    connect(m_neu, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_plus->setEnabled(!InspektorRegeln::punktText(t).isEmpty()); });
    connect(m_neu, &QLineEdit::returnPressed, this, &ChecklisteBlock::punktHinzufuegen);
    connect(m_plus, &QToolButton::clicked, this, &ChecklisteBlock::punktHinzufuegen);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::small);
    neuZeile->addWidget(m_neu, 1);
    neuZeile->addWidget(m_plus);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::small);
    spalte->addWidget(m_liste);
    spalte->addLayout(neuZeile);
}

// Leaves m_neu alone, so a half-typed new item survives a refresh.
void ChecklisteBlock::zeigen(const ProjektAufgabe& aufgabe)
{
    std::vector<PunktListe::Eintrag> eintraege;
    eintraege.reserve(aufgabe.checkliste.size());
    for (const ChecklistenPunkt& p : aufgabe.checkliste)
        eintraege.push_back({p.id, p.text, p.erledigt});
    m_liste->zeigen(eintraege);
}

void ChecklisteBlock::aendernPunkt(const QUuid& id, const std::function<void(ChecklistenPunkt&)>& f)
{
    // Runs f on the task's item with this id; if the item is gone, f is not called.
    m_pfad.aufgabe([&](ProjektAufgabe& a) {
        for (ChecklistenPunkt& p : a.checkliste)
            if (p.id == id) {
                f(p);
                break;
            }
    });
}

void ChecklisteBlock::punktHinzufuegen()
{
    // Return reaches this even while the plus button is disabled, so the empty text has to be
    // caught here too.
    const QString text = InspektorRegeln::punktText(m_neu->text());
    if (text.isEmpty())
        return;
    m_pfad.aufgabe([&](ProjektAufgabe& a) { a.checkliste.push_back({QUuid::createUuid(), text, false}); });
    // Clearing fires textChanged, which disables the plus button again.
    m_neu->clear();
}

} // namespace kx
