/*
 * Builds the card of one person from a snapshot. fuer turns a candidate's ids into copies of the
 * participant and the pool person, kartenPerson decides which pool person stands behind them, and
 * the constructor lays out everything once from these records, with contacts, skills, capacity and
 * notes only where there is data. The catalogue and the pool are read only while the card is being
 * built, so later changes in the store don't reach an open card.
 */
#include "ui/people/PersonQuickView.h"

#include "base/Isoliert.h"
#include "model/KontaktLink.h"
#include "stores/PersonStore.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QLabel* symbolLabel(const QString& symbol, Kit::Role role, int punkte, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(punkte), Kit::colour(role, parent->palette()),
                              parent->devicePixelRatioF()));
    return l;
}

// A link label that hands its one link to the system.
QLabel* linkLabel(const QString& text, const QUrl& ziel, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    const QString verweis = QStringLiteral("<a href=\"%1\">%2</a>");
    // Both values go in with one arg call: it doesn't scan inserted text again, so a percent code
    // in the address such as %2B isn't taken for the %2 placeholder. Escaping keeps quotes and
    // angle brackets in the text or address from ending the attribute or the tag.
    l->setText(verweis.arg(QString::fromUtf8(ziel.toEncoded()).toHtmlEscaped(), text.toHtmlEscaped()));
    l->setOpenExternalLinks(true);
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return l;
}

} // namespace

QString PersonQuickTarget::name() const
{
    // The participant comes first: someone whose names differ in the project and the pool appears
    // under the project's name, although mail and phone then come from the pool.
    if (beteiligter)
        return beteiligter->name;
    if (mitarbeiter)
        return mitarbeiter->name;
    return QStringLiteral("?");
}

PersonQuickTarget PersonQuickTarget::fuer(const PersonLinker::Kandidat& kandidat,
                                          const std::vector<Beteiligter>& beteiligte, const PersonStore& personen)
{
    PersonQuickTarget ziel;
    // The ids are looked up one by one and a miss leaves its field empty instead of failing, so a
    // candidate whose participant has been removed can still bring its pool person.
    if (kandidat.beteiligterId) {
        const auto it = std::ranges::find(beteiligte, *kandidat.beteiligterId, &Beteiligter::id);
        if (it != beteiligte.end())
            ziel.beteiligter = *it;
    }
    // The record behind the pointer is copied, so the card doesn't depend on that pointer later.
    if (kandidat.mitarbeiterId)
        if (const Person* p = personen.person(*kandidat.mitarbeiterId))
            ziel.mitarbeiter = *p;
    return ziel;
}

std::optional<Person> PersonQuickView::kartenPerson(const PersonQuickTarget& target, const PersonStore& personen)
{
    if (target.mitarbeiter)
        return target.mitarbeiter;
    // A participant can still be linked to the pool through personId when the target has no pool
    // person of its own. If that id is missing or no longer in the pool, the result is empty and
    // the card shows the person as external.
    if (target.beteiligter && target.beteiligter->personId) {
        const auto& pool = personen.personen();
        const auto it = std::ranges::find(pool, *target.beteiligter->personId, &Person::id);
        if (it != pool.end())
            return *it;
    }
    return std::nullopt;
}

// m_target is declared before the labels, so it is already filled when m_name is created from
// m_target.name(); the parameter target has been moved from by then and must not be read in the
// body.
PersonQuickView::PersonQuickView(PersonQuickTarget target, const PersonStore& personen, QWidget* parent)
    : QDialog(parent), m_target(std::move(target)), m_name(new QLabel(m_target.name(), this)), m_art(new QLabel(this)),
      m_schliessen(new QPushButton(tr("Schließen"), this))
{
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_art->setObjectName(QStringLiteral("art"));
    m_schliessen->setObjectName(QStringLiteral("schliessen"));
    setWindowTitle(isoliert(m_target.name()));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(340);
    // From here on person decides between the two kinds of card, not m_target.mitarbeiter, which
    // is empty when the link runs only through the participant.
    const std::optional<Person> person = kartenPerson(m_target, personen);
    const std::optional<Beteiligter>& beteiligter = m_target.beteiligter;

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::window));
    spalte->setSpacing(Kit::space::card);

    // Header: name and kind, then function and firm.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(Kit::bold(Kit::font(Kit::Text::headline, font())));
    m_art->setFont(Kit::font(Kit::Text::caption, font()));
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    kopf->addWidget(symbolLabel(QStringLiteral("person.crop.circle"), Kit::Role::accent, 22, this), 0, Qt::AlignTop);
    auto* namensSpalte = new QVBoxLayout;
    namensSpalte->setSpacing(Kit::space::tiny);
    auto* namensZeile = new QHBoxLayout;
    namensZeile->setSpacing(Kit::space::row);
    namensZeile->addWidget(m_name);
    if (person) {
        m_art->setText(tr("Mitarbeiter"));
        Kit::setTextRole(m_art, Kit::Role::accent);
        namensZeile->addWidget(symbolLabel(QStringLiteral("link"), Kit::Role::accent, 10, this));
        namensZeile->addWidget(m_art);
    } else {
        auto* kapsel = new Kapsel(this);
        kapsel->setTeile({{.text = tr("extern"), .style = Kit::Text::caption2}});
        kapsel->setFuellung(Kapsel::Fuellung{.role = Kit::Role::gray, .alpha = Kit::alpha::capsule});
        m_art->setText(tr("extern"));
        // In this branch m_art is in no layout. As a child of the dialog it would appear in the
        // top left corner over the header if it weren't hidden; its text still tells the kind.
        m_art->hide();
        namensZeile->addWidget(kapsel);
    }
    namensZeile->addStretch(1);
    namensSpalte->addLayout(namensZeile);
    if (beteiligter) {
        // Empty parts are dropped before joining, so no dot is left hanging: "Bauleiter" and
        // "Bauamt" give "Bauleiter · Bauamt", "Bauleiter" alone gives just "Bauleiter".
        QStringList teile;
        for (const QString& t : {beteiligter->funktion, beteiligter->organisation})
            if (!t.isEmpty())
                teile << t;
        if (!teile.isEmpty()) {
            m_funktion = new QLabel(teile.join(QStringLiteral(" · ")), this);
            m_funktion->setObjectName(QStringLiteral("funktion"));
            m_funktion->setTextFormat(Qt::PlainText);
            Kit::setTextRole(m_funktion, Kit::Role::secondary);
            namensSpalte->addWidget(m_funktion);
        }
    }
    kopf->addLayout(namensSpalte, 1);
    spalte->addLayout(kopf);

    // Mail and phone of the pool person when there is one, else of the participant.
    const QString mail = person ? person->email : beteiligter ? beteiligter->email : QString();
    // The choice is made by record, not by field: a pool person with an empty phone gets none,
    // even if the participant has one.
    const QString telefon = person ? person->telefon : beteiligter ? beteiligter->telefon : QString();
    // Links only for plain addresses and numbers; the text shows either way.
    const std::optional<QUrl> mailZiel = KontaktLink::mail(mail);
    const std::optional<QUrl> telefonZiel = KontaktLink::telefon(telefon);
    auto* kontakt = new QHBoxLayout;
    kontakt->setSpacing(Kit::space::medium);
    if (mailZiel) {
        kontakt->addWidget(symbolLabel(QStringLiteral("envelope"), Kit::Role::secondary, 11, this));
        m_mail = linkLabel(mail, *mailZiel, this);
        m_mail->setObjectName(QStringLiteral("mail"));
        kontakt->addWidget(m_mail);
    }
    if (telefonZiel) {
        kontakt->addWidget(symbolLabel(QStringLiteral("phone"), Kit::Role::secondary, 11, this));
        m_telefon = linkLabel(telefon, *telefonZiel, this);
        m_telefon->setObjectName(QStringLiteral("telefon"));
        kontakt->addWidget(m_telefon);
    }
    kontakt->addStretch(1);
    if (m_mail || m_telefon)
        spalte->addLayout(kontakt);

    if (person) {
        if (!person->skills.empty()) {
            m_skillsKopf = new QLabel(tr("Skills"), this);
            m_skillsKopf->setObjectName(QStringLiteral("skillsKopf"));
            m_skillsKopf->setFont(Kit::bold(Kit::font(Kit::Text::caption, font())));
            Kit::setTextRole(m_skillsKopf, Kit::Role::secondary);
            spalte->addWidget(m_skillsKopf);
            auto* chips = new QHBoxLayout;
            chips->setSpacing(Kit::space::small);
            for (const SkillLevel& level : person->skills) {
                const auto& katalog = personen.skills();
                const auto skill = std::ranges::find(katalog, level.skillId, &Skill::id);
                // A skill id that is gone from the catalogue has no name to show and gets no chip.
                if (skill == katalog.end())
                    continue;
                auto* chip = new Kapsel(this);
                // Skill "Statik" at level 4 reads "Statik · L4".
                chip->setTeile({{.text = skill->name + QStringLiteral(" · L") + QString::number(level.level)}});
                chip->setFuellung(Kapsel::Fuellung{.role = Kit::Role::quaternary});
                chips->addWidget(chip);
                m_chips << chip;
            }
            chips->addStretch(1);
            spalte->addLayout(chips);
        }
        if (person->kapazitaetPT) {
            m_kapazitaet = new QLabel(tr("Kapazität: ") + QLocale().toString(*person->kapazitaetPT) + tr(" PT/Woche"), this);
            m_kapazitaet->setObjectName(QStringLiteral("kapazitaet"));
            m_kapazitaet->setFont(Kit::font(Kit::Text::caption, font()));
            Kit::setTextRole(m_kapazitaet, Kit::Role::secondary);
            spalte->addWidget(m_kapazitaet);
        }
    }

    // Notes belong to the participant, so they are shown for pool people too when the target has a
    // participant.
    if (beteiligter && !beteiligter->notizen.isEmpty()) {
        m_notizen = new QLabel(beteiligter->notizen, this);
        m_notizen->setObjectName(QStringLiteral("notizen"));
        m_notizen->setTextFormat(Qt::PlainText);
        m_notizen->setWordWrap(true);
        m_notizen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Kit::setTextRole(m_notizen, Kit::Role::secondary);
        // Four lines at most; the rest is cut off.
        m_notizen->setMaximumHeight(4 * m_notizen->fontMetrics().lineSpacing());
        spalte->addWidget(m_notizen);
    }

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(m_schliessen);
    spalte->addLayout(unten);
    m_schliessen->setDefault(true);
    m_schliessen->setAutoDefault(true);
    // accept() ends the dialog but deletes it only under WA_DeleteOnClose, which the callers that
    // open a card set themselves.
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kx
