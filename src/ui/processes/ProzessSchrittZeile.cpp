/*
 * Edits one step of a process template and sends each change out as a function that sets a single
 * field. The row keeps the step's id and the fields but no copy of the step, so the receiver
 * applies the function to the step it holds itself. zeigen goes the other way and fills the fields
 * from a step.
 */
#include "ui/processes/ProzessSchrittZeile.h"

#include "ui/kit/Kit.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlFeld.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kx {

namespace {

// The field has no label of its own, so its name serves as placeholder and, once text covers that,
// still as the accessible name.
QLineEdit* schrittFeld(const QString& name, QWidget* parent)
{
    auto* feld = new QLineEdit(parent);
    feld->setPlaceholderText(name);
    feld->setAccessibleName(name);
    return feld;
}

void setzeText(QLineEdit* feld, const QString& text)
{
    Eingabeschutz::zeige(feld, text);
}

} // namespace

ProzessSchrittZeile::ProzessSchrittZeile(const QUuid& schrittId, QWidget* parent)
    : RundeFlaeche(Kit::alpha::fieldFill, Kit::radius::choice, parent)
    , m_id(schrittId)
    , m_titel(schrittFeld(tr("Titel"), this))
    , m_hinweis(schrittFeld(tr("Hinweis / DoD"), this))
    , m_rolle(schrittFeld(tr("Rolle"), this))
    , m_optional(new QCheckBox(tr("optional"), this))
    , m_frist(new ZahlFeld(0, tr("Frist"), this))
    , m_entfernen(new QToolButton(this))
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(Kit::margins(Kit::space::row));
    zeile->setSpacing(Kit::space::row);
    auto* marke = new QLabel(this);
    marke->setPixmap(symbolPixmap(QStringLiteral("line.3.horizontal"), Kit::symbolPixels(11),
                                  Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF()));
    zeile->addWidget(marke, 0, Qt::AlignTop);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(Kit::space::small);
    spalte->addWidget(m_titel);
    auto* felder = new QHBoxLayout;
    felder->setSpacing(Kit::space::row);
    felder->addWidget(m_hinweis, 1);
    m_rolle->setFixedWidth(120);
    felder->addWidget(m_rolle);
    felder->addWidget(m_optional);
    m_frist->setAccessibleName(tr("Frist"));
    // A century of days either way: any start plus the days stays a date.
    m_frist->setBereich(-36500, 36500);
    m_frist->setFixedWidth(42);
    felder->addWidget(m_frist);
    auto* einheit = new QLabel(tr("Tg"), this);
    // The unit is taken from the label beside the field, so both use the same translation.
    m_frist->setEinheiten({einheit->text()});
    Kit::setTextRole(einheit, Kit::Role::secondary);
    felder->addWidget(einheit);
    spalte->addLayout(felder);
    zeile->addLayout(spalte, 1);

    m_entfernen->setAutoRaise(true);
    m_entfernen->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark.circle.fill"), Kit::symbolPixels(13),
                                            Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    m_entfernen->setToolTip(tr("Schritt aus der Vorlage entfernen"));
    m_entfernen->setAccessibleName(tr("Schritt entfernen"));
    zeile->addWidget(m_entfernen, 0, Qt::AlignTop);

    // textEdited comes from the user's typing and not from setText, so filling the field in zeigen
    // sends no change back. The function holds its own copy of the text and may run later; the
    // other fields of the step stay untouched.
    connect(m_titel, &QLineEdit::textEdited, this,
            [this](const QString& t) { Q_EMIT geaendert([t](ProzessSchritt& s) { s.titel = t; }); });
    connect(m_hinweis, &QLineEdit::textEdited, this,
            [this](const QString& t) { Q_EMIT geaendert([t](ProzessSchritt& s) { s.hinweis = t; }); });
    connect(m_rolle, &QLineEdit::textEdited, this,
            [this](const QString& t) { Q_EMIT geaendert([t](ProzessSchritt& s) { s.rolle = t; }); });
    // clicked is used instead of toggled, because setChecked in zeigen would set off toggled and
    // report a change that nobody made.
    connect(m_optional, &QCheckBox::clicked, this,
            [this](bool an) { Q_EMIT geaendert([an](ProzessSchritt& s) { s.optional = an; }); });
    connect(m_frist, &ZahlFeld::festgelegt, this, [this](const std::optional<double>& wert) {
        // The field delivers a decimal number, the step wants whole days: 2.6 becomes 3 and -2.5
        // becomes -3. An empty field stays empty and means no deadline, which is not the same as 0
        // days.
        const std::optional<qint64> tage = wert ? std::optional(qint64(std::llround(*wert))) : std::nullopt;
        Q_EMIT geaendert([tage](ProzessSchritt& s) { s.fristTage = tage; });
    });
    // Just passes the wish on; the row doesn't remove itself. The receiver can tell the step by
    // schrittId().
    connect(m_entfernen, &QToolButton::clicked, this, &ProzessSchrittZeile::entfernenGewuenscht);
}

void ProzessSchrittZeile::zeigen(const ProzessSchritt& schritt)
{
    setzeText(m_titel, schritt.titel);
    setzeText(m_hinweis, schritt.hinweis);
    setzeText(m_rolle, schritt.rolle);
    m_optional->setChecked(schritt.optional);
    // A step without a deadline shows an empty field, while one with 0 days shows the number.
    m_frist->setWert(schritt.fristTage ? std::optional(double(*schritt.fristTage)) : std::nullopt);
}

} // namespace kx
