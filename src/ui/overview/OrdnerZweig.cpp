#include "ui/overview/OrdnerZweig.h"

#include "model/Project.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/overview/AktenLage.h"
#include "ui/overview/AktenRegister.h"
#include "ui/overview/DokumentZeile.h"
#include "ui/overview/DropZiel.h"
#include "ui/overview/UebersichtKit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

// The padded folder row: carries the context menu and takes dropped files,
// tinted while files are dragged over it. It never takes clicks meant for
// its buttons.
class OrdnerZweigZeile : public QWidget {
public:
    OrdnerZweigZeile(std::function<void(const QList<QUrl>&)> ablegen, QWidget* parent)
        : QWidget(parent)
        , m_ablegen(std::move(ablegen))
    {
        setAcceptDrops(true);
    }
    bool ueberZiel() const { return m_ueberZiel; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_ueberZiel)
            return;
        QPainter maler(this);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(Qt::NoPen);
        maler.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), 0.18));
        maler.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        DropZiel::loggen(QStringLiteral("draggingEntered"), e->mimeData()->formats());
        if (DropZiel::lokaleDateien(e->mimeData()).isEmpty())
            return e->ignore();
        e->setDropAction(Qt::CopyAction);
        e->accept();
        setUeberZiel(true);
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (DropZiel::lokaleDateien(e->mimeData()).isEmpty())
            return e->ignore();
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { setUeberZiel(false); }
    void dropEvent(QDropEvent* e) override
    {
        setUeberZiel(false);
        const QList<QUrl> dateien = DropZiel::lokaleDateien(e->mimeData());
        if (dateien.isEmpty())
            return e->ignore();
        QStringList namen;
        for (const QUrl& url : dateien)
            namen.append(QFileInfo(url.toLocalFile()).fileName());
        DropZiel::loggen(QStringLiteral("performDrag: direkte URLs"), namen);
        e->setDropAction(Qt::CopyAction);
        e->accept();
        m_ablegen(dateien);
    }

private:
    void setUeberZiel(bool an)
    {
        m_ueberZiel = an;
        update();
    }

    std::function<void(const QList<QUrl>&)> m_ablegen;
    bool m_ueberZiel = false;
};

namespace {

QWidget* zweigAbstand(int breite)
{
    auto* w = new QWidget;
    w->setFixedWidth(breite);
    w->setFixedHeight(1);
    return w;
}

} // namespace

OrdnerZweig::OrdnerZweig(AktenRegister& register_, const Aktenordner& ordner, int tiefe, QWidget* parent)
    : QWidget(parent)
    , m_register(register_)
    , m_ordner(ordner)
    , m_tiefe(tiefe)
{
    setObjectName(QStringLiteral("ordnerZweig"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(2);
}

OrdnerZweig* OrdnerZweig::finden(const QUuid& ordner)
{
    if (m_ordner.id == ordner)
        return this;
    if (!m_inhalt || !m_register.offen().contains(m_ordner.id))
        return nullptr;
    for (OrdnerZweig* kind : std::as_const(m_kinder))
        if (OrdnerZweig* z = kind->finden(ordner))
            return z;
    return nullptr;
}

void OrdnerZweig::abgleichen(const AktenLage& lage, bool verbergen)
{
    for (const Aktenordner& o : lage.projekt.aktenplan)
        if (o.id == m_ordner.id) {
            m_ordner = o;
            break;
        }
    zeileAbgleichen(lage);
    if (m_register.offen().contains(m_ordner.id))
        return inhaltAbgleichen(lage);
    if (!m_inhalt)
        return;
    if (verbergen) {
        m_inhalt->hide();
    } else {
        UebersichtKit::weg(m_inhalt);
        m_inhalt = nullptr;
        m_leer = nullptr;
        m_kinder.clear();
    }
    UebersichtKit::auslegen(this);
}

void OrdnerZweig::zeileAbgleichen(const AktenLage& lage)
{
    const QUuid id = m_ordner.id;
    const bool umbenennen = m_register.umbenennen() == id;
    // What the row shows; the rename field starts from the register's text.
    const QStringList stand{m_ordner.name,
                            lage.zeichen(id),
                            m_ordner.zielFuer ? AktenRegister::zielText(*m_ordner.zielFuer) : QString(),
                            umbenennen ? QStringLiteral("umbenennen") : QString()};
    if (m_zeile && stand == m_zeilenStand && !umbenennen) {
        offenZeigen();
        if (zahlZeigen(lage))
            UebersichtKit::auslegen(m_zeile);
        return;
    }
    m_zeilenStand = stand;
    QWidget* neu = zeile(lage);
    if (m_zeile) {
        delete layout()->replaceWidget(m_zeile, neu);
        UebersichtKit::weg(m_zeile);
    } else {
        layout()->addWidget(neu);
    }
    // First among the children, so that lookups meet the row before the branches below.
    neu->lower();
    m_zeile = neu;
    UebersichtKit::jetztZeigen(neu);
}

void OrdnerZweig::inhaltAbgleichen(const AktenLage& lage)
{
    if (!m_inhalt) {
        m_inhalt = new QWidget(this);
        auto* stapel = new QVBoxLayout(m_inhalt);
        stapel->setContentsMargins({});
        stapel->setSpacing(2);
        auto* unter = new QWidget;
        m_unter = new QVBoxLayout(unter);
        m_unter->setContentsMargins({});
        m_unter->setSpacing(2);
        stapel->addWidget(unter);
        auto* dokumente = new QWidget;
        m_dokumente = new QVBoxLayout(dokumente);
        m_dokumente->setContentsMargins((m_tiefe + 1) * einzug + 20, 0, 0, 0);
        m_dokumente->setSpacing(2);
        stapel->addWidget(dokumente);
        layout()->addWidget(m_inhalt);
    }

    const std::size_t zweige = ebeneAbgleichen(m_kinder, m_register, m_ordner.id, m_tiefe + 1, lage, m_unter);
    UebersichtKit::zeigen(m_unter->parentWidget(), zweige > 0);

    std::vector<QWidget*> zeilen;
    for (const ProjektDokument* d : lage.dokumente(m_ordner.id))
        zeilen.push_back(m_register.zeileFuer(*d));
    if (zeilen.empty() && zweige == 0) {
        if (!m_leer) {
            m_leer = UebersichtKit::text(tr("leer — Dateien hierher ziehen"), Kit::Text::caption, Kit::Role::tertiary);
            m_leer->setObjectName(QStringLiteral("ordnerLeer"));
        }
        zeilen.push_back(m_leer);
    } else if (m_leer) {
        UebersichtKit::weg(m_leer);
        m_leer = nullptr;
    }
    UebersichtKit::einreihen(m_dokumente, zeilen);
    UebersichtKit::zeigen(m_dokumente->parentWidget(), !zeilen.empty());
    // Shown once it is filled: one layout for all its rows.
    if (!m_inhalt->isVisibleTo(this))
        UebersichtKit::jetztZeigen(m_inhalt);
}

void OrdnerZweig::offenZeigen()
{
    const bool offen = m_register.offen().contains(m_ordner.id);
    if (m_offenGezeigt == offen)
        return;
    m_offenGezeigt = offen;
    m_umschalter->setIcon(symbolIcon(offen ? QStringLiteral("minus.square") : QStringLiteral("plus.square")));
    m_umschalter->setAccessibleName(offen ? tr("Zuklappen") : tr("Aufklappen"));
    UebersichtKit::symbolSetzen(m_symbol, offen ? QStringLiteral("folder.fill") : QStringLiteral("folder"), Kit::Text::body,
                                m_ordner.zielFuer ? Kit::Role::green : Kit::Role::accent);
}

bool OrdnerZweig::zahlZeigen(const AktenLage& lage)
{
    if (!m_zahl)
        return false;
    const int n = lage.imAst(m_ordner.id);
    const QString text = n >= 1 ? QString::number(n) : QString();
    const bool geaendert = text != m_zahl->text();
    m_zahl->setText(text);
    UebersichtKit::zeigen(m_zahl, n >= 1);
    return geaendert;
}

QWidget* OrdnerZweig::zeile(const AktenLage& lage)
{
    const QUuid id = m_ordner.id;
    m_zahl = nullptr;
    auto* zeile = new OrdnerZweigZeile([this, id](const QList<QUrl>& dateien) { m_register.dateienAblegen(dateien, id); }, this);
    zeile->setObjectName(QStringLiteral("ordnerZeile"));
    zeile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(zeile, &QWidget::customContextMenuRequested, this, [this, zeile](const QPoint& wo) {
        QMenu* m = menue(zeile);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->popup(zeile->mapToGlobal(wo));
    });
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(6, 3, 6, 3);
    reihe->setSpacing(6);
    reihe->addWidget(zweigAbstand(m_tiefe * einzug));

    m_umschalter = new QToolButton;
    m_umschalter->setObjectName(QStringLiteral("ordnerUmschalten"));
    m_umschalter->setAutoRaise(true);
    connect(m_umschalter, &QToolButton::clicked, this, [this, id] { m_register.umschalten(id); });
    reihe->addWidget(m_umschalter);
    m_symbol = new QLabel;
    reihe->addWidget(m_symbol);
    m_offenGezeigt.reset();
    offenZeigen();
    if (const QString code = lage.zeichen(id); !code.isEmpty()) {
        QLabel* c = UebersichtKit::text(u'[' + code + u']', Kit::Text::caption, Kit::Role::secondary);
        c->setFont(Kit::monospaced(c->font()));
        c->setObjectName(QStringLiteral("ordnerCode"));
        reihe->addWidget(c);
    }
    if (m_register.umbenennen() == id) {
        auto* feld = new QLineEdit(m_register.neuerName());
        feld->setObjectName(QStringLiteral("ordnerNameFeld"));
        feld->setPlaceholderText(tr("Name"));
        feld->setMaximumWidth(240);
        connect(feld, &QLineEdit::textEdited, this, [this](const QString& t) { m_register.setNeuerName(t); });
        connect(feld, &QLineEdit::returnPressed, this, [this, id] { m_register.nameUebernehmen(id); });
        reihe->addWidget(feld);
        auto* sichern = new QPushButton(tr("Sichern"));
        sichern->setObjectName(QStringLiteral("ordnerNameSichern"));
        connect(sichern, &QPushButton::clicked, this, [this, id] { m_register.nameUebernehmen(id); });
        reihe->addWidget(sichern);
        auto* abbrechen = new QPushButton(tr("Abbrechen"));
        abbrechen->setObjectName(QStringLiteral("ordnerNameAbbrechen"));
        connect(abbrechen, &QPushButton::clicked, this, [this] { m_register.umbenennenAbbrechen(); });
        reihe->addWidget(abbrechen);
        feld->setFocus();
    } else {
        QLabel* name = UebersichtKit::text(m_ordner.name, Kit::Text::callout, Kit::Role::primary);
        name->setObjectName(QStringLiteral("ordnerName"));
        reihe->addWidget(name);
        m_zahl = UebersichtKit::text(QString(), Kit::Text::caption2, Kit::Role::secondary);
        m_zahl->setObjectName(QStringLiteral("ordnerAnzahl"));
        m_zahl->setContentsMargins(5, 1, 5, 1);
        reihe->addWidget(m_zahl);
        zahlZeigen(lage);
        if (m_ordner.zielFuer) {
            QLabel* ziel = UebersichtKit::text(AktenRegister::zielText(*m_ordner.zielFuer), Kit::Text::caption2, Kit::Role::green);
            ziel->setObjectName(QStringLiteral("ordnerZiel"));
            reihe->addWidget(ziel);
        }
    }
    reihe->addStretch(1);
    return zeile;
}

QMenu* OrdnerZweig::menue(QWidget* eltern)
{
    auto* m = new QMenu(eltern);
    const Project* p = m_register.projekt();
    if (!p)
        return m;
    // Changing the folder structure is for those with darfStrukturAendern().
    if (!p->darfStrukturAendern()) {
        m->addAction(tr("Nur Lesezugriff — die Ordnerstruktur ändert die Projektleitung."))->setEnabled(false);
        return m;
    }
    const QUuid id = m_ordner.id;
    AktenRegister* r = &m_register;
    connect(m->addAction(tr("Unterordner anlegen")), &QAction::triggered, r, [r, id] { r->unterordnerAnlegen(id); });
    connect(m->addAction(tr("Umbenennen")), &QAction::triggered, r, [r, id] { r->umbenennenBeginnen(id); });
    m->addSeparator();
    QMenu* ziel = m->addMenu(tr("Ablageziel für"));
    for (DokumentArt art : {DokumentArt::protokoll, DokumentArt::aktionsplan, DokumentArt::statusbericht, DokumentArt::anhang}) {
        QAction* a = ziel->addAction(Kit::woertlich(AktenRegister::zielText(art)));
        if (m_ordner.zielFuer == art)
            a->setIcon(symbolIcon(QStringLiteral("checkmark")));
        a->setCheckable(true);
        a->setChecked(m_ordner.zielFuer == art);
        connect(a, &QAction::triggered, r, [r, id, art] { r->zielSetzen(id, art); });
    }
    connect(ziel->addAction(tr("keines")), &QAction::triggered, r, [r, id] { r->zielSetzen(id, std::nullopt); });
    m->addSeparator();
    QAction* loeschen = m->addAction(symbolIcon(QStringLiteral("trash")), tr("Ordner löschen — Dokumente bleiben erhalten"));
    connect(loeschen, &QAction::triggered, r, [r, id] { r->ordnerLoeschen(id); });
    return m;
}

std::size_t OrdnerZweig::ebeneAbgleichen(QHash<QUuid, OrdnerZweig*>& zweige, AktenRegister& register_,
                                         const std::optional<QUuid>& eltern, int tiefe, const AktenLage& lage,
                                         QVBoxLayout* liste)
{
    QHash<QUuid, OrdnerZweig*> bleiben;
    std::vector<QWidget*> folge;
    for (const Aktenordner& o : lage.baum.kinder(eltern)) {
        OrdnerZweig* z = zweige.take(o.id);
        if (!z)
            z = new OrdnerZweig(register_, o, tiefe);
        z->abgleichen(lage);
        bleiben.insert(o.id, z);
        folge.push_back(z);
    }
    for (OrdnerZweig* weg : std::as_const(zweige))
        UebersichtKit::weg(weg);
    zweige = std::move(bleiben);
    UebersichtKit::einreihen(liste, folge);
    return folge.size();
}

} // namespace kx
