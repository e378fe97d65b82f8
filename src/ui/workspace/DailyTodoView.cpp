/*
 * Shows the daily list as a page: a title, a line for capturing new topics, a card of free topics
 * and a card of project tasks. Two models filter and order the records; a row list over each model
 * builds the row widgets, and these report clicks back with record ids. The handlers look the
 * record up in the stores and change it there, and the page follows through the signals of models,
 * stores and settings. Mails come in through a button or by dropping them on the view, both ending
 * in the same sheet.
 */
#include "ui/workspace/DailyTodoView.h"

#include "ui/kit/Eingabeschutz.h"

#include "base/Isoliert.h"
#include "base/Tageswechsel.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/workspace/EigeneAufgaben.h"
#include "ui/workspace/KontextFarbe.h"
#include "ui/workspace/Leerzeichen.h"
#include "ui/workspace/LoseAufgabeEditor.h"
#include "ui/workspace/LoseAufgabenModell.h"
#include "ui/workspace/LoseZeile.h"
#include "ui/workspace/MailUebernahmeView.h"
#include "ui/workspace/ProjektAufgabenModell.h"
#include "ui/workspace/ProjektZeile.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int spaltenBreite = 1100;

// Lays the rows of a list model into a kit row list, keyed by record: a new
// set or order of rows keeps the rows of the records still listed, and a
// changed record refreshes only its own row.
ZeilenListe* modellZeilen(QAbstractItemModel& modell, std::function<QString(int row)> schluessel,
                          std::function<QWidget*(int row)> fabrik, std::function<void(QWidget*, int row)> auffrischen,
                          QWidget* parent, int mindestZeilen = ZeilenListe::mindestZeilen)
{
    // The list knows its rows by key, the model by number. This map translates between them and is
    // shared by the two callbacks and `legen`, because all three outlive this function.
    auto zeilen = std::make_shared<QHash<QString, int>>();
    auto* liste = new ZeilenListe([fabrik, zeilen](const QString& s) { return fabrik(zeilen->value(s)); },
                                  [auffrischen, zeilen](QWidget* w, const QString& s) { auffrischen(w, zeilen->value(s)); },
                                  parent);
    liste->setMindestZeilen(mindestZeilen);
    liste->layout()->setSpacing(Kit::space::row);
    const auto legen = [liste, &modell, schluessel, zeilen] {
        // Inserting, removing or moving a row shifts the numbers of others, so the map is built
        // anew from the whole model instead of being patched.
        zeilen->clear();
        zeilen->reserve(modell.rowCount());
        ZeilenListe::Gruppe alle;
        alle.zeilen.reserve(std::size_t(modell.rowCount()));
        for (int row = 0; row < modell.rowCount(); ++row) {
            alle.zeilen.push_back(schluessel(row));
            zeilen->insert(alle.zeilen.back(), row);
        }
        std::vector<ZeilenListe::Gruppe> gruppen;
        gruppen.push_back(std::move(alle));
        // The map must be complete before the list gets the keys, since the list may call the
        // factory right away and would otherwise build a widget for the wrong row.
        liste->setGruppen(std::move(gruppen));
    };
    // The list is the context of these connections, so they end with it and `legen` is not called
    // for a deleted list.
    QObject::connect(&modell, &QAbstractItemModel::modelReset, liste, legen);
    QObject::connect(&modell, &QAbstractItemModel::layoutChanged, liste, legen);
    QObject::connect(&modell, &QAbstractItemModel::rowsInserted, liste, legen);
    QObject::connect(&modell, &QAbstractItemModel::rowsRemoved, liste, legen);
    QObject::connect(&modell, &QAbstractItemModel::rowsMoved, liste, legen);
    // Changed data leaves keys and positions alone, so the map stays valid and just the named rows
    // are refreshed: a change from row 2 to row 4 refreshes three. A model that changes a record's
    // key must announce it with one of the signals above.
    QObject::connect(&modell, &QAbstractItemModel::dataChanged, liste,
                     [liste, schluessel](const QModelIndex& oben, const QModelIndex& unten) {
                         for (int row = oben.row(); row <= unten.row(); ++row)
                             liste->zeileAuffrischen(schluessel(row));
                     });
    // The model may have been filled before these connections existed, so the first layout is done
    // by hand.
    legen();
    return liste;
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

// The models are made before the sections, because the row lists read them while they are being
// built. Signals are connected after the sections, because the handlers use widgets that the
// sections create.
DailyTodoView::DailyTodoView(Umgebung u, const TodoFilter& filter, Aktionen aktionen, QWidget* parent)
    : QWidget(parent)
    , m_u(u)
    , m_filter(filter)
    , m_aktionen(std::move(aktionen))
    , m_loseModell(new LoseAufgabenModell(u.personen, filter, this))
    , m_projektModell(new ProjektAufgabenModell(u.projects, u.personen, u.sync, u.defaults, filter, this))
{
    m_loseModell->setObjectName(QStringLiteral("loseModell"));
    m_projektModell->setObjectName(QStringLiteral("projektModell"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(scroll);
    // A drag over a child that takes no drops itself is passed up to the view, so a mail can be
    // dropped almost anywhere on the page.
    setAcceptDrops(true);

    auto* flaeche = new QWidget;
    auto* zentriert = new QHBoxLayout(flaeche);
    zentriert->setContentsMargins(Kit::margins(Kit::space::page));
    auto* spalteWidget = new QWidget;
    spalteWidget->setMaximumWidth(spaltenBreite);
    auto* spalte = new QVBoxLayout(spalteWidget);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::section);
    // The column has the only stretch factor and takes all the width up to its maximum; what is
    // left goes to the two spacers in equal parts and centres it. With 1300 pixels of room, the
    // column gets 1100 and about 100 stay free at either side.
    zentriert->addStretch(0);
    zentriert->addWidget(spalteWidget, 1);
    zentriert->addStretch(0);

    spalte->addWidget(baueKopf());
    auto* unterzeile = Kit::textLabel(tr("Tägliche Arbeitsliste aus freien Themen und offenen Projekt-Aufgaben."),
                                      Kit::Text::caption, spalteWidget);
    Kit::setTextRole(unterzeile, Kit::Role::secondary);
    spalte->addWidget(unterzeile);
    spalte->addWidget(baueErfassung());
    m_meldung = Kit::textLabel(QString(), Kit::Text::callout, spalteWidget);
    m_meldung->setObjectName(QStringLiteral("meldung"));
    Kit::setTextRole(m_meldung, Kit::Role::red);
    m_meldung->hide();
    spalte->addWidget(m_meldung);
    spalte->addWidget(baueFreieThemen());
    spalte->addWidget(baueAusProjekten());
    spalte->addStretch(1);
    scroll->setWidget(flaeche);

    // The row lists connected to the same signal earlier, while the sections were built, so their
    // rows are already laid out when these checks run.
    connect(m_loseModell, &QAbstractItemModel::modelReset, this, &DailyTodoView::freieThemenPruefen);
    connect(m_projektModell, &QAbstractItemModel::modelReset, this, &DailyTodoView::ausProjektenPruefen);
    // Whether the switch for one's own tasks is shown depends on the account and on the pool of
    // persons, so a change of either repeats the check.
    connect(&m_u.sync, &SyncEngine::kontoChanged, this, &DailyTodoView::ausProjektenPruefen);
    connect(&m_u.personen, &PersonStore::poolChanged, this, &DailyTodoView::ausProjektenPruefen);
    connect(&m_u.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == EigeneAufgaben::nurMeine.key)
            ausProjektenPruefen();
    });
    // The free topics come first: the project rows below them build as the view reaches them.
    m_loseZeilen->beobachte(scroll);
    m_projektZeilen->beobachte(scroll);
    // What counts as due today or this week changes at midnight without any record changing, so a
    // page left open has to be recalculated.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &DailyTodoView::neuBerechnen);
    // No reset has reached the handlers yet, so the first state of both cards is set here.
    freieThemenPruefen();
    ausProjektenPruefen();
}

DailyTodoView::~DailyTodoView() = default;

QString DailyTodoView::titel(const TodoFilter& filter)
{
    switch (filter.art) {
    case TodoFilter::Art::heute: return tr("Heute fällig");
    case TodoFilter::Art::woche: return tr("Diese Woche");
    case TodoFilter::Art::offen: return tr("Alle offenen Aufgaben");
    case TodoFilter::Art::erledigt: return tr("Erledigt");
    case TodoFilter::Art::kontext: return label(filter.kontext);
    }
    return {};
}

QWidget* DailyTodoView::baueKopf()
{
    auto* kopf = new QWidget;
    auto* reihe = new QHBoxLayout(kopf);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::medium);
    // A long title (a project's name) ends in "…" where a narrow page ends.
    auto* titelZeile = new GekuerzteZeile(kopf);
    m_titel = titelZeile;
    m_titel->setObjectName(QStringLiteral("listenTitel"));
    QFont gross = Kit::bold(Kit::font(Kit::Text::title2, font()));
    // A title font of 20 points becomes 27 here. The symbol beside it takes its size from the
    // height of this enlarged font, so both must use `gross`.
    gross.setPointSizeF(gross.pointSizeF() * 1.35);
    m_titel->setFont(gross);
    titelZeile->setVoll(titel(m_filter));
    auto* symbol = new QLabel(kopf);
    const int seite = QFontMetrics(gross).height();
    symbol->setPixmap(symbolPixmap(QStringLiteral("checklist"), seite, Kit::colour(Kit::Role::accent, palette()),
                                   devicePixelRatioF()));
    reihe->addWidget(symbol);
    reihe->addWidget(m_titel, 1);
    m_ausMail = new QPushButton(symbolIcon(QStringLiteral("envelope.badge")), tr("Aus Mail"), kopf);
    m_ausMail->setObjectName(QStringLiteral("ausMailKnopf"));
    m_ausMail->setFont(Kit::font(Kit::Text::callout, font()));
    m_ausMail->setToolTip(tr("Eine Mail als Aufgabe übernehmen (Mail-Datei oder einfügen)"));
    connect(m_ausMail, &QPushButton::clicked, this, &DailyTodoView::mailUebernehmen);
    reihe->addWidget(m_ausMail);
    return kopf;
}

QWidget* DailyTodoView::baueErfassung()
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::medium);

    m_kontextChip = new Kapsel(zeile);
    m_kontextChip->setObjectName(QStringLiteral("kontextChip"));
    m_kontextChip->setInteraktiv(true);
    m_kontextChip->setInsets(Kit::space::medium, Kit::space::row);
    m_kontextChip->setEckenRadius(Kit::radius::row);
    m_kontextChip->setToolTip(tr("Kontext des neuen Themas"));
    auto* menu = new QMenu(m_kontextChip);
    for (AufgabenKontext k : alleAufgabenKontexte)
        menu->addAction(symbolIcon(icon(k)), Kit::woertlich(label(k)), this, [this, k] { setNeuKontext(k); });
    m_kontextChip->setMenu(menu);
    kontextChipZeigen();
    reihe->addWidget(m_kontextChip);

    m_erfassFeld = new QLineEdit(zeile);
    m_erfassFeld->setObjectName(QStringLiteral("erfassFeld"));
    m_erfassFeld->setPlaceholderText(tr("Neues Thema erfassen …"));
    m_erfassFeld->setClearButtonEnabled(false);
    connect(m_erfassFeld, &QLineEdit::returnPressed, this, &DailyTodoView::erfassen);
    // The text can live outside the view, so a half-typed topic is still there when the view is
    // built again. It is filled in before textChanged is connected, so restoring it is not taken
    // for typing; the button is therefore checked by hand at the end.
    if (m_u.erfassText)
        m_erfassFeld->setText(*m_u.erfassText);
    connect(m_erfassFeld, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_u.erfassText)
            *m_u.erfassText = text;
        erfassKnopfPruefen();
    });
    reihe->addWidget(m_erfassFeld, 1);

    m_hinzufuegen = new QPushButton(symbolIcon(QStringLiteral("plus")), tr("Hinzufügen"), zeile);
    m_hinzufuegen->setObjectName(QStringLiteral("hinzufuegenKnopf"));
    Kit::setProminent(m_hinzufuegen);
    connect(m_hinzufuegen, &QPushButton::clicked, this, &DailyTodoView::erfassen);
    reihe->addWidget(m_hinzufuegen);
    erfassKnopfPruefen();
    return zeile;
}

SectionCard* DailyTodoView::baueFreieThemen()
{
    m_freieThemen = new SectionCard(tr("Freie Themen"), QStringLiteral("tray"),
                                    tr("Projektfreie To-dos — abhaken, terminieren, bei Bedarf zum Projekt machen."));
    m_freieThemen->setObjectName(QStringLiteral("freieThemen"));
    m_leer = Kit::textLabel(tr("Keine freien Themen in dieser Ansicht."), Kit::Text::callout, m_freieThemen);
    m_leer->setObjectName(QStringLiteral("leerText"));
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_freieThemen->inhalt()->addWidget(m_leer);
    // The row number is valid just during the call, so each callback fetches the record from the
    // model again. The signals carry the record's id instead, which stays right when rows move
    // after the widget was built.
    m_loseZeilen = modellZeilen(
        *m_loseModell, [this](int row) { return idText(m_loseModell->aufgabe(row).id); },
        [this](int row) {
            auto* z = new LoseZeile(m_loseModell->aufgabe(row));
            connect(z, &LoseZeile::abhaken, this, &DailyTodoView::abhaken);
            connect(z, &LoseZeile::oeffnen, this, &DailyTodoView::bearbeiten);
            connect(z, &LoseZeile::zuProjekt, this, &DailyTodoView::zuProjekt);
            connect(z, &LoseZeile::loeschen, this, &DailyTodoView::loeschenFragen);
            return z;
        },
        [this](QWidget* w, int row) { static_cast<LoseZeile*>(w)->setAufgabe(m_loseModell->aufgabe(row)); },
        m_freieThemen);
    m_loseZeilen->setObjectName(QStringLiteral("loseZeilen"));
    m_freieThemen->inhalt()->addWidget(m_loseZeilen);
    return m_freieThemen;
}

SectionCard* DailyTodoView::baueAusProjekten()
{
    m_ausProjekten = new SectionCard(tr("Aus Projekten"), QStringLiteral("folder"), QString());
    m_ausProjekten->setObjectName(QStringLiteral("ausProjekten"));
    m_nurMeine = new QCheckBox(tr("Nur meine Aufgaben"), m_ausProjekten);
    m_nurMeine->setObjectName(QStringLiteral("nurMeineSchalter"));
    m_nurMeine->setFont(Kit::font(Kit::Text::caption, font()));
    m_nurMeine->setToolTip(tr("Zeigt nur Aufgaben, die dir zugewiesen sind oder für die du verantwortlich bist"));
    // Set before the connection below, so showing the stored value does not write it back.
    m_nurMeine->setChecked(EigeneAufgaben::nurMeine.read(m_u.defaults));
    // A click just stores the setting. This view reacts through its connection to
    // UserDefaults::changed, so a change made elsewhere takes the same path.
    connect(m_nurMeine, &QCheckBox::toggled, this,
            [this](bool an) { EigeneAufgaben::nurMeine.write(m_u.defaults, an); });
    m_ausProjekten->inhalt()->setSpacing(Kit::space::row);
    m_ausProjekten->inhalt()->addWidget(m_nurMeine, 0, Qt::AlignLeading);
    m_projektZeilen = modellZeilen(
        *m_projektModell,
        [this](int row) {
            // The key joins project and task id, so tasks with equal ids in two projects still get
            // separate rows.
            const ProjektAufgabenModell::Zeile& z = m_projektModell->zeile(row);
            return z.projektId + u'/' + idText(z.aufgabeId);
        },
        [this](int row) {
            auto* z = new ProjektZeile(m_projektModell->zeile(row));
            // Both callbacks are optional; calling an empty std::function would throw, hence the
            // tests before use.
            connect(z, &ProjektZeile::projektOeffnen, this, [this](const QString& id) {
                if (m_aktionen.onOpenProjekt)
                    m_aktionen.onOpenProjekt(id);
            });
            connect(z, &ProjektZeile::oeffnen, this, [this](const QString& projektId, const QUuid& aufgabeId) {
                if (m_aktionen.aufgabeOeffnen)
                    m_aktionen.aufgabeOeffnen(OffeneProjektAufgabe{projektId, aufgabeId});
            });
            return z;
        },
        [this](QWidget* w, int row) { static_cast<ProjektZeile*>(w)->setZeile(m_projektModell->zeile(row)); },
        // Below the free topics the view seldom reaches these rows at first:
        // they are built once it does, not before the first picture.
        m_ausProjekten, 0);
    m_projektZeilen->setObjectName(QStringLiteral("projektZeilen"));
    m_ausProjekten->inhalt()->addWidget(m_projektZeilen);
    return m_ausProjekten;
}

void DailyTodoView::kontextChipZeigen()
{
    // Symbol, text and background share one colour role, the background in the weaker chip
    // opacity, so the chip changes as a whole with the context.
    const Kit::Role farbe = kontextFarbe(m_neuKontext);
    m_kontextChip->setTeile({{.symbol = icon(m_neuKontext), .text = {}, .symbolPoints = 12, .role = farbe},
                             {.text = kurzLabel(m_neuKontext), .style = Kit::Text::callout, .role = farbe}});
    m_kontextChip->setFuellung(Kapsel::Fuellung{farbe, Kit::alpha::chip});
}

void DailyTodoView::setNeuKontext(AufgabenKontext k)
{
    m_neuKontext = k;
    kontextChipZeigen();
}

void DailyTodoView::erfassKnopfPruefen()
{
    // Trims the text just as erfassen() does, so a text of spaces leaves the button disabled. The
    // Return key does not go through the button, which is why erfassen() tests again.
    m_hinzufuegen->setEnabled(!ohneRandLeerzeichen(m_erfassFeld->text()).isEmpty());
}

void DailyTodoView::freieThemenPruefen()
{
    // The two conditions are opposites, so the card shows either the hint or the rows.
    m_leer->setVisible(m_loseModell->rowCount() == 0);
    m_loseZeilen->setVisible(m_loseModell->rowCount() > 0);
}

void DailyTodoView::ausProjektenPruefen()
{
    const int n = m_projektModell->rowCount();
    m_ausProjekten->setVisible(n > 0);
    m_ausProjekten->setUntertitel(tr("%n offene Aufgaben — Klick öffnet die Aufgabe.", nullptr, n));
    // Without a person that matches the account there are no tasks to call one's own, so the
    // switch is hidden.
    m_nurMeine->setVisible(EigeneAufgaben::meinePerson(m_u.sync, m_u.personen).has_value());
    // Reads the setting again instead of trusting the box, as it may have been changed elsewhere.
    Eingabeschutz::zeige(m_nurMeine, EigeneAufgaben::nurMeine.read(m_u.defaults));
}

// Runs both checks itself, so the cards are right even if a model finds nothing to change and
// sends no reset.
void DailyTodoView::neuBerechnen()
{
    m_loseModell->neuBerechnen();
    m_projektModell->neuBerechnen();
    freieThemenPruefen();
    ausProjektenPruefen();
}


// An empty text hides the line, so `zeigeFehler({})` clears an old message before a new attempt.
void DailyTodoView::zeigeFehler(const QString& text)
{
    m_meldung->setText(text);
    m_meldung->setVisible(!text.isEmpty());
}

// The pointer leads into the store's own list and is good until that list changes; callers that
// alter the record copy it first. Null means the record has gone, for instance when a row is
// clicked that has not caught up yet.
const LoseAufgabe* DailyTodoView::gespeichert(const QUuid& id) const
{
    for (const LoseAufgabe& a : m_u.personen.loseAufgaben())
        if (a.id == id)
            return &a;
    return nullptr;
}

void DailyTodoView::erfassen()
{
    const QString titel = ohneRandLeerzeichen(m_erfassFeld->text());
    if (titel.isEmpty())
        return;
    zeigeFehler({});
    LoseAufgabe neu = LoseAufgabe::neu();
    neu.titel = titel;
    neu.kontext = m_neuKontext;
    // Works on a copy and hands the whole list back, so the store sees one change. The new topic
    // goes to the front of the stored list.
    auto liste = m_u.personen.loseAufgaben();
    liste.insert(liste.begin(), std::move(neu));
    m_u.personen.setLoseAufgaben(std::move(liste));
    m_u.personen.save();
    // Clearing also fires textChanged, which empties the text kept outside the view and disables
    // the button. The chosen context stays for the next topic.
    m_erfassFeld->clear();
}

void DailyTodoView::abhaken(const QUuid& id)
{
    const LoseAufgabe* a = gespeichert(id);
    if (!a)
        return;
    LoseAufgabe kopie = *a;
    kopie.erledigt = !kopie.erledigt;
    // Flag and date change together: ticking off sets the current time, taking the tick back
    // removes it, so an open task keeps no completion date from here.
    kopie.erledigtAm = kopie.erledigt ? std::optional<Date>(Date::now()) : std::nullopt;
    m_u.personen.updateLoseAufgabe(kopie);
}

void DailyTodoView::loeschenFragen(const QUuid& id)
{
    const LoseAufgabe* a = gespeichert(id);
    if (!a)
        return;
    const QString text = tr("„%1“ wird gelöscht — samt Notizen und Verlauf.").arg(isoliert(a->titel));
    if (ModalQuestion::ask(this, {.title = tr("Aufgabe löschen?"), .text = text, .confirmText = tr("Löschen"),
                                  .destructive = true})
        != ModalQuestion::Answer::confirm)
        return;
    // The list is fetched after the answer, not before, because the pool can change while the
    // question is open. The record is found by its id for the same reason; if it has gone
    // meanwhile, nothing is removed.
    auto liste = m_u.personen.loseAufgaben();
    std::erase_if(liste, [&](const LoseAufgabe& x) { return x.id == id; });
    m_u.personen.setLoseAufgaben(std::move(liste));
    m_u.personen.save();
}

// Returns false while nothing has been changed yet: the store is locked or still loading, or the
// to-do is gone. True means the project was created, not that the to-do has already left the pool.
bool DailyTodoView::zuProjekt(const QUuid& id)
{
    // A locked project store would never write the new project: keep the to-do.
    if (const auto& fehler = m_u.projects.ladeFehler()) {
        zeigeFehler(*fehler);
        return false;
    }
    if (m_u.projects.laedt()) {
        zeigeFehler(tr("Die Projekte werden noch geladen — bitte gleich noch einmal versuchen."));
        return false;
    }
    const LoseAufgabe* a = gespeichert(id);
    if (!a)
        return false;
    zeigeFehler({});
    // A copy, because the pointer into the pool may not survive the changes that follow, while
    // title, content and id are still needed.
    const LoseAufgabe aufgabe = *a;
    const QString projektId = m_u.projects.create(aufgabe.titel).id;
    if (!m_u.projects.aendern(projektId, [&](Project& p) { inProjektUebernehmen(p, aufgabe); }))
        NichtUebernommen::melden(this, m_u.projects, projektId);
    // The to-do leaves the pool once the projects file holds the project: a
    // failed write must not leave it in neither file.
    PersonStore& personen = m_u.personen;
    // The callback can run after this view is closed, so it holds the two stores and copies of the
    // ids, but not `this`.
    ProjectStore& projekte = m_u.projects;
    projekte.nachErfolg(&personen, [&personen, &projekte, projektId, id = aufgabe.id] {
        // By the time the write succeeds the project may have been deleted again; the to-do then
        // stays in the pool.
        if (!projekte.project(projektId))
            return;
        auto liste = personen.loseAufgaben();
        // When the to-do has already gone, there is nothing to store and no save is needed.
        if (std::erase_if(liste, [&](const LoseAufgabe& x) { return x.id == id; }) == 0)
            return;
        personen.setLoseAufgaben(std::move(liste));
        personen.save();
    });
    // Called here and not in the callback above, so opening the new project does not wait for the
    // file to be written.
    if (m_aktionen.onProjektAngelegt)
        m_aktionen.onProjektAngelegt(projektId);
    return true;
}

// One editor at a time: an open one is closed before the next is made. open() returns at once, so
// the caller gets a live dialog, which deletes itself on closing and must not be kept beyond that.
LoseAufgabeEditor* DailyTodoView::bearbeiten(const QUuid& id)
{
    if (m_editor)
        m_editor->close();
    m_editor = new LoseAufgabeEditor(id, m_u.personen, this);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->setWindowModality(Qt::WindowModal);
    m_editor->open();
    return m_editor;
}

// Unlike the editor, a sheet that is already open is kept and returned, so its input is not lost
// and a second dropped mail lands in the same sheet.
MailUebernahmeView* DailyTodoView::mailUebernehmen()
{
    if (m_mail)
        return m_mail;
    m_mail = new MailUebernahmeView(m_u.personen, m_u.projects, this);
    m_mail->setAttribute(Qt::WA_DeleteOnClose);
    // A closed sheet is gone for the list at once, before its deferred deletion.
    connect(m_mail, &QDialog::finished, this, [this] { m_mail = nullptr; });
    m_mail->setWindowModality(Qt::WindowModal);
    m_mail->open();
    return m_mail;
}

void DailyTodoView::dragEnterEvent(QDragEnterEvent* event)
{
    if (MailUebernahmeView::nimmtAn(*event->mimeData()))
        event->acceptProposedAction();
}

// Applies the same test as on entering, so the answer stays the same while the pointer moves; data
// that is not accepted leads to no drop.
void DailyTodoView::dragMoveEvent(QDragMoveEvent* event)
{
    if (MailUebernahmeView::nimmtAn(*event->mimeData()))
        event->acceptProposedAction();
}

void DailyTodoView::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    // Opens the sheet or takes the open one, then hands it the data at once, because the event's
    // data is not guaranteed to exist after this handler returns.
    mailUebernehmen()->ablegen(*event->mimeData());
}

} // namespace kx
