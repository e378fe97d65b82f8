/*
 * Runs two coroutine paths from one text field: a local search that follows the typing, and a
 * question that searches first and then gets its answer from what was found. Changes of text,
 * scope, stores or day go through planeSuche(), which bumps the shared generation and restarts the
 * timer; sucheStarten() then searches copies of the lists and setHits() takes the result. ask()
 * skips the timer and takes a generation of its own. Hits of a passed generation never reach the
 * list, but a question's answer is still shown. folgeErgebnis() and folgeFrage() bring the widgets
 * in line with the members.
 */
#include "app/SearchView.h"

#include "app/SearchHitRow.h"
#include "base/Graphemes.h"
#include "base/Tageswechsel.h"
#include "model/TextMatch.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QComboBox>
#include <QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr QSize sheetGroesse{680, 620};
constexpr int sheetRand = Kit::space::section; // 16
constexpr int trefferAbstand = Kit::space::card; // 12

QLabel* hinweisZeile(Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // With the default automatic format, a text that looks like markup would be rendered instead
    // of shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(label, rolle);
    return label;
}

} // namespace

SearchView::SearchView(const SessionStore& store, const ProjectStore& projects, Uebergaben uebergaben, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_projects(projects)
    , m_uebergaben(std::move(uebergaben))
{
    setWindowTitle(tr("KI-Suche"));
    setFixedSize(sheetGroesse);
    m_warten.setSingleShot(true);
    m_warten.setInterval(wartezeitMs);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(sheetRand));
    stack->setSpacing(trefferAbstand);
    // The build methods create the widgets that the connections and both folge methods below use,
    // so they have to run first.
    stack->addWidget(baueKopf());
    stack->addWidget(baueAnfrage());
    m_fehler = hinweisZeile(Kit::Text::callout, Kit::Role::red, this);
    m_fehler->setObjectName(QStringLiteral("fehler"));
    stack->addWidget(m_fehler);
    stack->addWidget(baueErgebnisse(), 1);
    auto* schliessen = new QPushButton(tr("Schließen"), this);
    // Push buttons in a dialog are auto default, so Return in the text field would also click this
    // one and close the sheet.
    schliessen->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen);
    stack->addLayout(knoepfe);

    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_warten, &QTimer::timeout, this, &SearchView::sucheStarten);
    connect(m_feld, &QLineEdit::textChanged, this, [this] {
        planeSuche();
        folgeErgebnis();
        folgeFrage();
    });
    connect(m_feld, &QLineEdit::returnPressed, this, &SearchView::ask);
    connect(m_fragen, &QPushButton::clicked, this, &SearchView::ask);
    // activated comes from a choice by the user only. Rebuilding the entries or setting the index
    // in code does not reach scopeGewaehlt(), so suchraumFolgen() can do both without planning a
    // search.
    connect(m_suchraum, &QComboBox::activated, this, &SearchView::scopeGewaehlt);
    // Hits and the scope's names come from the stores: a change there (a
    // sync, another window) is searched again, once per turn.
    auto* nachzug = new Nachzug(this, [this] {
        suchraumFolgen();
        planeSuche();
    });
    connect(&m_store, &SessionStore::sessionsChanged, nachzug, &Nachzug::anstossen);
    connect(&m_projects, &ProjectStore::projectsChanged, nachzug, &Nachzug::anstossen);
    // A meeting's time is in words relative to today ("Heute, 9:30").
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &SearchView::planeSuche);
    // Nothing has been searched or asked yet, so these first calls hide the count, the message and
    // the answer card.
    folgeErgebnis();
    folgeFrage();
}

QWidget* SearchView::baueKopf()
{
    auto* kopf = new QWidget(this);
    auto* zeile = new QHBoxLayout(kopf);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(Kit::space::medium);
    const QFont titelSchrift = Kit::bold(Kit::font(Kit::Text::title3, font()));
    auto* symbol = new QLabel(kopf);
    symbol->setPixmap(symbolPixmap(QStringLiteral("sparkle.magnifyingglass"), QFontMetrics(titelSchrift).height(),
                                   Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    auto* titel = new QLabel(tr("KI-Suche"), kopf);
    titel->setFont(titelSchrift);
    m_suchraum = new QComboBox(kopf);
    m_suchraum->setObjectName(QStringLiteral("suchraum"));
    m_suchraum->setAccessibleName(tr("Suchraum"));
    m_suchraum->setToolTip(tr("Suchraum"));
    m_suchraum->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_suchraum->setMaximumWidth(sheetGroesse.width() / 2);
    // The box is still empty here, so no project counts as chosen and the entry for everything is
    // selected. The scope handed in is applied at showEvent().
    suchraumFolgen();
    zeile->addWidget(symbol);
    zeile->addWidget(titel);
    zeile->addStretch();
    zeile->addWidget(m_suchraum);
    return kopf;
}

QWidget* SearchView::baueAnfrage()
{
    auto* anfrage = new QWidget(this);
    auto* zeile = new QHBoxLayout(anfrage);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(Kit::space::medium);
    m_feld = new QLineEdit(anfrage);
    m_feld->setObjectName(QStringLiteral("suchFeld"));
    m_feld->setPlaceholderText(tr("Thema oder Frage … (z. B. „Was wurde zur Migration entschieden?“)"));
    m_feld->setAccessibleName(tr("Thema oder Frage"));
    m_feld->setClearButtonEnabled(true);
    m_fragen = new QPushButton(tr("KI fragen"), anfrage);
    m_fragen->setObjectName(QStringLiteral("fragen"));
    m_fragen->setIcon(QIcon(symbolPixmap(QStringLiteral("sparkles"), Kit::symbolPixels(10),
                                         Kit::colour(Kit::Role::onAccent, palette()), devicePixelRatioF())));
    // Return already reaches ask() through returnPressed; as an auto default button this one would
    // be clicked by the same key press as well.
    m_fragen->setAutoDefault(false);
    Kit::setProminent(m_fragen);
    zeile->addWidget(m_feld, 1);
    zeile->addWidget(m_fragen);
    return anfrage;
}

QWidget* SearchView::baueErgebnisse()
{
    // Made without a parent, because the scroll area takes ownership of the page in setWidget()
    // below.
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, Kit::space::small, 0);
    spalte->setSpacing(trefferAbstand);

    m_fortschritt = new QWidget(seite);
    m_fortschritt->setObjectName(QStringLiteral("fortschritt"));
    auto* fortschritt = new QHBoxLayout(m_fortschritt);
    fortschritt->setContentsMargins(0, Kit::space::small, 0, Kit::space::small);
    fortschritt->setSpacing(Kit::space::medium);
    auto* laeuft = new QProgressBar(m_fortschritt);
    // An empty range makes the bar a busy indicator, as the length of the wait is not known.
    laeuft->setRange(0, 0);
    laeuft->setTextVisible(false);
    laeuft->setFixedSize(48, Kit::space::medium);
    m_fortschrittText = hinweisZeile(Kit::Text::callout, Kit::Role::secondary, m_fortschritt);
    m_fortschrittText->setObjectName(QStringLiteral("fortschrittText"));
    fortschritt->addWidget(laeuft);
    fortschritt->addWidget(m_fortschrittText, 1);
    m_fortschritt->hide();
    spalte->addWidget(m_fortschritt);

    m_antwortKarte = new SectionCard(tr("KI-Antwort"), QStringLiteral("sparkles"), std::nullopt, seite);
    m_antwortKarte->setObjectName(QStringLiteral("antwortKarte"));
    m_antwortText = new QLabel(m_antwortKarte);
    m_antwortText->setObjectName(QStringLiteral("antwortText"));
    m_antwortText->setTextFormat(Qt::PlainText);
    m_antwortText->setWordWrap(true);
    m_antwortText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_antwortText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_antwortKarte->inhalt()->addWidget(m_antwortText);
    spalte->addWidget(m_antwortKarte);

    m_anzahl = hinweisZeile(Kit::Text::caption, Kit::Role::secondary, seite);
    m_anzahl->setObjectName(QStringLiteral("anzahl"));
    m_keineTreffer = hinweisZeile(Kit::Text::callout, Kit::Role::secondary, seite);
    m_keineTreffer->setObjectName(QStringLiteral("keineTreffer"));
    m_keineTreffer->setText(tr("Keine lokalen Treffer."));
    spalte->addWidget(m_anzahl);
    spalte->addWidget(m_keineTreffer);
    // The first function makes the row for a key, the second gives an existing row its new hit.
    // Both find the hit through m_stellen, so m_hits and m_stellen must already belong together
    // when the list is given its keys.
    m_zeilen = new ZeilenListe([this](const QString& key) { return trefferZeile(key); },
                               [this](QWidget* zeile, const QString& key) {
                                   static_cast<SearchHitRow*>(zeile)->setHit(m_hits[m_stellen.value(key)]);
                               },
                               seite);
    m_zeilen->setObjectName(QStringLiteral("treffer"));
    m_zeilen->setAbstand(trefferAbstand);
    spalte->addWidget(m_zeilen);
    spalte->addStretch();

    auto* bereich = new QScrollArea(this);
    bereich->setWidget(seite);
    bereich->setWidgetResizable(true);
    bereich->setFrameShape(QFrame::NoFrame);
    bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went with the number of hits would change the width of the page and wrap
    // its texts anew.
    bereich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return bereich;
}

void SearchView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They must not throw away the scope the user has chosen since.
    if (event->spontaneous())
        return;
    m_scope = m_uebergaben.initialScope;
    // Entry 0 stands for everything and carries no id; projects are found by the id stored as item
    // data. Setting the index emits no activated, so the search is planned explicitly below.
    m_suchraum->setCurrentIndex(m_scope.isGlobal() ? 0 : m_suchraum->findData(*m_scope.projektId));
    m_feld->setFocus();
    planeSuche();
}

void SearchView::scopeGewaehlt(int index)
{
    // The first entry was added without data, so an invalid variant means the global scope.
    const QVariant id = m_suchraum->itemData(index);
    const SearchScope neu = id.isValid() ? SearchScope::project(id.toString()) : SearchScope::global();
    // activated is also sent when the current entry is picked again, which needs no new search.
    if (neu == m_scope)
        return;
    m_scope = neu;
    planeSuche();
}

// The scope's entries as the projects stand now; the chosen project stays
// chosen by its id, and a project gone widens the scope to everything.
void SearchView::suchraumFolgen()
{
    // Has to be read before clear(), which drops the entries together with their ids.
    const QVariant gewaehlt = m_suchraum->currentData();
    m_suchraum->clear();
    m_suchraum->addItem(tr("Überall"));
    for (const Project& p : m_projects.projects())
        m_suchraum->addItem(p.name, p.id);
    // Without a chosen project the index is 0, a project still there gives its new place, and one
    // that is gone gives -1. Only -1 changes m_scope; the box then falls back to entry 0.
    const int index = gewaehlt.isValid() ? m_suchraum->findData(gewaehlt) : 0;
    m_suchraum->setCurrentIndex(std::max(index, 0));
    if (index < 0)
        m_scope = SearchScope::global();
}

void SearchView::planeSuche()
{
    // A new query or scope: the running search is no longer wanted.
    m_generation->fetch_add(1);
    // Starting a running timer begins the wait again: with changes at 0 ms and 100 ms, the search
    // starts at 350 ms, and just once.
    m_warten.start();
}

void SearchView::sucheStarten()
{
    // The search gets a number no other one has. If planeSuche() raised the counter from 4 to 5,
    // this search carries 6; the next key press makes it 7, and from then on this search counts as
    // passed.
    const quint64 generation = m_generation->fetch_add(1) + 1;
    m_sucheOffen = true;
    // Dropping the task object does not stop the coroutine; it goes on by itself once the future
    // is finished.
    [[maybe_unused]] auto laufend = sucheLauf(this, imHintergrund(m_feld->text(), std::nullopt, generation), generation);
}

QFuture<KIFrage::Suchlauf> SearchView::imHintergrund(const QString& query, const std::optional<QString>& frage,
                                                    quint64 generation) const
{
    // A question's own search always runs to its end; typing meanwhile must not empty it.
    std::function<bool()> ueberholt;
    // The function holds the counter through its shared pointer and not through the sheet, so the
    // pool thread can still read it after the sheet has been deleted.
    if (!frage)
        ueberholt = [aktuell = m_generation, generation] { return aktuell->load() != generation; };
    // The lists are copied here, on the UI thread.
    return KIFrage::suchen(query, frage, m_scope, m_store.sessions(), m_projects.projects(), std::move(ueberholt));
}

QCoro::Task<> SearchView::sucheLauf(QPointer<SearchView> self, QFuture<KIFrage::Suchlauf> lauf, quint64 generation)
{
    KIFrage::Suchlauf ergebnis = co_await lauf;
    // The sheet may have been deleted during the wait, so the pointer is checked before any member
    // is read. The generation is compared again because a change can come after the search has
    // finished but before this point.
    if (!self || self->m_generation->load() != generation)
        co_return;
    self->setHits(std::move(ergebnis.hits));
}

void SearchView::ask()
{
    const QString frage = TextMatch::horizontalGetrimmt(m_feld->text());
    // Return gets here even while the button is disabled, so the length and a running question are
    // checked again. Blanks at the ends do not count: "ab " has two characters and is not asked.
    if (Graphemes::count(frage) < 3 || m_asking)
        return;
    // The button stays blocked from here on, also while the hits are made.
    m_asking = true;
    m_fehlerText.reset();
    m_answer.reset();
    folgeFrage();
    // A search still waiting would start later and raise the generation, and the hits of this
    // question would then no longer be shown.
    m_warten.stop();
    const quint64 generation = m_generation->fetch_add(1) + 1;
    [[maybe_unused]] auto laufend = frageLauf(this, imHintergrund(m_feld->text(), frage, generation), generation, frage);
}

QCoro::Task<> SearchView::frageLauf(QPointer<SearchView> self, QFuture<KIFrage::Suchlauf> lauf, quint64 generation,
                                    QString frage)
{
    KIFrage::Suchlauf ergebnis = co_await lauf;
    if (!self)
        co_return;
    // The user may have typed on meanwhile; the list then stays with the newer query, while the
    // question goes on with its own hits. They are copied because they are still needed below.
    if (self->m_generation->load() == generation)
        self->setHits(ergebnis.hits);
    if (ergebnis.hits.empty()) {
        self->m_fehlerText = tr("Keine lokalen Treffer zu diesem Thema — bitte anders formulieren oder Suchraum erweitern.");
        // Must be reset before folgeFrage(), which reads it to release the button. The signal
        // comes last, so a listener finds the finished state.
        self->m_asking = false;
        self->folgeFrage();
        Q_EMIT self->frageBeendet();
        co_return;
    }
    self->m_fortschrittText->setText(
        tr("Durchsuche %1 Treffer und formuliere die Antwort …").arg(ergebnis.hits.size()));
    self->m_fortschritt->show();

    // The context comes from this question's own search and not from m_hits, which may by now
    // belong to another query.
    auto beantworten = KIFrage::beantworten(frage, ergebnis.kontext);
    const KIFrage::Antwort antwort = co_await std::move(beantworten);
    if (!self)
        co_return;
    // An answer without text leaves m_answer empty, so the card stays hidden and the message
    // appears in its place.
    self->m_answer = antwort.text;
    if (!antwort.text)
        self->m_fehlerText = antwort.fehler;
    self->m_asking = false;
    self->folgeFrage();
    Q_EMIT self->frageBeendet();
}

void SearchView::setHits(std::vector<SearchHit> hits)
{
    // The order matters: the hits and their places are complete before setZeilen(), whose row
    // functions look them up, and the signal is sent once the widgets agree with them.
    m_hits = std::move(hits);
    m_sucheOffen = false;
    // A record is kept by its kind and id; one found twice (copied data) gets a key of its own.
    std::vector<QString> schluessel;
    QHash<QString, int> gezaehlt;
    m_stellen.clear();
    for (const SearchHit& hit : m_hits) {
        QString key = hit.id();
        // The first hit with an id keeps it as its key, the second gets "#2" appended, the third
        // "#3". Equal keys would share one place in m_stellen and show the same hit twice.
        if (const int n = ++gezaehlt[key]; n > 1)
            key += QLatin1Char('#') + QString::number(n);
        // The size before the push is the index of this hit in m_hits: the third hit is stored
        // with 2.
        m_stellen.insert(key, qsizetype(schluessel.size()));
        schluessel.push_back(std::move(key));
    }
    m_zeilen->setZeilen(std::move(schluessel));
    folgeErgebnis();
    Q_EMIT trefferGeliefert();
}

QWidget* SearchView::trefferZeile(const QString& schluessel)
{
    auto* zeile = new SearchHitRow(m_hits[m_stellen.value(schluessel)]);
    zeile->setObjectName(QStringLiteral("trefferZeile"));
    // The row's own hit at the click: a kept row follows the latest search.
    connect(zeile, &SearchHitRow::clicked, this, [this, zeile] { oeffnen(zeile->hit()); });
    return zeile;
}

void SearchView::folgeErgebnis()
{
    m_anzahl->setText(tr("%n Treffer", nullptr, int(m_hits.size())));
    m_anzahl->setVisible(!m_hits.empty());
    const QString query = m_feld->text();
    // The message needs at least one search term, so an empty field, or text that yields no terms,
    // does not claim that nothing was found.
    m_keineTreffer->setVisible(m_hits.empty() && !query.isEmpty() && !SearchService::terms(query).isEmpty());
}

void SearchView::folgeFrage()
{
    // Derives the whole question area from m_asking, m_fehlerText and m_answer, so it has to be
    // called after a change to any of them. The minimum of three matches the one in ask().
    m_fragen->setText(m_asking ? tr("Frage läuft …") : tr("KI fragen"));
    m_fragen->setEnabled(!m_asking && Graphemes::count(TextMatch::horizontalGetrimmt(m_feld->text())) >= 3);
    // Only hidden here; frageLauf() shows it once the number of hits for its text is known.
    if (!m_asking)
        m_fortschritt->hide();
    m_fehler->setText(m_fehlerText.value_or(QString()));
    m_fehler->setVisible(m_fehlerText.has_value());
    m_antwortText->setText(m_answer.value_or(QString()));
    m_antwortKarte->setVisible(m_answer.has_value());
}

void SearchView::oeffnen(const SearchHit& hit)
{
    // The sheet goes first; the main window then switches to the record.
    const auto oeffnen = hit.kind == SearchHit::Kind::projekt ? m_uebergaben.onOpenProject : m_uebergaben.onOpenMeeting;
    // The id and the function are copied before close(), because the hit may belong to a row of
    // this sheet, which can be set to delete itself on closing.
    const QString id = hit.refId;
    close();
    if (oeffnen)
        oeffnen(id);
}

} // namespace kx
