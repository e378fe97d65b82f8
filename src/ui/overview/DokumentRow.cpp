/*
 * Builds the row for one project document and runs the view, check-out, check-in, undo, delete and
 * filing actions behind it. Display is driven by a snapshot: stand() condenses the document and
 * the register's state, and auffrischen() redraws the parts whose fields differ from the one kept.
 * Actions hold the register and a document id, look the document up when they run, change it
 * through ProjectStore::aendern and report through the register. A check-out first waits for a
 * sync, during which document ids can change and the register can be destroyed.
 */
#include "ui/overview/DokumentRow.h"

#include "base/ZahlText.h"
#include "ai/Geheimnisverdacht.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Isoliert.h"
#include "documents/Bearbeiter.h"
#include "documents/ProjektDokumentDatei.h"
#include "model/Aktenbaum.h"
#include "model/Project.h"
#include "model/ProjektAkten.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/PfadText.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/overview/AktenRegister.h"
#include "ui/overview/UebersichtKit.h"
#include "ui/kit/NichtUebernommen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QString artSymbol(DokumentArt art)
{
    switch (art) {
    case DokumentArt::protokoll: return QStringLiteral("doc.richtext");
    case DokumentArt::aktionsplan: return QStringLiteral("checklist");
    case DokumentArt::statusbericht: return QStringLiteral("chart.bar.doc.horizontal");
    case DokumentArt::anhang: return QStringLiteral("paperclip");
    }
    return {};
}

// Returns a pointer into p->dokumente, or null for a missing project or an unknown id. It is good
// only until that list changes, so auschecken() copies the document before its sync and
// einchecken() looks it up again after the change.
const ProjektDokument* zeileDokument(const Project* p, const QUuid& id)
{
    if (!p)
        return nullptr;
    const auto it = std::find_if(p->dokumente.begin(), p->dokumente.end(), [&](const ProjektDokument& d) { return d.id == id; });
    return it == p->dokumente.end() ? nullptr : &*it;
}

// Document ids are new after every read of the project, so a sync that
// brings another version of it renames them all. The document is found again
// by what a sync or a check-in leaves as it is; never by its position, and
// not at all where that would be ambiguous.
std::optional<QUuid> wiederfinden(const Project* p, const ProjektDokument& vorher)
{
    if (!p)
        return std::nullopt;
    if (zeileDokument(p, vorher.id))
        return vorher.id;
    std::optional<QUuid> gefunden;
    for (const ProjektDokument& d : p->dokumente) {
        // Of the embedded file only its presence is compared, because a check-in replaces the
        // bytes. The lock holder is left out as well, since the sync may just have brought a new
        // one.
        if (d.name != vorher.name || d.art != vorher.art || d.originalPath != vorher.originalPath
            || d.herkunftSessionId != vorher.herkunftSessionId || d.dateiBase64.has_value() != vorher.dateiBase64.has_value())
            continue;
        // Two attachments with equal name, kind, path and origin would both match, so a second hit
        // gives up rather than lock the wrong one. auschecken() then goes on with the old id.
        if (gefunden)
            return std::nullopt;
        gefunden = d.id;
    }
    return gefunden;
}

QToolButton* zeileKnopf(const QString& symbol, const QString& tipp, const QString& objekt)
{
    auto* k = new QToolButton;
    k->setAutoRaise(true);
    k->setIcon(symbolIcon(symbol));
    // Qt renders a tool tip that looks like HTML as rich text, so the text is escaped here; the
    // accessible name is plain text and stays as it is.
    k->setToolTip(tipp.toHtmlEscaped());
    k->setAccessibleName(tipp);
    k->setObjectName(objekt);
    return k;
}

void arbeitskopieEntfernenWennGesichert(ProjectStore& store, const Project::EincheckErgebnis& ergebnis)
{
    // Until projects.json holds the new version, the working copy is the
    // edit's only place on disk: a crash or a failed write would lose it.
    // The removal may come as the store goes, so it reads nothing of it; a
    // copy edited since (or another check-out's, edited) holds other bytes
    // and stays.
    store.nachErfolg(&store, [ergebnis] { Project::arbeitskopieEntfernen(ergebnis); });
}

} // namespace

// The register is kept by reference and must outlive the row. The secret warning, the lock line
// and the action are left to auffrischen() at the end, which needs the delete button already in
// the layout because it places the action relative to it.
DokumentRow::DokumentRow(AktenRegister& register_, const ProjektDokument& d, QWidget* parent)
    : QWidget(parent)
    , m_register(register_)
    , m_id(d.id)
{
    setObjectName(QStringLiteral("dokumentZeile"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& wo) {
        // popup() returns at once, so the menu cannot live on the stack; it deletes itself on
        // closing and takes the submenu, its child, with it.
        QMenu* m = new QMenu(this);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->addMenu(ablegenMenue(m));
        m->popup(mapToGlobal(wo));
    });
    m_reihe = new QHBoxLayout(this);
    m_reihe->setContentsMargins(6, 3, 6, 3);
    m_reihe->setSpacing(8);
    m_symbol = UebersichtKit::symbol(artSymbol(d.art), Kit::Text::body, Kit::Role::accent);
    m_reihe->addWidget(m_symbol);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(1);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(5);
    // A long name is cut with "…" where the row ends, never widening the tab.
    m_name = new GekuerzteZeile;
    m_name->setFont(Kit::font(Kit::Text::body));
    Kit::setTextRole(m_name, Kit::Role::primary);
    m_name->setObjectName(QStringLiteral("dokumentName"));
    m_name->setVoll(d.name);
    kopf->addWidget(m_name, 1);
    m_kopf = kopf;
    spalte->addLayout(kopf);
    m_unter = UebersichtKit::text(QString(), Kit::Text::caption2, Kit::Role::secondary);
    m_unter->setObjectName(QStringLiteral("dokumentUnterzeile"));
    spalte->addWidget(m_unter);
    m_spalte = spalte;
    m_reihe->addLayout(spalte, 1);

    // The handlers capture the register and the id instead of the row, so they still work if an
    // action causes the row to be replaced. With r as context, the connection ends when the
    // register is destroyed.
    AktenRegister* r = &m_register;
    const QUuid id = d.id;
    QToolButton* ansehen = zeileKnopf(QStringLiteral("eye"), tr("Nur ansehen — Änderungen werden nicht übernommen"), QStringLiteral("nurAnsehen"));
    connect(ansehen, &QToolButton::clicked, r, [r, id] { oeffne(*r, id); });
    m_reihe->addWidget(ansehen);
    m_loeschen = loeschKnopf(d);
    m_reihe->addWidget(m_loeschen);
    auffrischen(d);
}

// Expects the document the row was built for: m_id and the eye button's handler are set once in
// the constructor. On the first call m_stand holds mere defaults, so warning, lock line and action
// are set up whatever the comparison says.
void DokumentRow::auffrischen(const ProjektDokument& d)
{
    Stand neu = stand(m_register, d);
    const bool alles = !m_gezeigt;
    if (!alles && neu == m_stand)
        return;
    m_gezeigt = true;
    // The constructor has already set the symbol. A new m_stand says anhang, so an attachment is
    // not drawn twice on the first pass, while any other kind sets its symbol again.
    if (neu.art != m_stand.art)
        UebersichtKit::symbolSetzen(m_symbol, artSymbol(d.art), Kit::Text::body, Kit::Role::accent);
    m_name->setVoll(d.name);
    // The check reads the whole text: only when it or the kind changed.
    if (alles || neu.text != m_stand.text || neu.art != m_stand.art)
        geheimnisZeigen(d.art == DokumentArt::anhang && Geheimnisverdacht::imText(d.text));
    m_unter->setText(neu.unterzeile);
    if (alles || neu.von != m_stand.von)
        inBearbeitungZeigen(d.ausgechecktVon);
    // These are the inputs of aktion(): embedded file, lock holder, running check-out and own
    // name. A further condition read there must be added to Stand and to this test, or outdated
    // controls stay on screen.
    if (alles || neu.eingebettet != m_stand.eingebettet || neu.von != m_stand.von || neu.laeuft != m_stand.laeuft || neu.ich != m_stand.ich) {
        QWidget* aktionNeu = aktion(d);
        if (m_aktion)
            UebersichtKit::weg(m_aktion);
        m_aktion = aktionNeu;
        // Counting back from the delete button puts the action just before the eye: with symbol 0,
        // text column 1, eye 2 and delete 3, it goes in at 3 - 1 = 2. The place is right even if a
        // former action still sits in the layout.
        if (m_aktion)
            m_reihe->insertWidget(m_reihe->indexOf(m_loeschen) - 1, m_aktion);
    }
    // The button receives the name and the consequence text when it is built, so a new name or
    // kind needs a new button. On the first pass the constructor's button is still current.
    if (!alles && (neu.name != m_stand.name || neu.art != m_stand.art)) {
        QWidget* knopf = loeschKnopf(d);
        // replaceWidget() returns the old layout item, which the caller must free; that does not
        // delete the old button, so it is removed separately. The new button takes over the slot
        // that the index above is counted from.
        delete m_reihe->replaceWidget(m_loeschen, knopf);
        UebersichtKit::weg(m_loeschen);
        m_loeschen = knopf;
    }
    m_stand = std::move(neu);
}

// The warning and the lock line are made only for the few rows that show them.
void DokumentRow::geheimnisZeigen(bool an)
{
    if (an == (m_geheimnis != nullptr))
        return;
    if (!an) {
        UebersichtKit::weg(m_geheimnis);
        m_geheimnis = nullptr;
        return;
    }
    m_geheimnis = UebersichtKit::symbol(QStringLiteral("exclamationmark.shield"), Kit::Text::caption, Kit::Role::orange);
    m_geheimnis->setObjectName(QStringLiteral("dokumentGeheimnis"));
    m_geheimnis->setToolTip(tr("Sieht nach Zugangsdaten aus — der Inhalt fließt in den KI-Kontext."));
    m_kopf->insertWidget(1, m_geheimnis);
}

void DokumentRow::inBearbeitungZeigen(const std::optional<QString>& von)
{
    // Three cases: no holder removes the line, a changed holder rewrites the existing line in
    // place, and a first lock appends a line below the sub-line. Clearing the pointer lets a later
    // lock create it again.
    if (!von) {
        if (m_inBearbeitung)
            UebersichtKit::weg(m_inBearbeitung);
        m_inBearbeitung = nullptr;
        return;
    }
    const QString text = tr("in Bearbeitung von ") + *von;
    if (m_inBearbeitung)
        return UebersichtKit::symbolTextSetzen(m_inBearbeitung, QStringLiteral("pencil.circle.fill"), text, Kit::Text::caption2,
                                               Kit::Role::orange);
    m_inBearbeitung = UebersichtKit::symbolText(QStringLiteral("pencil.circle.fill"), text, Kit::Text::caption2, Kit::Role::orange);
    m_inBearbeitung->setObjectName(QStringLiteral("dokumentInBearbeitung"));
    m_spalte->addWidget(m_inBearbeitung);
}

void DokumentRow::setEinzug(int pixel)
{
    m_reihe->setContentsMargins(6 + pixel, 3, 6, 3);
}

QWidget* DokumentRow::aktion(const ProjektDokument& d)
{
    // A document without embedded content cannot be checked out and gets no control. After that
    // the order matters: a lock held by someone else comes first, then one's own, then a running
    // check-out, and only a free document offers editing.
    if (!d.dateiBase64)
        return nullptr;
    AktenRegister* r = &m_register;
    const QUuid id = d.id;
    const QString& ich = m_register.ich();
    if (d.ausgechecktVon && *d.ausgechecktVon != ich) {
        QWidget* gesperrt = UebersichtKit::symbolText(QStringLiteral("lock.fill"), tr("gesperrt"), Kit::Text::caption2, Kit::Role::orange);
        gesperrt->setObjectName(QStringLiteral("dokumentGesperrt"));
        gesperrt->setToolTip((*d.ausgechecktVon + tr(" bearbeitet dieses Dokument gerade.")).toHtmlEscaped());
        return gesperrt;
    }
    if (d.ausgechecktVon) {
        auto* paar = new QWidget;
        auto* reihe = new QHBoxLayout(paar);
        reihe->setContentsMargins({});
        reihe->setSpacing(8);
        auto* ein = new QPushButton(symbolIcon(QStringLiteral("arrow.down.doc")), tr("Einchecken"));
        ein->setObjectName(QStringLiteral("einchecken"));
        ein->setToolTip(tr("Die bearbeitete Datei zurück ins Register übernehmen"));
        connect(ein, &QPushButton::clicked, r, [r, id] { einchecken(*r, id); });
        reihe->addWidget(ein);
        QToolButton* zurueck = zeileKnopf(QStringLiteral("xmark.circle"), tr("Auschecken zurücknehmen — Änderungen werden NICHT übernommen"),
                                          QStringLiteral("auscheckenAufheben"));
        connect(zurueck, &QToolButton::clicked, r, [r, id] { auscheckenAufheben(*r, id); });
        reihe->addWidget(zurueck);
        return paar;
    }
    // auschecken() sets this mark before its sync. Showing the bar in place of the button keeps
    // this row from starting a second check-out meanwhile. The range 0 to 0 makes Qt draw a busy
    // bar without a percentage.
    if (m_register.auscheckLaeuft() == id) {
        auto* laeuft = new QProgressBar;
        laeuft->setObjectName(QStringLiteral("auscheckLaeuft"));
        laeuft->setRange(0, 0);
        laeuft->setMaximumWidth(60);
        return laeuft;
    }
    auto* bearbeiten = new QPushButton(symbolIcon(QStringLiteral("square.and.pencil")), tr("Bearbeiten"));
    bearbeiten->setObjectName(QStringLiteral("bearbeiten"));
    bearbeiten->setToolTip(tr("Zum Bearbeiten auschecken und öffnen"));
    connect(bearbeiten, &QPushButton::clicked, r, [r, id] { auschecken(r, id); });
    return bearbeiten;
}

QWidget* DokumentRow::loeschKnopf(const ProjektDokument& d)
{
    AktenRegister* r = &m_register;
    const QUuid id = d.id;
    const QString folge = d.art == DokumentArt::anhang ? tr("Der Inhalt fließt danach nicht mehr in den KI-Kontext.")
                                                       : tr("Das erzeugte Dokument ist danach für das ganze Team weg.");
    auto* loeschen = new LoeschKnopf(d.name, folge, [r, id] {
        // A document gone meanwhile is gone as asked; only a refusal is told.
        ProjectStore& store = r->umgebung().projects;
        if (!store.aendern(r->umgebung().projectId, [&](Project& q) { return ProjektAkten::dokumentEntfernen(q, id); })
            && store.abgelehnt())
            return r->nichtUebernommen();
        r->folgenJetzt();
    });
    loeschen->setObjectName(QStringLiteral("dokumentLoeschen"));
    return loeschen;
}

DokumentRow::Stand DokumentRow::stand(const AktenRegister& r, const ProjektDokument& d)
{
    // The sub-line is kept as finished text with a relative date, so passing time alone can make
    // two snapshots of an unchanged document differ. The last two fields come from the register
    // because the lock controls depend on them.
    return {.name = d.name,
            .art = d.art,
            .text = d.text,
            .unterzeile = unterzeile(r, d),
            .eingebettet = d.dateiBase64.has_value(),
            .von = d.ausgechecktVon,
            .laeuft = r.auscheckLaeuft() == d.id,
            .ich = r.ich()};
}

QString DokumentRow::unterzeile(const AktenRegister& r, const ProjektDokument& d)
{
    QStringList teile;
    // A size below 1 counts as not known, and the text length stands in: size 0 with 1234
    // characters gives "1.234 Zeichen" under a German locale. With neither, the line begins with
    // the session or the date.
    if (d.groesse && *d.groesse >= 1)
        teile.append(ZahlText::ganzeKilobytes(*d.groesse));
    else if (!d.text.isEmpty())
        teile.append(QLocale().toString(qlonglong(d.text.size())) + tr(" Zeichen"));
    if (d.herkunftSessionId)
        if (const Session* s = r.umgebung().sessions.session(*d.herkunftSessionId))
            teile.append(tr("aus „%1“").arg(isoliert(s->titelAnzeige())));
    teile.append(DateText().humanized(d.addedAt, Clock::now()));
    return teile.join(QStringLiteral(" · "));
}

QMenu* DokumentRow::ablegenMenue(QWidget* eltern)
{
    auto* m = new QMenu(tr("Ablegen in"), eltern);
    m->setObjectName(QStringLiteral("ablegenIn"));
    const Project* p = m_register.projekt();
    const ProjektDokument* d = zeileDokument(p, m_id);
    if (!d)
        return m;
    const Aktenbaum baum(p->aktenplan);
    // The pointers refer into p->aktenplan and serve only while the menu is built. The handlers
    // copy the folder's id instead, because the project may change while the menu is open.
    std::vector<std::pair<QString, const Aktenordner*>> eintraege;
    for (const Aktenordner& o : p->aktenplan)
        eintraege.emplace_back(baum.zeichen(o.id), &o);
    // Codes compare as text. Folders with equal codes keep the project's order, and those without
    // a code come first.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    AktenRegister* r = &m_register;
    const QUuid id = m_id;
    for (const auto& [code, o] : eintraege) {
        const QString titel = code.isEmpty() ? o->name : u'[' + code + QStringLiteral("] ") + o->name;
        QAction* a = m->addAction(Kit::woertlich(titel));
        if (d->ordnerId == o->id)
            a->setIcon(symbolIcon(QStringLiteral("checkmark")));
        a->setCheckable(true);
        a->setChecked(d->ordnerId == o->id);
        const QUuid ordner = o->id;
        connect(a, &QAction::triggered, r, [r, id, ordner] {
            if (!r->umgebung().projects.aendern(r->umgebung().projectId, [&](Project& q) { q.dokumentEinsortieren(id, ordner); }))
                return r->nichtUebernommen();
            // Opened along with the change: one pass.
            r->pfadOeffnen(ordner);
        });
    }
    if (!eintraege.empty())
        m->addSeparator();
    // Passing nullopt takes the document out of its folder. There is no folder to open afterwards,
    // so the register just follows the change.
    connect(m->addAction(tr("Nicht einsortiert")), &QAction::triggered, r, [r, id] {
        if (!r->umgebung().projects.aendern(r->umgebung().projectId, [&](Project& q) { q.dokumentEinsortieren(id, std::nullopt); }))
            return r->nichtUebernommen();
        r->folgenJetzt();
    });
    return m;
}

QString DokumentRow::werBinIch(const AktenRegister& r)
{
    // Without a current sync account konto stays empty and only the list of persons is handed on.
    // Check-out stores the resulting name as the lock and check-in is made under it, so both must
    // take it from here.
    std::optional<Bearbeiter::Konto> konto;
    if (const auto& k = r.umgebung().sync.kontoAktuell())
        konto = Bearbeiter::Konto{.benutzerId = k->benutzerId, .username = k->username};
    return Bearbeiter::werBinIch(konto, r.umgebung().personen.personen());
}

void DokumentRow::oeffneDatei(AktenRegister& r, const QString& datei)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(datei)))
        r.setFehler(tr("Kein Programm konnte das Dokument öffnen. Die Datei liegt unter %1").arg(isoliert(Kit::umbrechbarerPfad(datei))));
}

void DokumentRow::oeffne(AktenRegister& r, const QUuid& id)
{
    const ProjektDokument* d = zeileDokument(r.projekt(), id);
    if (!d)
        return;
    if (d->dateiBase64) {
        // A 0600 copy in the private per-user folder; it is never read back.
        const std::optional<QString> datei = ProjektDokumentDatei::alsDatei(*d);
        if (!datei)
            return r.setFehler(tr("Konnte das Dokument nicht zum Öffnen ablegen."));
        return oeffneDatei(r, *datei);
    }
    // The original path serves only when nothing is embedded. isFile() also turns away a folder or
    // a path that does not exist here, and both end in the message below.
    if (!d->originalPath.isEmpty() && QFileInfo(d->originalPath).isFile())
        return oeffneDatei(r, d->originalPath);
    r.setFehler(tr("Die Datei liegt nicht auf diesem Gerät — sie wurde nur als Verweis angehängt."));
}

QCoro::Task<> DokumentRow::auschecken(AktenRegister* register_, QUuid id)
{
    // The coroutine takes a pointer and an id by value, since a reference parameter could dangle
    // once it is suspended. The QPointer becomes null if the register is destroyed during the
    // wait. The document is copied as well, because the sync may replace it and its id.
    QPointer<AktenRegister> r = register_;
    std::optional<ProjektDokument> vorher;
    if (const ProjektDokument* d = zeileDokument(r->projekt(), id))
        vorher = *d;
    r->setFehler(std::nullopt);
    r->setHinweis(std::nullopt);
    // Set before the first suspension, so that a row refreshed during the sync shows the busy bar.
    r->setAuscheckLaeuft(id);
    const UebersichtUmgebung u = r->umgebung();
    // A lock taken meanwhile on another computer must be known before ours.
    if (u.benutzer)
        co_await u.sync.syncNow(u.projects, u.personen, u.sessions, *u.benutzer);
    if (!r)
        co_return; // the screen closed meanwhile: nothing acts on it
    // Another row's check-out may have set its own mark during the wait, so only the mark of this
    // one is cleared.
    if (r->auscheckLaeuft() == id)
        r->setAuscheckLaeuft(std::nullopt);
    const QString ich = werBinIch(*r);
    const QUuid jetzt = vorher ? wiederfinden(r->projekt(), *vorher).value_or(id) : id;
    Project::AuscheckErgebnis ergebnis;
    constexpr auto ok = Project::AuscheckErgebnis::Art::ok;
    // The lambda reports success only for ok and passes the full outcome out through ergebnis. A
    // false result with another outcome is therefore the project's own answer, and the switch
    // below explains it.
    const bool gesperrt = r->umgebung().projects.aendern(u.projectId, [&](Project& q) { return (ergebnis = q.dokumentAuschecken(jetzt, ich)).art == ok; });
    // A lock the store did not take is no check-out: the copy is not opened.
    if (!gesperrt && (ergebnis.art == ok || !r->projekt())) {
        r->nichtUebernommen();
        co_return;
    }
    r->folgenJetzt();
    switch (ergebnis.art) {
    case Project::AuscheckErgebnis::Art::ok:
        // For ok, beiseite is the path an earlier copy was moved to; for kopieBleibt below, the
        // same field is the text shown in brackets after the path.
        if (!ergebnis.beiseite.isEmpty())
            r->setHinweis(tr("Die frühere Arbeitskopie mit anderem Inhalt liegt jetzt unter %1.")
                              .arg(isoliert(Kit::umbrechbarerPfad(ergebnis.beiseite))));
        // The lock is stored: without an editor the user must know where the copy lies.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(ergebnis.pfad)))
            r->setFehler(tr("Ausgecheckt, aber kein Programm konnte die Arbeitskopie öffnen. Sie liegt unter %1 — dort "
                            "bearbeiten und danach einchecken.")
                             .arg(isoliert(Kit::umbrechbarerPfad(ergebnis.pfad))));
        break;
    case Project::AuscheckErgebnis::Art::belegt:
        // A closure is passed instead of finished text, because the relative time is worked out
        // against Clock::now() each time it runs.
        r->eingang().setDocErrorZumTag([von = ergebnis.von, seit = ergebnis.seit] {
            QString text = von + tr(" hat das Dokument ausgecheckt");
            if (seit)
                text += tr(" (seit ") + DateText().humanizedInSentence(*seit, Clock::now()) + u')';
            return text + tr(" — Bearbeiten ist gesperrt, bis es eingecheckt wird.");
        });
        break;
    case Project::AuscheckErgebnis::Art::nichtMoeglich:
        r->setFehler(tr("Auschecken nicht möglich — die Datei liegt nicht eingebettet vor."));
        break;
    case Project::AuscheckErgebnis::Art::keineKopie:
        r->setFehler(tr("Auschecken nicht möglich — die Arbeitskopie kann nicht angelegt werden: %1").arg(isoliert(Kit::umbrechbarerPfad(ergebnis.pfad))));
        break;
    case Project::AuscheckErgebnis::Art::kopieBleibt:
        // The two-argument arg() fills both places in a single pass, so a path that itself
        // contains "%2" is not touched by the second value.
        r->setFehler(tr("Auschecken nicht möglich — unter %1 liegt eine frühere Arbeitskopie mit anderem Inhalt, die sich "
                        "nicht beiseitelegen lässt (%2). Sie bleibt unverändert; bitte sichern oder umbenennen und erneut "
                        "auschecken.")
                         .arg(isoliert(Kit::umbrechbarerPfad(ergebnis.pfad)), ergebnis.beiseite));
        break;
    }
}

void DokumentRow::einchecken(AktenRegister& r, const QUuid& id)
{
    ProjectStore& store = r.umgebung().projects;
    // The check-in deletes the working file: with saving locked the edit would be lost.
    if (store.ladeFehler()) {
        r.setFehler(tr("Einchecken nicht möglich — die Projekte können gerade nicht gespeichert werden. Die bearbeitete Datei bleibt im Auscheck-Ordner."));
        return;
    }
    const QString ich = werBinIch(r);
    // Another project's check-out lies in the same folder; its copy is never a left-over.
    QSet<QUuid> geladen;
    for (const Project& p : store.projects())
        for (const ProjektDokument& d : p.dokumente)
            geladen.insert(d.id);
    Project::EincheckErgebnis ergebnis;
    // Two results are kept apart: ergebnis.ok says whether the project accepted the file, the
    // return value whether the store took the change. Accepted but not taken ends at once, before
    // the working copy can be removed; a refusal by the project is explained further down.
    const bool eingecheckt = store.aendern(r.umgebung().projectId, [&](Project& q) { return (ergebnis = q.dokumentUebernehmen(id, ich, geladen)).ok; });
    // Until the store holds the new version the working copy is its only place.
    if (!eingecheckt && (ergebnis.ok || !r.projekt()))
        return r.nichtUebernommen();
    arbeitskopieEntfernenWennGesichert(store, ergebnis);
    r.folgenJetzt();
    if (ergebnis.ok) {
        r.setFehler(std::nullopt);
        r.setHinweis(ergebnis.geaendert ? tr("Eingecheckt — die neue Fassung ist für alle sichtbar.") : tr("Eingecheckt — es hatte sich nichts geändert."));
        return;
    }
    // Looked up after the change, so the message names the holder as stored now. Specific causes
    // are tested first: 2 working copies give the message with "(2)", while 0 or 1 moves on, and
    // whatever is left gets the general text.
    const ProjektDokument* d = zeileDokument(r.projekt(), id);
    if (ergebnis.mehrereKopien > 1)
        r.setFehler(tr("Mehrere Arbeitskopien mit diesem Namen gefunden (%1) — bitte die richtige Datei öffnen und manuell übernehmen.")
                        .arg(ergebnis.mehrereKopien));
    else if (!ergebnis.keineDatei.isEmpty())
        r.setFehler(tr("Einchecken abgelehnt — %1 ist keine gewöhnliche Datei (eine Verknüpfung oder eine Sonderdatei). "
                       "Die Sperre bleibt.")
                        .arg(isoliert(Kit::umbrechbarerPfad(ergebnis.keineDatei))));
    else if (d && d->ausgechecktVon && *d->ausgechecktVon != ich)
        r.setFehler(*d->ausgechecktVon + tr(" hat das Dokument ausgecheckt — nur diese Person kann einchecken."));
    else
        r.setFehler(tr("Einchecken fehlgeschlagen — Datei nicht lesbar oder über 10 MB. In Word schließen und erneut versuchen."));
}

void DokumentRow::auscheckenAufheben(AktenRegister& r, const QUuid& id)
{
    // A path here means that a working copy still lies in the folder. It only decides which hint
    // is shown; the file is not deleted at this point, so its edits can still be fetched.
    std::optional<QString> datei;
    if (!r.umgebung().projects.aendern(r.umgebung().projectId, [&](Project& q) { datei = q.dokumentAuscheckenAufheben(id); }))
        return r.nichtUebernommen();
    r.folgenJetzt();
    r.setHinweis(datei ? tr("Auschecken zurückgenommen. Die bearbeitete Datei liegt weiterhin im Auscheck-Ordner.")
                       : tr("Auschecken zurückgenommen."));
}

} // namespace kx
