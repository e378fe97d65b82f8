/*
 * Shows a task's attachments as chips, imports files and opens stored ones. zeigen() keeps a copy
 * of the attachments in m_gezeigt and gives the chip list keys, which m_stellen maps back to
 * places in that copy. An import runs on pool threads but saves through calls queued to the UI
 * thread, so it can outlive the block; importEnde() then gathers what went wrong into one warning.
 * m_laufend, m_ende and the warning belong to the UI thread.
 */
#include "ui/inspector/DokumenteBlock.h"

#include "base/Fadenpool.h"
#include "base/Isoliert.h"
#include "documents/ProjektDokumentDatei.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/NichtUebernommen.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/PfadText.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <deque>
#include <memory>

namespace kx {

namespace {

// Files read at once: the next ones are read while earlier ones are stored,
// and a large selection holds only this many in memory.
constexpr std::size_t gleichzeitigGelesen = 3;

// One pool for all runs, created on first use. A run blocks a task of Fadenpool::allgemein() while
// it waits for its reads, so these get a pool of their own: in a shared one, waiting runs could
// hold the threads their reads need.
Fadenpool& lesePool()
{
    static Fadenpool pool{int(gleichzeitigGelesen)};
    return pool;
}

// Appends one attachment to its entry, or to the task when the entry is gone.
void anhaengenAn(ProjektAufgabe& a, const std::optional<QUuid>& taetigkeitId, const ProjektDokument& d)
{
    if (taetigkeitId)
        for (Taetigkeit& t : a.taetigkeiten)
            if (t.id == *taetigkeitId) {
                t.dokumente.push_back(d);
                return;
            }
    a.dokumente.push_back(d);
}

// Text and symbol may each be empty. Without text the button style stays at Qt's default, which
// shows the icon alone.
QToolButton* chipKnopf(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setFont(Kit::font(Kit::Text::caption2));
    if (!symbol.isEmpty())
        b->setIcon(symbolIcon(symbol));
    if (!text.isEmpty()) {
        b->setText(Kit::woertlich(text));
        b->setToolButtonStyle(symbol.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    }
    return b;
}

// One attachment: its name (a click opens it), its size and the remove mark.
class DokumentChip : public RundeFlaeche {
public:
    // The name button is built with "-" so that chipKnopf() picks the style with text beside the
    // icon; zeigen() later swaps only text and icon. With an empty text here the names would never
    // show.
    explicit DokumentChip(QWidget* parent)
        : RundeFlaeche(0.6, Kit::radius::choice, parent)
        , name(chipKnopf(QStringLiteral("-"), QStringLiteral("doc"), this))
        , groesse(new QLabel(this))
        , weg(chipKnopf(QString(), QStringLiteral("xmark.circle.fill"), this))
    {
        auto* zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(Kit::space::small, 1, Kit::space::tiny, 1);
        zeile->setSpacing(Kit::space::small);
        zeile->addWidget(name);
        groesse->setTextFormat(Qt::PlainText);
        groesse->setFont(Kit::font(Kit::Text::caption2));
        Kit::setTextRole(groesse, Kit::Role::tertiary);
        zeile->addWidget(groesse);
        // The chip has no Q_OBJECT of its own, so the text is looked up in the translation context
        // of DokumenteBlock.
        weg->setAccessibleName(DokumenteBlock::tr("Anhang entfernen"));
        weg->setIconSize(QSize(12, 12));
        zeile->addWidget(weg);
    }

    void zeigen(const ProjektDokument& d)
    {
        name->setText(Kit::woertlich(d.name.isEmpty() ? DokumenteBlock::tr("Anhang") : d.name));
        // Filled symbol when the bytes are embedded, outline when the record is only a reference.
        name->setIcon(symbolIcon(d.dateiBase64 ? QStringLiteral("doc.fill") : QStringLiteral("doc")));
        name->setToolTip(d.name.toHtmlEscaped());
        const QString text = ProjektDokumentDatei::groesseText(d);
        groesse->setText(text);
        groesse->setVisible(!text.isEmpty());
    }

    QToolButton* name;
    QLabel* groesse;
    QToolButton* weg;
};

} // namespace

// The chip list gets two callbacks: machChip() builds the chip for a key, the second refreshes an
// existing one. The cast in the latter holds because machChip() creates nothing but DokumentChip.
// m_chips takes m_chipFlaeche as parent, so m_chipFlaeche has to stay declared before it.
DokumenteBlock::DokumenteBlock(const InspektorPfad& pfad, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_leer(Kit::textLabel(tr("Keine Anhänge."), Kit::Text::caption, this))
    , m_scroll(new QScrollArea(this))
    , m_chipFlaeche(new QWidget)
    , m_chips(new ZeilenListe([this](const QString& s) { return machChip(s); },
                              [this](QWidget* w, const QString& s) { static_cast<DokumentChip*>(w)->zeigen(dokument(s)); },
                              m_chipFlaeche))
    , m_fehlerZeile(Kit::textLabel(QString(), Kit::Text::caption2, this))
    , m_anhaengen(new QPushButton(symbolIcon(QStringLiteral("paperclip")), tr("Dokument anhängen"), this))
{
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    Kit::setTextRole(m_fehlerZeile, Kit::Role::orange);
    m_fehlerZeile->hide();
    auto* chipZeile = new QHBoxLayout(m_chipFlaeche);
    chipZeile->setContentsMargins({});
    m_chips->setWaagerecht();
    m_chips->setAbstand(Kit::space::row);
    chipZeile->addWidget(m_chips);
    chipZeile->addStretch(1);
    // m_chipFlaeche was created without a parent; the scroll area takes ownership here.
    m_scroll->setWidget(m_chipFlaeche);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Ignoring the width hint lets a long row of chips scroll instead of widening the panel. The
    // height is set in zeigen().
    m_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches the automatic background of its widget on.
    m_chipFlaeche->setAutoFillBackground(false);
    m_anhaengen->setFlat(true);
    Kit::setTextRole(m_anhaengen, Kit::Role::accent);
    connect(m_anhaengen, &QPushButton::clicked, this, [this] { anhaengen(std::nullopt); });

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(m_leer);
    spalte->addWidget(m_scroll);
    spalte->addWidget(m_fehlerZeile);
    spalte->addWidget(m_anhaengen, 0, Qt::AlignLeft);
}

void DokumenteBlock::zeigen(const ProjektAufgabe& aufgabe)
{
    m_leer->setVisible(aufgabe.dokumente.empty());
    m_scroll->setVisible(!aufgabe.dokumente.empty());
    // Unchanged attachments keep their chips and the height; only the visibility above is set each
    // time.
    if (aufgabe.dokumente == m_gezeigt)
        return;
    m_gezeigt = aufgabe.dokumente;
    std::vector<QUuid> ids;
    for (const auto& d : m_gezeigt)
        ids.push_back(d.id);
    // m_gezeigt and m_stellen must both be new before setZeilen(), because its callbacks look
    // documents up through them.
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(ids);
    m_stellen = std::move(stellen);
    m_chips->setZeilen(std::move(schluessel));
    // Room for the sideways bar, so that it never covers the chips.
    // The chips' own height: the area's layout learns of new chips only later.
    m_scroll->setFixedHeight(m_chips->sizeHint().height() + m_scroll->horizontalScrollBar()->sizeHint().height());
}

const ProjektDokument& DokumenteBlock::dokument(const QString& schluessel) const
{
    // An unknown key would give place 0, the first attachment. The click handlers therefore ask
    // m_stellen.contains() before they call this.
    return m_gezeigt[std::size_t(m_stellen.value(schluessel))];
}

QWidget* DokumenteBlock::machChip(const QString& schluessel)
{
    auto* chip = new DokumentChip(m_chips);
    chip->zeigen(dokument(schluessel));
    // The document as shown when clicked: the chip stays while its record changes.
    connect(chip->name, &QToolButton::clicked, this, [this, schluessel] {
        if (m_stellen.contains(schluessel))
            oeffnen(dokument(schluessel));
    });
    connect(chip->weg, &QToolButton::clicked, this, [this, schluessel] {
        if (m_stellen.contains(schluessel))
            entfernen(dokument(schluessel));
    });
    return chip;
}

QList<QToolButton*> DokumenteBlock::chips() const
{
    QList<QToolButton*> out;
    for (QWidget* chip : m_chips->zeilen())
        out << static_cast<DokumentChip*>(chip)->name;
    return out;
}

// Same order as chips(): equal indexes belong to the same chip.
QList<QToolButton*> DokumenteBlock::entfernenKnoepfe() const
{
    QList<QToolButton*> out;
    for (QWidget* chip : m_chips->zeilen())
        out << static_cast<DokumentChip*>(chip)->weg;
    return out;
}

// Keeps fehler() and the visible line in step; nullopt clears the text and hides the line.
void DokumenteBlock::setFehler(const std::optional<QString>& text)
{
    m_fehler = text;
    m_fehlerZeile->setText(text.value_or(QString()));
    m_fehlerZeile->setVisible(text.has_value());
}

void DokumenteBlock::entfernen(const ProjektDokument& dokument)
{
    // Compares the records with ==, not just the ids, so the stored attachment has to equal the
    // one shown to be removed.
    m_pfad.aufgabe([&](ProjektAufgabe& a) { std::erase(a.dokumente, dokument); });
}

void DokumenteBlock::anhaengen(const std::optional<QUuid>& taetigkeitId)
{
    const QStringList pfade = m_dateiWahl ? m_dateiWahl() : QFileDialog::getOpenFileNames(this, tr("Dokument anhängen"));
    if (pfade.isEmpty())
        return; // cancelled: nothing changes, not even the warning
    importieren(pfade, taetigkeitId);
}

void DokumenteBlock::importieren(const QStringList& pfade, const std::optional<QUuid>& taetigkeitId)
{
    setFehler(std::nullopt);
    // Only the first of several overlapping runs resets the collected results. If B starts while A
    // is still going, B keeps what is in m_ende, and the line shown after both have ended names
    // the files of both.
    if (m_laufend == 0)
        m_ende = {};
    ++m_laufend;
    // The run keeps the ids it started with and writes through the store,
    // also when the panel closes or shows another task meanwhile.
    const InspektorPfad pfad = m_pfad.fuerLauf();
    // Both can be destroyed while the run is going. The pointers are checked only inside the
    // queued calls, on the UI thread.
    QPointer<ProjectStore> store(&m_pfad.store());
    QPointer<DokumenteBlock> self(this);
    auto ende = std::make_shared<ImportEnde>(); // touched on the UI thread only
    // The receiver of the queued calls. With this block as receiver, Qt would drop the outstanding
    // saves as soon as the panel closes.
    QApplication* app = qApp;
    (void)Fadenpool::allgemein().zukunft([pfade, taetigkeitId, pfad, store, self, ende, app] {
        std::deque<QFuture<ProjektDokument>> unterwegs;
        qsizetype gestartet = 0;
        for (const QString& datei : pfade) {
            // Tops the reads up to three. With five files the first pass starts 1, 2 and 3 and
            // waits for 1; the second starts 4 and waits for 2. Reads are queued in the order of
            // pfade, so the front one belongs to datei and the queue is never empty here.
            while (gestartet < pfade.size() && unterwegs.size() < gleichzeitigGelesen)
                unterwegs.push_back(lesePool().zukunft([datei = pfade[gestartet++]] { return ProjektDokumentDatei::ausDatei(datei, nullptr); }));
            // Blocks this pool thread until the read is done, even if later files are ready
            // earlier.
            ProjektDokument d = unterwegs.front().takeResult();
            unterwegs.pop_front();
            // One save per file, in the order chosen: queued calls keep their order.
            QMetaObject::invokeMethod(app, [d = std::move(d), datei, taetigkeitId, pfad, store, ende] {
                if (!store)
                    return;
                // The checked variant, because a refusal is noted for the shared warning at the
                // end instead of being reported file by file.
                if (!pfad.aufgabeGeprueft([&](ProjektAufgabe& a) { anhaengenAn(a, taetigkeitId, d); })) {
                    ende->nichtGenommen.append(QFileInfo(datei).fileName());
                    ende->grund = NichtUebernommen::text(*store);
                } else if (!d.dateiBase64) {
                    ende->verweise.append(QFileInfo(datei).fileName());
                }
            }, Qt::QueuedConnection);
        }
        // Queued behind the saves to the same receiver, so ende is complete when this runs.
        // Without the block there is nobody left to tell.
        QMetaObject::invokeMethod(app, [self, ende] {
            if (self)
                self->importEnde(*ende);
        }, Qt::QueuedConnection);
    });
}

void DokumenteBlock::importEnde(const ImportEnde& ende)
{
    // Lowered before importFertig(), so a listener asking importLaeuft() no longer counts this
    // run.
    --m_laufend;
    // Runs that overlap all name their files, also one that ends after a newer one began.
    m_ende.verweise += ende.verweise;
    m_ende.nichtGenommen += ende.nichtGenommen;
    // The latest reason wins; a run without refusals leaves an earlier one in place.
    if (!ende.grund.isEmpty())
        m_ende.grund = ende.grund;
    // Up to two lines: the reason with the refused names, as in "reason (a.pdf, b.pdf)", then the
    // files kept as references.
    QStringList zeilen;
    if (!m_ende.nichtGenommen.isEmpty())
        zeilen << m_ende.grund + QStringLiteral(" (") + m_ende.nichtGenommen.join(QStringLiteral(", ")) + u')';
    if (!m_ende.verweise.isEmpty())
        zeilen << tr("Zu groß zum Einbetten (>10 MB) — nur Verweis (öffnet nur auf diesem Gerät): ")
                      + m_ende.verweise.join(QStringLiteral(", "));
    // With nothing to report the line stays as it is; importieren() cleared it at the start.
    if (!zeilen.isEmpty())
        setFehler(zeilen.join(u'\n'));
    Q_EMIT importFertig();
}

void DokumenteBlock::oeffnen(const ProjektDokument& dokument)
{
    // Writing the embedded bytes out is disk work: off the UI thread.
    QPointer<DokumenteBlock> self(this);
    // A child of the block: if the block goes away first, the result is dropped and nothing is
    // opened.
    auto* beobachter = new QFutureWatcher<std::optional<QString>>(this);
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter] {
        beobachter->deleteLater();
        // No value means that no local file could be provided; a path can still fail below if the
        // desktop finds no program for it.
        const std::optional<QString> datei = beobachter->result();
        if (!datei)
            setFehler(tr("Datei nicht verfügbar (Verweis öffnet nur auf dem Ursprungsgerät)."));
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(*datei)))
            setFehler(tr("Kein Programm konnte das Dokument öffnen. Die Datei liegt unter %1").arg(isoliert(Kit::umbrechbarerPfad(*datei))));
        Q_EMIT geoeffnet();
    });
    // Set after the connect, so that finished cannot be missed. The document is captured by value,
    // since the reference may point into m_gezeigt, which zeigen() replaces.
    beobachter->setFuture(Fadenpool::allgemein().zukunft([dokument] { return ProjektDokumentDatei::alsDatei(dokument); }));
}

} // namespace kx
