/*
 * Fills a catalogue sheet with one editable row per skill and a field for new ones, and writes
 * edits straight to the PersonStore. Control runs in a circle: a handler calls the store, the
 * store's poolChanged signal calls aktualisieren(), and that copies the skills and hands their
 * keys to the ZeilenListe, which makes rows through machZeile() and refreshes them through
 * zeigen(). Both callbacks find their skill through m_stellen and m_skills, so these two must
 * match and be set before the keys are handed over.
 */
#include "ui/people/SkillManagerView.h"

#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "ui/kit/InhaltsFlaeche.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

SkillManagerView::SkillManagerView(PersonStore& personen, QWidget* parent)
    : KatalogBlatt(tr("Skills verwalten"), QStringLiteral("wrench.and.screwdriver"),
                   tr("Globale Skill-Liste — Mitarbeiter (Level) und Aufgaben (Anforderung) verweisen darauf."), parent)
    , m_personen(personen)
    , m_scroll(new InhaltsFlaeche(this))
    , m_liste(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* z, const QString& s) { zeigen(z, s); }))
    , m_neu(new QLineEdit(this))
    , m_anlegen(new QPushButton(tr("Anlegen"), this))
{
    setMinimumWidth(460);
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    // The margin on the right keeps the rows clear of the scroll bar, which is always shown.
    col->setContentsMargins(0, 0, Kit::space::medium, 0);
    col->setSpacing(Kit::space::row);
    m_liste->setObjectName(QStringLiteral("skillZeilen"));
    m_liste->setAbstand(Kit::space::row);
    col->addWidget(m_liste);
    m_leer = Kit::textLabel(tr("Noch keine Skills angelegt."), Kit::Text::body, box);
    m_leer->setObjectName(QStringLiteral("leer"));
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_leer->setContentsMargins(0, Kit::space::medium, 0, Kit::space::medium);
    col->addWidget(m_leer);
    col->addStretch(1);
    m_scroll->setWidget(box);
    m_liste->beobachte(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setMinimumHeight(140);
    m_scroll->setMaximumHeight(320);
    inhalt()->addWidget(m_scroll);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::row);
    m_neu->setObjectName(QStringLiteral("neu"));
    m_anlegen->setObjectName(QStringLiteral("anlegen"));
    m_neu->setPlaceholderText(tr("Neuen Skill anlegen"));
    m_neu->setAccessibleName(tr("Neuen Skill anlegen"));
    m_anlegen->setIcon(QIcon(symbolPixmap(QStringLiteral("plus"), Kit::symbolPixels(11),
                                          Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF())));
    // Return in a line edit of a dialog also presses an auto-default button, so Return in a row's
    // name field could otherwise set off add().
    m_anlegen->setAutoDefault(false);
    neuZeile->addWidget(m_neu, 1);
    neuZeile->addWidget(m_anlegen);
    inhalt()->addLayout(neuZeile);

    // Trims as add() does, so the button is enabled just when add() would get past its check for
    // an empty name.
    const auto pruefen = [this] { m_anlegen->setEnabled(!TextMatch::horizontalGetrimmt(m_neu->text()).isEmpty()); };
    connect(m_neu, &QLineEdit::textChanged, this, pruefen);
    connect(m_neu, &QLineEdit::returnPressed, this, &SkillManagerView::add);
    connect(m_anlegen, &QPushButton::clicked, this, &SkillManagerView::add);
    connect(&m_personen, &PersonStore::poolChanged, this, &SkillManagerView::aktualisieren);
    // No textChanged has come for the empty field yet, so the first check is made by hand and
    // disables the button.
    pruefen();
    aktualisieren();
}

// Counts persons, not entries: any_of stops at the first match, so a person listing the skill
// twice counts once. With the skill lists {A, A}, {B} and {A, B} the result for A is 2.
int SkillManagerView::traeger(const PersonStore& personen, const QUuid& skillId)
{
    return int(std::count_if(personen.personen().begin(), personen.personen().end(), [&](const Person& p) {
        return std::any_of(p.skills.begin(), p.skills.end(), [&](const SkillLevel& l) { return l.skillId == skillId; });
    }));
}

void SkillManagerView::aktualisieren()
{
    m_skills = m_personen.skills();
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_skills, &Skill::id);
    m_stellen = std::move(schluessel.stellen);
    m_liste->setZeilen(std::move(schluessel.liste));
    m_leer->setVisible(m_skills.empty());
    // The list asks for the height of its rows, between 140 and 320.
    m_scroll->updateGeometry();
}

QWidget* SkillManagerView::machZeile(const QString& schluessel)
{
    const Skill& skill = m_skills[std::size_t(m_stellen.value(schluessel))];
    auto* zeile = new QWidget(m_liste);
    auto* row = new QHBoxLayout(zeile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Kit::space::medium);
    auto* name = new QLineEdit(skill.name, zeile);
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(tr("Skill"));
    name->setAccessibleName(tr("Skill"));
    row->addWidget(name, 1);
    auto* anzahl = new QLabel(zeile);
    anzahl->setObjectName(QStringLiteral("anzahl"));
    anzahl->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(anzahl, Kit::Role::secondary);
    row->addWidget(anzahl);
    // A copy, since skill refers into m_skills, which aktualisieren() replaces while the row's
    // handlers live on.
    const QUuid id = skill.id;
    // textEdited comes from typing, not from setText(), so a name filled in by the program is not
    // written back to the store.
    connect(name, &QLineEdit::textEdited, this, [this, id](const QString& text) { umbenennen(id, text); });
    auto* knopf = new LoeschKnopf(skill.name, tr("Der Skill verschwindet bei allen Personen."),
                                  [this, id] { m_personen.removeSkill(id); }, QStringLiteral("trash"), zeile);
    knopf->setObjectName(QStringLiteral("loeschen"));
    knopf->setToolTip(tr("Skill löschen — er verschwindet bei allen Personen"));
    row->addWidget(knopf);
    // Comes last, because zeigen() looks up the three children by the object names given above.
    zeigen(zeile, schluessel);
    return zeile;
}

void SkillManagerView::zeigen(QWidget* zeile, const QString& schluessel)
{
    // The key must be in m_stellen: value() gives 0 for an unknown one, which would pick the first
    // skill.
    const Skill& skill = m_skills[std::size_t(m_stellen.value(schluessel))];
    auto* name = zeile->findChild<QLineEdit*>(QStringLiteral("name"));
    Eingabeschutz::zeige(name, skill.name);
    zeile->findChild<QLabel*>(QStringLiteral("anzahl"))->setText(tr("%n Personen", nullptr, int(traeger(m_personen, skill.id))));
    zeile->findChild<LoeschKnopf*>(QStringLiteral("loeschen"))->setWas(skill.name);
}

void SkillManagerView::umbenennen(const QUuid& id, const QString& name)
{
    // setSkills() takes the whole list, so the change starts from the store's present skills and
    // not from m_skills. An id that is gone ends the call without a write.
    std::vector<Skill> skills = m_personen.skills();
    const auto it = std::find_if(skills.begin(), skills.end(), [&](const Skill& s) { return s.id == id; });
    if (it == skills.end())
        return;
    it->name = name;
    m_personen.setSkills(std::move(skills));
    m_personen.save();
}

void SkillManagerView::add()
{
    const QString name = TextMatch::horizontalGetrimmt(m_neu->text());
    if (name.isEmpty())
        return;
    m_personen.addSkill(name);
    m_neu->clear();
}

} // namespace kx
