#include "ui/inspector/DokumenteBlock.h"

#include "documents/ProjektDokumentDatei.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/PfadText.h"
#include "ui/kit/SymbolIcon.h"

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
#include <QThreadPool>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <deque>
#include <memory>

namespace kx {

namespace {

constexpr const char* dokumentKnopf = "kxDokument";

// Files read at once: the next ones are read while earlier ones are stored,
// and a large selection holds only this many in memory.
constexpr std::size_t gleichzeitigGelesen = 3;

QThreadPool& lesePool()
{
    static QThreadPool pool;
    static const bool eingerichtet = [] {
        pool.setMaxThreadCount(int(gleichzeitigGelesen));
        return true;
    }();
    Q_UNUSED(eingerichtet);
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

} // namespace

DokumenteBlock::DokumenteBlock(const InspektorPfad& pfad, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_leer(Kit::textLabel(tr("Keine Anhänge."), Kit::Text::caption, this))
    , m_scroll(new QScrollArea(this))
    , m_chipFlaeche(new QWidget)
    , m_chipZeile(new QHBoxLayout(m_chipFlaeche))
    , m_fehlerZeile(Kit::textLabel(QString(), Kit::Text::caption2, this))
    , m_anhaengen(new QPushButton(symbolIcon(QStringLiteral("paperclip")), tr("Dokument anhängen"), this))
{
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    Kit::setTextRole(m_fehlerZeile, Kit::Role::orange);
    m_fehlerZeile->hide();
    m_chipZeile->setContentsMargins({});
    m_chipZeile->setSpacing(Kit::space::row);
    m_scroll->setWidget(m_chipFlaeche);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_scroll->viewport()->setAutoFillBackground(false);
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
    if (aufgabe.dokumente == m_gezeigt)
        return;
    m_gezeigt = aufgabe.dokumente;
    while (QLayoutItem* item = m_chipZeile->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ProjektDokument& d : m_gezeigt) {
        auto* chip = new RundeFlaeche(0.6, Kit::radius::choice, m_chipFlaeche);
        auto* zeile = new QHBoxLayout(chip);
        zeile->setContentsMargins(Kit::space::small, 1, Kit::space::tiny, 1);
        zeile->setSpacing(Kit::space::small);
        auto* name = chipKnopf(d.name.isEmpty() ? tr("Anhang") : d.name,
                               d.dateiBase64 ? QStringLiteral("doc.fill") : QStringLiteral("doc"), chip);
        name->setProperty(dokumentKnopf, true);
        name->setToolTip(d.name.toHtmlEscaped());
        const ProjektDokument dok = d;
        connect(name, &QToolButton::clicked, this, [this, dok] { oeffnen(dok); });
        zeile->addWidget(name);
        const QString groesse = ProjektDokumentDatei::groesseText(d);
        if (!groesse.isEmpty()) {
            auto* l = new QLabel(groesse, chip);
            l->setTextFormat(Qt::PlainText);
            l->setFont(Kit::font(Kit::Text::caption2));
            Kit::setTextRole(l, Kit::Role::tertiary);
            zeile->addWidget(l);
        }
        auto* weg = chipKnopf(QString(), QStringLiteral("xmark.circle.fill"), chip);
        weg->setAccessibleName(tr("Anhang entfernen"));
        weg->setIconSize(QSize(12, 12));
        connect(weg, &QToolButton::clicked, this, [this, dok] { entfernen(dok); });
        zeile->addWidget(weg);
        m_chipZeile->addWidget(chip);
        // Shown now: a chip the layout still holds hidden would count for no height below.
        chip->show();
    }
    m_chipZeile->addStretch(1);
    // Room for the sideways bar, so that it never covers the chips.
    m_scroll->setFixedHeight(m_chipFlaeche->sizeHint().height() + m_scroll->horizontalScrollBar()->sizeHint().height());
}

QList<QToolButton*> DokumenteBlock::chips() const
{
    QList<QToolButton*> out;
    for (QToolButton* b : m_chipFlaeche->findChildren<QToolButton*>())
        if (b->property(dokumentKnopf).toBool())
            out << b;
    return out;
}

QList<QToolButton*> DokumenteBlock::entfernenKnoepfe() const
{
    QList<QToolButton*> out;
    for (QToolButton* b : m_chipFlaeche->findChildren<QToolButton*>())
        if (!b->property(dokumentKnopf).toBool())
            out << b;
    return out;
}

void DokumenteBlock::setFehler(const std::optional<QString>& text)
{
    m_fehler = text;
    m_fehlerZeile->setText(text.value_or(QString()));
    m_fehlerZeile->setVisible(text.has_value());
}

void DokumenteBlock::entfernen(const ProjektDokument& dokument)
{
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
    const int lauf = ++m_lauf;
    ++m_laufend;
    // The run keeps the ids it started with and writes through the store,
    // also when the panel closes or shows another task meanwhile.
    const InspektorPfad pfad = m_pfad;
    QPointer<ProjectStore> store(&m_pfad.store());
    QPointer<DokumenteBlock> self(this);
    auto verweise = std::make_shared<QStringList>(); // touched on the UI thread only
    QApplication* app = qApp;
    (void)QtConcurrent::run([pfade, taetigkeitId, pfad, store, self, verweise, lauf, app] {
        std::deque<QFuture<ProjektDokument>> unterwegs;
        qsizetype gestartet = 0;
        for (const QString& datei : pfade) {
            while (gestartet < pfade.size() && unterwegs.size() < gleichzeitigGelesen)
                unterwegs.push_back(QtConcurrent::run(&lesePool(), ProjektDokumentDatei::ausDatei, pfade[gestartet++], nullptr));
            ProjektDokument d = unterwegs.front().takeResult();
            unterwegs.pop_front();
            // One save per file, in the order chosen: queued calls keep their order.
            QMetaObject::invokeMethod(app, [d = std::move(d), datei, taetigkeitId, pfad, store, verweise] {
                if (!d.dateiBase64)
                    verweise->append(QFileInfo(datei).fileName());
                if (store)
                    pfad.aufgabe([&](ProjektAufgabe& a) { anhaengenAn(a, taetigkeitId, d); });
            }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(app, [self, verweise, lauf] {
            if (self)
                self->importEnde(lauf, *verweise);
        }, Qt::QueuedConnection);
    });
}

void DokumenteBlock::importEnde(int lauf, const QStringList& verweise)
{
    --m_laufend;
    if (lauf == m_lauf && !verweise.isEmpty())
        setFehler(tr("Zu groß zum Einbetten (>10 MB) — nur Verweis (öffnet nur auf diesem Gerät): ")
                  + verweise.join(QStringLiteral(", ")));
    Q_EMIT importFertig();
}

void DokumenteBlock::oeffnen(const ProjektDokument& dokument)
{
    // Writing the embedded bytes out is disk work: off the UI thread.
    QPointer<DokumenteBlock> self(this);
    auto* beobachter = new QFutureWatcher<std::optional<QString>>(this);
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter] {
        beobachter->deleteLater();
        const std::optional<QString> datei = beobachter->result();
        if (!datei)
            setFehler(tr("Datei nicht verfügbar (Verweis öffnet nur auf dem Ursprungsgerät)."));
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(*datei)))
            setFehler(tr("Kein Programm konnte das Dokument öffnen. Die Datei liegt unter %1").arg(Kit::umbrechbarerPfad(*datei)));
        Q_EMIT geoeffnet();
    });
    beobachter->setFuture(QtConcurrent::run([dokument] { return ProjektDokumentDatei::alsDatei(dokument); }));
}

} // namespace kx
