/*
 * Edits the skills of one pool person directly in the store. Each action goes through aendern on
 * the person and leaves the rows alone; they follow when poolChanged calls aktualisieren, which
 * reads the person again, hands the row keys to m_liste and refills the menu. The list is given
 * machZeile to make a row and zeigen to fill one, and both find their skill through m_stellen and
 * m_skills. These two must therefore match the keys before the list gets them.
 */
#include "ui/people/PersonSkillsSection.h"

#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/NichtUebernommen.h"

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

PersonSkillsSection::PersonSkillsSection(PersonStore& personen, const QUuid& personId, QWidget* parent)
    : QWidget(parent)
    , m_personen(personen)
    , m_personId(personId)
    , m_liste(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* z, const QString& s) { zeigen(z, s); }, this))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::row);
    m_liste->setObjectName(QStringLiteral("skillZeilen"));
    m_liste->setAbstand(Kit::space::row);
    spalte->addWidget(m_liste);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::row);
    m_zuordnen = new QToolButton(this);
    m_zuordnen->setObjectName(QStringLiteral("zuordnen"));
    m_zuordnen->setText(tr("Skill zuordnen"));
    m_zuordnen->setIcon(QIcon(symbolPixmap(QStringLiteral("plus.circle"), Kit::symbolPixels(12),
                                           Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF())));
    m_zuordnen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_zuordnen->setAutoRaise(true);
    // InstantPopup opens the menu on a press; the button has no action of its own, so no clicked
    // handler is connected.
    m_zuordnen->setPopupMode(QToolButton::InstantPopup);
    m_zuordnen->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_zuordnen, Kit::Role::accent);
    m_zuordnen->setMenu(new QMenu(m_zuordnen));
    neuZeile->addWidget(m_zuordnen);

    m_neu = new QLineEdit(this);
    m_neu->setObjectName(QStringLiteral("neuerSkill"));
    m_neu->setPlaceholderText(tr("Neuer Skill (z. B. Statik)"));
    m_neu->setFont(Kit::font(Kit::Text::callout, font()));
    neuZeile->addWidget(m_neu, 1);
    m_neuKnopf = symbolKnopfSkills(QStringLiteral("plus"), Kit::Role::accent, tr("Skill anlegen und zuordnen"), this);
    m_neuKnopf->setObjectName(QStringLiteral("neuKnopf"));
    neuZeile->addWidget(m_neuKnopf);
    spalte->addLayout(neuZeile);

    // The button and addNeuerSkill apply the same trimmed test, so the button is enabled just when
    // a click would add something.
    const auto knopfPruefen = [this] { m_neuKnopf->setEnabled(!TextMatch::horizontalGetrimmt(m_neu->text()).isEmpty()); };
    connect(m_neu, &QLineEdit::textChanged, this, knopfPruefen);
    connect(m_neu, &QLineEdit::returnPressed, this, &PersonSkillsSection::addNeuerSkill);
    connect(m_neuKnopf, &QToolButton::clicked, this, &PersonSkillsSection::addNeuerSkill);
    // Called once by hand, since textChanged doesn't fire for the field's empty start.
    knopfPruefen();
    connect(&m_personen, &PersonStore::poolChanged, this, &PersonSkillsSection::aktualisieren);
    aktualisieren();
}

void PersonSkillsSection::aktualisieren()
{
    // A person gone from the pool gives an empty list, which leaves the section without rows.
    const Person* p = m_personen.person(m_personId);
    m_skills = p ? p->skills : std::vector<SkillLevel>{};
    // Order matters: m_skills and m_stellen are replaced before setZeilen, because the row
    // callbacks look up their skill in both. With the old places a key could lead to another skill
    // or past the end of a shorter list.
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_skills, &SkillLevel::skillId);
    m_stellen = std::move(schluessel.stellen);
    m_liste->setZeilen(std::move(schluessel.liste));
    menuFuellen();
}

// A row's name and level; the name is the catalogue's, "?" for a skill gone from it.
void PersonSkillsSection::zeigen(QWidget* zeile, const QString& schluessel)
{
    // The key must be in m_stellen: value() gives 0 for an unknown one, which names the first
    // skill, or nothing valid when the list is empty.
    const SkillLevel& s = m_skills[std::size_t(m_stellen.value(schluessel))];
    const auto skill = m_personen.skill(s.skillId);
    zeile->findChild<QLabel*>(QStringLiteral("name"))->setText(skill ? skill->name : QStringLiteral("?"));
    // A stored level outside 1 to 5 checks no button until one is chosen.
    Eingabeschutz::zeige(zeile->findChild<QButtonGroup*>(), s.level);
}

QWidget* PersonSkillsSection::machZeile(const QString& schluessel)
{
    // The buttons keep the skill's id, not its place. When the first of three skills is removed,
    // the second moves from place 1 to 0, but its id, and so its buttons, still mean the same
    // skill.
    const QUuid id = m_skills[std::size_t(m_stellen.value(schluessel))].skillId;
    auto* zeile = new QWidget(m_liste);
    auto* row = new QHBoxLayout(zeile);
    row->setContentsMargins(0, Kit::space::tiny, 0, Kit::space::tiny);
    row->setSpacing(Kit::space::medium);
    auto* name = new QLabel(zeile);
    name->setObjectName(QStringLiteral("name"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(Kit::font(Kit::Text::callout, font()));
    row->addWidget(name, 1);

    auto* stufenBox = new QWidget(zeile);
    // Five buttons of 32 pixels with no spacing fill the 160 exactly; another number of levels
    // needs another width.
    stufenBox->setFixedWidth(160);
    auto* stufenRow = new QHBoxLayout(stufenBox);
    stufenRow->setContentsMargins(0, 0, 0, 0);
    stufenRow->setSpacing(0);
    // The chosen level stands out like the selected segment of a segmented control.
    const QColor akzent = Kit::colour(Kit::Role::accent, palette());
    stufenBox->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: %1; color: %2; border: 1px solid %1; "
                                            "border-radius: 3px; padding: 3px; }")
                                 .arg(akzent.name(), Kit::colour(Kit::Role::onAccent, palette()).name()));
    auto* stufen = new QButtonGroup(stufenBox);
    for (int level = 1; level <= 5; ++level) {
        auto* knopf = new QPushButton(QString::number(level), stufenBox);
        knopf->setCheckable(true);
        knopf->setFixedWidth(32);
        knopf->setAccessibleName(tr("Level %1").arg(level));
        stufen->addButton(knopf, level);
        stufenRow->addWidget(knopf);
    }
    stufen->setExclusive(true);
    connect(stufen, &QButtonGroup::idClicked, this, [this, id](int level) { setLevel(id, level); });
    row->addWidget(stufenBox);

    auto* weg = symbolKnopfSkills(QStringLiteral("xmark.circle.fill"), Kit::Role::secondary,
                                  tr("Skill von dieser Person entfernen"), zeile);
    weg->setObjectName(QStringLiteral("entfernen"));
    connect(weg, &QToolButton::clicked, this, [this, id] { entfernen(id); });
    row->addWidget(weg);
    // The name label is still empty and no level is checked here; zeigen fills both, finding the
    // label by its object name and the group by type, so a row must keep just one QButtonGroup.
    zeigen(zeile, schluessel);
    return zeile;
}

void PersonSkillsSection::menuFuellen()
{
    QMenu* menu = m_zuordnen->menu();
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

qint64 PersonSkillsSection::level(const QUuid& skillId) const
{
    // Reads the store rather than m_skills, so the answer holds even before the rows have been
    // refreshed.
    const Person* p = m_personen.person(m_personId);
    if (!p)
        return 3;
    const auto it = std::find_if(p->skills.begin(), p->skills.end(), [&](const SkillLevel& l) { return l.skillId == skillId; });
    return it == p->skills.end() ? 3 : it->level;
}

void PersonSkillsSection::setLevel(const QUuid& skillId, qint64 level)
{
    // The lambda passes on the helper's result; when aendern returns false, the change is reported
    // through melden. entfernen and zuordnen work the same way.
    if (!m_personen.aendern(m_personId, [&](Person& p) { return skillLevelSetzen(p.skills, skillId, level); }))
        NichtUebernommen::melden(this, m_personen, m_personId);
}

void PersonSkillsSection::entfernen(const QUuid& skillId)
{
    if (!m_personen.aendern(m_personId, [&](Person& p) { return skillEntfernen(p.skills, skillId); }))
        NichtUebernommen::melden(this, m_personen, m_personId);
}

void PersonSkillsSection::zuordnen(const QUuid& skillId)
{
    if (!m_personen.aendern(m_personId, [&](Person& p) { return skillZuordnen(p.skills, skillId); }))
        NichtUebernommen::melden(this, m_personen, m_personId);
}

void PersonSkillsSection::addNeuerSkill()
{
    // Return in the field lands here even while the button is disabled, so an empty name must be
    // caught again.
    const QString name = TextMatch::horizontalGetrimmt(m_neu->text());
    if (name.isEmpty())
        return;
    const Skill skill = m_personen.addSkill(name);
    zuordnen(skill.id);
    // Clearing fires textChanged, which disables the button again.
    m_neu->clear();
}

} // namespace kx
