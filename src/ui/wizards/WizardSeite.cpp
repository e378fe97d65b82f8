/*
 * Builds the body of a wizard step: a scrolling column filled from top to bottom, and a place
 * inside it whose entries can be exchanged later. That place files its entries under string keys
 * and hands just the keys to a row list, which calls back with a key when it needs a widget made
 * or refreshed. Apart from the separator line, the ready-made entries spell out their content in
 * the key, so changed content counts as a new entry and gets a new widget.
 */
#include "ui/wizards/WizardSeite.h"

#include "ui/kit/WizardChrome.h"
#include "ui/kit/ZeilenListe.h"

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
    // The content follows the viewport's width, so long labels wrap; a widget whose minimum width
    // is larger is cut off, as no horizontal bar appears.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own, where no ring shows: its fields scroll it to themselves.
    setFocusPolicy(Qt::NoFocus);
    m_spalte->setContentsMargins(0, 0, Kit::space::small, 0);
    m_spalte->setSpacing(abstand);
    // The layout has to be set on the widget before this call, or the content would not show. The
    // scroll area owns the widget from here on.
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
    // The line edit becomes a child of the column's widget and is deleted with it, so the caller
    // must not delete it as well.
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
        // In a dialog an auto-default button would answer the Enter key, which belongs to the
        // wizard's own buttons.
        knopf->setAutoDefault(false);
        // Checked before it joins the group, so the initial choice is not sent out as a toggle of
        // the group. When no option has the value `gewaehlt`, no button starts checked.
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

// Both callbacks look the key up at the time of the call, so they work on the entries of the
// latest zeigen(). An unknown key would yield position 0, so the list may hold no keys other than
// those zeigen() gave it.
WizardPlatz::WizardPlatz(int abstand, QWidget* parent)
    : QWidget(parent)
    , m_liste(new ZeilenListe([this](const QString& s) { return m_eintraege[m_stellen.value(s)].machen(); },
                              [this](QWidget* w, const QString& s) {
                                  if (const Eintrag& e = m_eintraege[m_stellen.value(s)]; e.auffrischen)
                                      e.auffrischen(w);
                              }))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    m_liste->setAlleBauen();
    m_liste->setAbstand(abstand);
    spalte->addWidget(m_liste);
}

void WizardPlatz::zeigen(std::vector<Eintrag> eintraege)
{
    m_eintraege = std::move(eintraege);
    m_stellen.clear();
    // An entry listed twice (two equal findings) gets a key of its own.
    QHash<QString, int> gezaehlt;
    // Two separator lines, for example, both come in as "linie" and leave as "linie" and
    // "linie#2". The numbers follow the order in the list, so the same sequence gives the same
    // keys next time.
    std::vector<QString> schluessel;
    for (std::size_t i = 0; i < m_eintraege.size(); ++i) {
        const QString& s = m_eintraege[i].schluessel;
        const int n = ++gezaehlt[s];
        const QString key = n == 1 ? s : s + u'#' + QString::number(n);
        m_stellen.insert(key, i);
        schluessel.push_back(key);
    }
    // Last, because the list may ask for widgets at once and the callbacks need the new entries
    // and positions by then.
    m_liste->setZeilen(std::move(schluessel));
}

WizardPlatz::Eintrag WizardPlatz::hinweis(const QString& text, const QString& icon, Kit::Role tint)
{
    // The text is appended after the arg() calls, so a "%1" inside it stays as it is.
    return {QStringLiteral("hinweis\n%1\n%2\n").arg(icon).arg(int(tint)) + text,
            [=] { return new WizardHinweis(text, icon, tint); }};
}

WizardPlatz::Eintrag WizardPlatz::wirkung(const QStringList& zeilen)
{
    return {QStringLiteral("wirkung\n") + zeilen.join(u'\n'), [=] { return new WizardWirkung(zeilen); }};
}

WizardPlatz::Eintrag WizardPlatz::linie(int rand)
{
    return {QStringLiteral("linie"), [=] {
                auto* linie = new QFrame;
                linie->setFrameShape(QFrame::HLine);
                linie->setFrameShadow(QFrame::Sunken);
                linie->setContentsMargins(0, rand, 0, rand);
                return linie;
            }};
}

WizardPlatz::Eintrag WizardPlatz::text(const QString& inhalt, Kit::Text stil, Kit::Role rolle)
{
    return {QStringLiteral("text\n%1\n%2\n").arg(int(stil)).arg(int(rolle)) + inhalt, [=] {
                QLabel* label = Kit::textLabel(inhalt, stil, nullptr);
                Kit::setTextRole(label, rolle);
                return label;
            }};
}

WizardPlatz::Eintrag WizardPlatz::ueberschrift(const QString& inhalt)
{
    return {QStringLiteral("ueberschrift\n") + inhalt, [=] {
                QLabel* label = Kit::textLabel(inhalt, Kit::Text::caption, nullptr);
                label->setFont(Kit::bold(label->font()));
                Kit::setTextRole(label, Kit::Role::secondary);
                return label;
            }};
}

} // namespace kx
