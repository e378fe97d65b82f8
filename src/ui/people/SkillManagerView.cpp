#include "ui/people/SkillManagerView.h"

#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/SymbolIcon.h"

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
    , m_scroll(new QScrollArea(this))
    , m_liste(new QVBoxLayout)
    , m_neu(new QLineEdit(this))
    , m_anlegen(new QPushButton(tr("Anlegen"), this))
{
    setMinimumWidth(460);
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, Kit::space::medium, 0);
    col->setSpacing(Kit::space::row);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::row);
    col->addLayout(m_liste);
    m_leer = Kit::textLabel(tr("Noch keine Skills angelegt."), Kit::Text::body, box);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_leer->setContentsMargins(0, Kit::space::medium, 0, Kit::space::medium);
    col->addWidget(m_leer);
    col->addStretch(1);
    m_scroll->setWidget(box);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setMinimumHeight(140);
    m_scroll->setMaximumHeight(320);
    inhalt()->addWidget(m_scroll);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::row);
    m_neu->setPlaceholderText(tr("Neuen Skill anlegen"));
    m_neu->setAccessibleName(tr("Neuen Skill anlegen"));
    m_anlegen->setIcon(QIcon(symbolPixmap(QStringLiteral("plus"), Kit::symbolPixels(11),
                                          Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF())));
    m_anlegen->setAutoDefault(false);
    neuZeile->addWidget(m_neu, 1);
    neuZeile->addWidget(m_anlegen);
    inhalt()->addLayout(neuZeile);

    const auto pruefen = [this] { m_anlegen->setEnabled(!TextMatch::horizontalGetrimmt(m_neu->text()).isEmpty()); };
    connect(m_neu, &QLineEdit::textChanged, this, pruefen);
    connect(m_neu, &QLineEdit::returnPressed, this, &SkillManagerView::add);
    connect(m_anlegen, &QPushButton::clicked, this, &SkillManagerView::add);
    connect(&m_personen, &PersonStore::poolChanged, this, &SkillManagerView::aktualisieren);
    pruefen();
    aktualisieren();
}

int SkillManagerView::traeger(const PersonStore& personen, const QUuid& skillId)
{
    return int(std::count_if(personen.personen().begin(), personen.personen().end(), [&](const Person& p) {
        return std::any_of(p.skills.begin(), p.skills.end(), [&](const SkillLevel& l) { return l.skillId == skillId; });
    }));
}

void SkillManagerView::aktualisieren()
{
    const auto& skills = m_personen.skills();
    const bool gleich = std::equal(skills.begin(), skills.end(), m_zeilen.begin(), m_zeilen.end(),
                                   [](const Skill& s, const Zeile& z) { return s.id == z.id; });
    if (!gleich) {
        for (const Zeile& z : m_zeilen)
            z.widget->deleteLater();
        m_zeilen.clear();
        for (const Skill& s : skills) {
            m_zeilen.push_back(baueZeile(s));
            m_liste->addWidget(m_zeilen.back().widget);
        }
    }
    for (std::size_t i = 0; i < skills.size(); ++i) {
        Zeile& z = m_zeilen[i];
        if (z.name->text() != skills[i].name && !z.name->hasFocus())
            z.name->setText(skills[i].name);
        z.anzahl->setText(tr("%1 Person(en)").arg(traeger(m_personen, z.id)));
        if (z.loeschName != skills[i].name)
            setzeLoeschKnopf(z, skills[i].name);
    }
    m_leer->setVisible(skills.empty());
    // The list takes the height of its rows, between 140 and 320.
    m_scroll->setMinimumHeight(std::clamp(m_scroll->widget()->sizeHint().height(), 140, 320));
}

SkillManagerView::Zeile SkillManagerView::baueZeile(const Skill& skill)
{
    Zeile z{.id = skill.id, .widget = new QWidget};
    auto* row = new QHBoxLayout(z.widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Kit::space::medium);
    z.name = new QLineEdit(skill.name, z.widget);
    z.name->setPlaceholderText(tr("Skill"));
    z.name->setAccessibleName(tr("Skill"));
    row->addWidget(z.name, 1);
    z.anzahl = new QLabel(z.widget);
    z.anzahl->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(z.anzahl, Kit::Role::secondary);
    row->addWidget(z.anzahl);
    const QUuid id = skill.id;
    connect(z.name, &QLineEdit::textEdited, this, [this, id](const QString& text) { umbenennen(id, text); });
    setzeLoeschKnopf(z, skill.name);
    return z;
}

void SkillManagerView::setzeLoeschKnopf(Zeile& z, const QString& name)
{
    // The question names the skill as it is called now.
    const QUuid id = z.id;
    auto* knopf = new LoeschKnopf(name, tr("Der Skill verschwindet bei allen Personen."),
                                  [this, id] { m_personen.removeSkill(id); }, QStringLiteral("trash"), z.widget);
    knopf->setToolTip(tr("Skill löschen — er verschwindet bei allen Personen"));
    if (z.loeschen) {
        z.widget->layout()->replaceWidget(z.loeschen, knopf);
        z.loeschen->deleteLater();
    } else {
        z.widget->layout()->addWidget(knopf);
    }
    z.loeschen = knopf;
    z.loeschName = name;
}

void SkillManagerView::umbenennen(const QUuid& id, const QString& name)
{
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
