#include "ui/wizards/WizardSeite.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

WizardSeite::WizardSeite(int abstand, QWidget* parent)
    : QScrollArea(parent)
    , m_flaeche(new QWidget)
    , m_spalte(new QVBoxLayout(m_flaeche))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spalte->setContentsMargins(0, 0, Kit::space::small, 0);
    m_spalte->setSpacing(abstand);
    setWidget(m_flaeche);
}

void WizardSeite::add(QWidget* widget)
{
    m_spalte->addWidget(widget);
}

void WizardSeite::add(QLayout* layout)
{
    m_spalte->addLayout(layout);
}

QLabel* WizardSeite::addNotiz(const QString& text, Kit::Text stil, Kit::Role rolle)
{
    QLabel* label = Kit::textLabel(text, stil, m_flaeche);
    Kit::setTextRole(label, rolle);
    add(label);
    return label;
}

QLabel* WizardSeite::addUeberschrift(const QString& text)
{
    QLabel* label = addNotiz(text, Kit::Text::caption, Kit::Role::secondary);
    label->setFont(Kit::bold(label->font()));
    return label;
}

void WizardSeite::addFeld(const QString& label, QLineEdit* feld, int labelBreite)
{
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::medium);
    QLabel* titel = Kit::textLabel(label, Kit::Text::callout, m_flaeche);
    Kit::setTextRole(titel, Kit::Role::secondary);
    titel->setFixedWidth(labelBreite);
    titel->setBuddy(feld);
    feld->setParent(m_flaeche);
    feld->setAccessibleName(label);
    zeile->addWidget(titel);
    zeile->addWidget(feld, 1);
    add(zeile);
}

void WizardSeite::addTrenner()
{
    auto* linie = new QFrame(m_flaeche);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    add(linie);
}

void WizardSeite::addSegmente(QButtonGroup* gruppe, const std::vector<std::pair<QString, int>>& optionen, int gewaehlt)
{
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(0);
    for (const auto& [text, wert] : optionen) {
        auto* knopf = new QPushButton(Kit::woertlich(text), m_flaeche);
        knopf->setCheckable(true);
        knopf->setAutoDefault(false);
        knopf->setChecked(wert == gewaehlt);
        gruppe->addButton(knopf, wert);
        reihe->addWidget(knopf);
    }
    reihe->addStretch(1);
    add(reihe);
}

void WizardSeite::ende()
{
    m_spalte->addStretch(1);
}

WizardPlatz::WizardPlatz(int abstand, QWidget* parent)
    : QWidget(parent)
    , m_spalte(new QVBoxLayout(this))
{
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(abstand);
}

void WizardPlatz::leeren()
{
    while (QLayoutItem* item = m_spalte->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void WizardPlatz::add(QWidget* widget)
{
    widget->setParent(this);
    m_spalte->addWidget(widget);
    widget->show();
}

} // namespace kx
