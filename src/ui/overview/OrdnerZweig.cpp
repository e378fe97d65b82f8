#include "ui/overview/OrdnerZweig.h"

#include "model/Project.h"
#include "ui/kit/SymbolIcon.h"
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

OrdnerZweig::OrdnerZweig(AktenRegister& register_, const Project& projekt, const Aktenbaum& baum, const Aktenordner& ordner, int tiefe,
                         QWidget* parent)
    : QWidget(parent)
    , m_register(register_)
    , m_ordner(ordner)
    , m_tiefe(tiefe)
{
    setObjectName(QStringLiteral("ordnerZweig"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(2);
    stapel->addWidget(zeile(projekt, baum));
    if (!m_register.offen().contains(ordner.id))
        return;
    const std::vector<Aktenordner> kinder = baum.kinder(ordner.id);
    for (const Aktenordner& kind : kinder)
        stapel->addWidget(new OrdnerZweig(m_register, projekt, baum, kind, tiefe + 1));
    std::vector<const ProjektDokument*> dokumente;
    for (const ProjektDokument& d : projekt.dokumente)
        if (d.ordnerId == ordner.id)
            dokumente.push_back(&d);
    std::stable_sort(dokumente.begin(), dokumente.end(),
                     [](const ProjektDokument* a, const ProjektDokument* b) { return a->addedAt > b->addedAt; });
    const int einzugDokument = (tiefe + 1) * einzug + 20;
    for (const ProjektDokument* d : dokumente) {
        auto* reihe = new QHBoxLayout;
        reihe->setContentsMargins({});
        reihe->setSpacing(0);
        reihe->addWidget(zweigAbstand(einzugDokument));
        reihe->addWidget(new DokumentZeile(m_register, projekt, *d), 1);
        stapel->addLayout(reihe);
    }
    if (kinder.empty() && dokumente.empty()) {
        auto* reihe = new QHBoxLayout;
        reihe->setContentsMargins({});
        reihe->setSpacing(0);
        reihe->addWidget(zweigAbstand(einzugDokument));
        QLabel* leer = UebersichtKit::text(tr("leer — Dateien hierher ziehen"), Kit::Text::caption, Kit::Role::tertiary);
        leer->setObjectName(QStringLiteral("ordnerLeer"));
        reihe->addWidget(leer, 1);
        stapel->addLayout(reihe);
    }
}

QWidget* OrdnerZweig::zeile(const Project& p, const Aktenbaum& baum)
{
    const QUuid id = m_ordner.id;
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

    const bool istOffen = m_register.offen().contains(id);
    auto* toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("ordnerUmschalten"));
    toggle->setAutoRaise(true);
    toggle->setIcon(symbolIcon(istOffen ? QStringLiteral("minus.square") : QStringLiteral("plus.square")));
    toggle->setAccessibleName(istOffen ? tr("Zuklappen") : tr("Aufklappen"));
    connect(toggle, &QToolButton::clicked, this, [this, id] { m_register.umschalten(id); });
    reihe->addWidget(toggle);

    reihe->addWidget(UebersichtKit::symbol(istOffen ? QStringLiteral("folder.fill") : QStringLiteral("folder"), Kit::Text::body,
                                           m_ordner.zielFuer ? Kit::Role::green : Kit::Role::accent));
    if (const QString code = baum.zeichen(id); !code.isEmpty()) {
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
        std::vector<QUuid> ast = baum.nachfahren(id);
        ast.push_back(id);
        const auto imAst = std::count_if(p.dokumente.begin(), p.dokumente.end(), [&](const ProjektDokument& d) {
            return d.ordnerId && std::find(ast.begin(), ast.end(), *d.ordnerId) != ast.end();
        });
        if (imAst >= 1) {
            QLabel* zahl = UebersichtKit::text(QString::number(imAst), Kit::Text::caption2, Kit::Role::secondary);
            zahl->setObjectName(QStringLiteral("ordnerAnzahl"));
            zahl->setContentsMargins(5, 1, 5, 1);
            reihe->addWidget(zahl);
        }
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

} // namespace kx
