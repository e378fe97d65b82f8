/*
 * Supplies the rows of the tasks sidebar from two fixed tables, one of time filters and one of
 * contexts, and works out the count beside each. A count is the loose to-dos, filtered afresh on
 * each request, plus for time filters a project part kept in m_projektAnzahl. Signals that can
 * alter the project part go to projekteNeuZaehlen, which empties that cache; other changes of the
 * people pool just redraw the rows. The ids in the tables are also the page ids AufgabenController
 * passes around.
 */
#include "ui/main/AufgabenModell.h"

#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "base/UserDefault.h"
#include "model/SidebarOrdnung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Kit.h"
#include "ui/workspace/EigeneAufgaben.h"

namespace kx {

namespace {

struct Zeile {
    QString id;
    TodoFilter filter;
    // Untranslated source text, marked by QT_TRANSLATE_NOOP and translated in zeilenDaten. The
    // context given there has to stay kx::AufgabenModell, or tr() finds no translation.
    const char* titel;
    QString symbol;
    Kit::Role farbe;
};

const std::vector<Zeile>& zeitZeilen()
{
    // Built on the first call and unchanged afterwards, so the pointers zeile() hands out stay
    // valid.
    static const std::vector<Zeile> z{
        {"heute", TodoFilter::zeit(TodoFilter::Art::heute), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Heute"), "calendar", Kit::Role::primary},
        {"woche", TodoFilter::zeit(TodoFilter::Art::woche), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Diese Woche"), "calendar.badge.clock", Kit::Role::primary},
        {"offen", TodoFilter::zeit(TodoFilter::Art::offen), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Alle offenen"), "tray.full", Kit::Role::primary},
        {"erledigt", TodoFilter::zeit(TodoFilter::Art::erledigt), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Erledigt"), "checkmark.circle", Kit::Role::primary},
    };
    return z;
}

const std::vector<Zeile>& kontextZeilen()
{
    using K = AufgabenKontext;
    static const std::vector<Zeile> z{
        {"k-lead", TodoFilter::fuer(K::lead), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Lead / Umsetzbarkeit"), "sparkle.magnifyingglass", Kit::Role::purple},
        {"k-intern", TodoFilter::fuer(K::intern), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Intern"), "building.2", Kit::Role::blue},
        {"k-akquise", TodoFilter::fuer(K::akquise), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Akquise / Vertrieb"), "megaphone", Kit::Role::orange},
        {"k-admin", TodoFilter::fuer(K::admin), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Admin"), "tray.full", Kit::Role::teal},
        {"k-privat", TodoFilter::fuer(K::privat), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Privat"), "house", Kit::Role::green},
        {"k-sonstiges", TodoFilter::fuer(K::sonstiges), QT_TRANSLATE_NOOP("kx::AufgabenModell", "Sonstiges"), "square.grid.2x2", Kit::Role::gray},
    };
    return z;
}

// Searches both tables, so an id must be unique across them; null means no row has it, which both
// callers check.
const Zeile* zeile(const QString& id)
{
    for (const auto* liste : {&zeitZeilen(), &kontextZeilen()})
        for (const Zeile& z : *liste)
            if (z.id == id)
                return &z;
    return nullptr;
}

} // namespace

AufgabenModell::AufgabenModell(PersonStore& personen, ProjectStore& projects, SyncEngine& sync, UserDefaults& defaults,
                               QObject* parent)
    : SidebarModel(parent)
    , m_personen(personen)
    , m_projects(projects)
    , m_sync(sync)
    , m_defaults(defaults)
{
    Gruppe zeit{QStringLiteral("zeit"), tr("Zeit"), {}};
    // The groups hold nothing but ids; title, symbol and count are looked up per id in
    // zeilenDaten.
    for (const Zeile& z : zeitZeilen())
        zeit.zeilen << z.id;
    Gruppe kontext{QStringLiteral("kontext"), tr("Kontext (freie Themen)"), {}};
    for (const Zeile& z : kontextZeilen())
        kontext.zeilen << z.id;
    setzeGruppen({zeit, kontext});

    // Set before the connections, since the poolChanged handler compares against it to tell
    // whether the user's own person has changed.
    m_eigene = EigeneAufgaben::einschraenkung(m_sync, m_personen, m_defaults);
    connect(&m_personen, &PersonStore::poolChanged, this, [this] {
        // Only a change of the user's own person changes the project counts.
        if (EigeneAufgaben::einschraenkung(m_sync, m_personen, m_defaults) != m_eigene)
            projekteNeuZaehlen();
        else
            alleZeilenGeaendert();
    });
    connect(&m_projects, &ProjectStore::projectsChanged, this, &AufgabenModell::projekteNeuZaehlen);
    connect(&m_sync, &SyncEngine::kontoChanged, this, &AufgabenModell::projekteNeuZaehlen);
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        // The signal reports each key of the settings; this one switch is the one that bears on
        // the project counts.
        if (key == EigeneAufgaben::nurMeine.key)
            projekteNeuZaehlen();
    });
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &AufgabenModell::projekteNeuZaehlen);
}

void AufgabenModell::projekteNeuZaehlen()
{
    // The restriction and the cache are renewed before the rows are reported as changed, because
    // the counts asked for next are computed from both.
    m_eigene = EigeneAufgaben::einschraenkung(m_sync, m_personen, m_defaults);
    m_projektAnzahl.clear();
    alleZeilenGeaendert();
}

int AufgabenModell::projektAnzahl(const TodoFilter& filter) const
{
    // The art alone is enough as a key since each time row has its own. Context filters share
    // Art::kontext and would overwrite one another here, which is why anzahl returns before it
    // gets this far for them.
    const auto it = m_projektAnzahl.find(filter.art);
    if (it != m_projektAnzahl.end())
        return it->second;
    const int n = DailyTodoLogic::projektAnzahl(SidebarOrdnung::pointers(m_projects.projects()), filter, m_eigene,
                                                Clock::now());
    m_projektAnzahl.emplace(filter.art, n);
    return n;
}

QString AufgabenModell::idVon(const TodoFilter& filter)
{
    for (const auto* liste : {&zeitZeilen(), &kontextZeilen()})
        for (const Zeile& z : *liste)
            if (z.filter == filter)
                return z.id;
    // The same fallback as in filterVon: a filter without a row is shown as "Alle offenen".
    return QStringLiteral("offen");
}

TodoFilter AufgabenModell::filterVon(const QString& id)
{
    const Zeile* z = zeile(id);
    return z ? z->filter : TodoFilter::zeit(TodoFilter::Art::offen);
}

int AufgabenModell::anzahl(const TodoFilter& filter) const
{
    const QDateTime jetzt = Clock::now();
    const int lose = int(DailyTodoLogic::loseGefiltert(m_personen.loseAufgaben(), filter, jetzt).size());
    // Contexts sort loose to-dos only, so project tasks do not count for them. With 3 loose and 2
    // project entries a time row shows 5, while a context row with 3 loose ones shows 3.
    if (filter.art == TodoFilter::Art::kontext)
        return lose;
    return lose + projektAnzahl(filter);
}

QVariant AufgabenModell::zeilenDaten(const QString& id, int role) const
{
    const Zeile* z = zeile(id);
    if (!z)
        return {};
    switch (role) {
    case Qt::DisplayRole: return tr(z->titel);
    case SymbolRolle: return z->symbol;
    case SymbolFarbeRolle: return int(z->farbe);
    case TextFarbeRolle: return int(z->farbe);
    case RechtsTextRolle: {
        const int n = anzahl(z->filter);
        // A count of zero becomes an empty text, so the row shows no number at all instead of "0".
        return n > 0 ? QString::number(n) : QString();
    }
    default: return {};
    }
}

} // namespace kx
