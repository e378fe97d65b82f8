/*
 * Lists one person's skills with buttons for the level and keeps the rows in step with the store.
 * The actions write through aendern; when poolChanged arrives, aktualisieren compares the person's
 * skill ids and names with those last shown and rebuilds the rows only on a difference, while
 * levels are set on the rows in place. m_zeilen, m_gezeigteIds and m_gezeigteNamen describe the
 * same list in the same order, and the levels are assigned by index, so they must be changed
 * together.
 */
#include "ui/people/PersonSkillsSektion.h"

#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QToolButton* symbolKnopfSkills(const QString& symbol, Kit::Role role, const QString& hilfe, QWidget* parent)
{
    auto* k = new QToolButton(parent);
    k->setAutoRaise(true);
    k->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(13), Kit::colour(role, parent->palette()),
                                  parent->devicePixelRatioF())));
    k->setToolTip(hilfe);
    k->setAccessibleName(hilfe);
    return k;
}

} // namespace

PersonSkillsSektion::PersonSkillsSektion(PersonStore& personen, const QUuid& personId, QWidget* parent)
    : QWidget(parent), m_personen(personen), m_personId(personId), m_liste(new QVBoxLayout)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::row);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::row);
    spalte->addLayout(m_liste);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::row);
    m_zuordnen = new QToolButton(this);
    m_zuordnen->setText(tr("Skill zuordnen"));
    m_zuordnen->setIcon(QIcon(symbolPixmap(QStringLiteral("plus.circle"), Kit::symbolPixels(12),
                                           Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF())));
    m_zuordnen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_zuordnen->setAutoRaise(true);
    m_zuordnen->setPopupMode(QToolButton::InstantPopup);
    m_zuordnen->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_zuordnen, Kit::Role::accent);
    m_zuordnen->setMenu(new QMenu(m_zuordnen));
    neuZeile->addWidget(m_zuordnen);

    m_neu = new QLineEdit(this);
    m_neu->setPlaceholderText(tr("Neuer Skill (z. B. Statik)"));
    m_neu->setFont(Kit::font(Kit::Text::callout, font()));
    neuZeile->addWidget(m_neu, 1);
    m_neuKnopf = symbolKnopfSkills(QStringLiteral("plus"), Kit::Role::accent, tr("Skill anlegen und zuordnen"), this);
    neuZeile->addWidget(m_neuKnopf);
    spalte->addLayout(neuZeile);

    const auto knopfPruefen = [this] { m_neuKnopf->setEnabled(!TextMatch::horizontalGetrimmt(m_neu->text()).isEmpty()); };
    connect(m_neu, &QLineEdit::textChanged, this, knopfPruefen);
    connect(m_neu, &QLineEdit::returnPressed, this, &PersonSkillsSektion::addNeuerSkill);
    connect(m_neuKnopf, &QToolButton::clicked, this, &PersonSkillsSektion::addNeuerSkill);
    knopfPruefen();
    // With this as receiver the connection ends with the widget, so a store that lives longer
    // never calls a deleted section.
    connect(&m_personen, &PersonStore::poolChanged, this, &PersonSkillsSektion::aktualisieren);
    aktualisieren();
}

void PersonSkillsSektion::aktualisieren()
{
    const Person* p = m_personen.person(m_personId);
    // Without the person the list is empty, which differs from any rows still shown and so removes
    // them.
    const std::vector<SkillLevel> skills = p ? p->skills : std::vector<SkillLevel>{};
    std::vector<QUuid> ids;
    std::vector<QString> namen;
    for (const SkillLevel& s : skills) {
        const auto skill = m_personen.skill(s.skillId);
        ids.push_back(s.skillId);
        // A skill gone from the catalogue keeps its row under "?", so it can still be removed. The
        // names are compared too, so a renamed skill leads to new rows.
        namen.push_back(skill ? skill->name : QStringLiteral("?"));
    }
    // Changing a level from 2 to 4 leaves ids and names equal and keeps the rows; adding,
    // removing, renaming or reordering skills makes one of the lists differ.
    if (ids != m_gezeigteIds || namen != m_gezeigteNamen) {
        // Rows are rebuilt only when the list changed; the old ones go later, so a
        // click never deletes its own button under it.
        for (const Zeile& z : m_zeilen)
            z.widget->deleteLater();
        // Emptied before the loop, because baueZeile appends to m_zeilen: entry i then belongs to
        // skill i, which the level loop below relies on.
        m_zeilen.clear();
        for (std::size_t i = 0; i < skills.size(); ++i)
            m_liste->addWidget(baueZeile(skills[i].skillId, namen[i]));
        m_gezeigteIds = std::move(ids);
        m_gezeigteNamen = std::move(namen);
    }
    for (std::size_t i = 0; i < skills.size(); ++i)
        zeigeLevel(m_zeilen[i], skills[i].level);
    menuFuellen();
}

// Only shows a level; setLevel hangs on idClicked, which comes from clicks and not from
// setChecked, so nothing is written back.
void PersonSkillsSektion::zeigeLevel(const Zeile& z, qint64 level)
{
    // A stored level outside 1 to 5 checks no button until one is chosen.
    z.stufen->setExclusive(false);
    // In an exclusive group Qt refuses to uncheck the checked button. With a stored level of 7 the
    // old button would stay checked, so exclusivity is off during the loop and back on after it.
    for (QAbstractButton* knopf : z.stufen->buttons()) {
        const QSignalBlocker b(knopf);
        knopf->setChecked(z.stufen->id(knopf) == level);
    }
    z.stufen->setExclusive(true);
}

QWidget* PersonSkillsSektion::baueZeile(const QUuid& id, const QString& skillName)
{
    auto* zeile = new QWidget(this);
    auto* row = new QHBoxLayout(zeile);
    row->setContentsMargins(0, Kit::space::tiny, 0, Kit::space::tiny);
    row->setSpacing(Kit::space::medium);
    auto* name = new QLabel(skillName, zeile);
    name->setTextFormat(Qt::PlainText);
    name->setFont(Kit::font(Kit::Text::callout, font()));
    row->addWidget(name, 1);

    auto* stufenBox = new QWidget(zeile);
    stufenBox->setFixedWidth(160);
    auto* stufenRow = new QHBoxLayout(stufenBox);
    stufenRow->setContentsMargins(0, 0, 0, 0);
    stufenRow->setSpacing(0);
    // The chosen level stands out like the selected segment of a segmented control.
    const QColor akzent = Kit::colour(Kit::Role::accent, palette());
    stufenBox->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: %1; color: %2; border: 1px solid %1; "
                                            "border-radius: 3px; padding: 3px; }")
                                 .arg(akzent.name(), Kit::colour(Kit::Role::onAccent, palette()).name()));
    auto* stufen = new QButtonGroup(zeile);
    for (int level = 1; level <= 5; ++level) {
        auto* knopf = new QPushButton(QString::number(level), stufenBox);
        knopf->setCheckable(true);
        knopf->setFixedWidth(32);
        knopf->setAccessibleName(tr("Level %1").arg(level));
        // The level is the button's id in the group: idClicked delivers it and zeigeLevel compares
        // against it.
        stufen->addButton(knopf, level);
        stufenRow->addWidget(knopf);
    }
    stufen->setExclusive(true);
    // id is captured by value: the parameter refers into a list local to aktualisieren, which is
    // gone by the time of a click.
    connect(stufen, &QButtonGroup::idClicked, this, [this, id](int level) { setLevel(id, level); });
    row->addWidget(stufenBox);

    auto* weg = symbolKnopfSkills(QStringLiteral("xmark.circle.fill"), Kit::Role::secondary,
                                  tr("Skill von dieser Person entfernen"), zeile);
    connect(weg, &QToolButton::clicked, this, [this, id] { entfernen(id); });
    row->addWidget(weg);
    m_zeilen.push_back({.skillId = id, .widget = zeile, .stufen = stufen, .entfernen = weg});
    return zeile;
}

void PersonSkillsSektion::menuFuellen()
{
    QMenu* menu = m_zuordnen->menu();
    // clear() deletes the actions the menu owns and their connections, so refilling leaves no old
    // entry behind.
    menu->clear();
    const Person* p = m_personen.person(m_personId);
    for (const Skill& s : m_personen.skills()) {
        const bool hat = p && std::any_of(p->skills.begin(), p->skills.end(),
                                          [&](const SkillLevel& l) { return l.skillId == s.id; });
        if (hat)
            continue;
        const QUuid id = s.id;
        connect(menu->addAction(Kit::woertlich(s.name)), &QAction::triggered, this, [this, id] { zuordnen(id); });
    }
    m_zuordnen->setEnabled(!menu->isEmpty());
}

qint64 PersonSkillsSektion::level(const QUuid& skillId) const
{
    const Person* p = m_personen.person(m_personId);
    if (!p)
        return 3;
    const auto it = std::find_if(p->skills.begin(), p->skills.end(), [&](const SkillLevel& l) { return l.skillId == skillId; });
    // 3 is also the level zuordnen gives a new entry.
    return it == p->skills.end() ? 3 : it->level;
}

void PersonSkillsSektion::setLevel(const QUuid& skillId, qint64 level)
{
    m_personen.aendern(m_personId, [&](Person& p) {
        const auto it = std::find_if(p.skills.begin(), p.skills.end(), [&](const SkillLevel& l) { return l.skillId == skillId; });
        if (it != p.skills.end())
            it->level = level;
    });
}

void PersonSkillsSektion::entfernen(const QUuid& skillId)
{
    m_personen.aendern(m_personId, [&](Person& p) {
        // Removes every entry with the id, so a duplicate in stored data goes too.
        std::erase_if(p.skills, [&](const SkillLevel& l) { return l.skillId == skillId; });
    });
}

void PersonSkillsSektion::zuordnen(const QUuid& skillId)
{
    m_personen.aendern(m_personId, [&](Person& p) {
        // Assigning twice adds nothing and leaves the level already chosen; a new skill goes to
        // the end of the list.
        if (std::none_of(p.skills.begin(), p.skills.end(), [&](const SkillLevel& l) { return l.skillId == skillId; }))
            p.skills.push_back({.skillId = skillId, .level = 3});
    });
}

void PersonSkillsSektion::addNeuerSkill()
{
    const QString name = TextMatch::horizontalGetrimmt(m_neu->text());
    if (name.isEmpty())
        return;
    const Skill skill = m_personen.addSkill(name);
    // addSkill hands back the entry, and its id is assigned through the same path as a menu
    // choice, including the test for a skill the person already has.
    zuordnen(skill.id);
    m_neu->clear();
}

} // namespace kx
