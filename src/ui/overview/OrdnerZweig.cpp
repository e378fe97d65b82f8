/*
 * Shows one folder of the tree as a widget row and turns what the user does there into calls on
 * the register. The permanent widgets are built once in the constructor; abgleichen() then stores
 * the folder in m_ordner and brings texts, visibility, icons and the rename field in line with it.
 * Clicks, menu entries and dropped files do not alter the row themselves: they hand the folder's
 * id to the register, and the row changes at the next abgleichen(). The context menu reads
 * m_ordner too, so its ticks are as old as the last pass.
 */
#include "ui/overview/OrdnerZweig.h"

#include "model/Project.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/overview/AktenLage.h"
#include "ui/overview/AktenRegister.h"
#include "ui/overview/DokumentRow.h"
#include "ui/overview/DropZiel.h"
#include "ui/overview/UebersichtKit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace kx {

// The padded folder row: carries the context menu and takes dropped files,
// tinted while files are dragged over it. It never takes clicks meant for
// its buttons.
class OrdnerZweigZeile : public QWidget {
public:
    // The callable must not be empty, as dropEvent() calls it unchecked.
    OrdnerZweigZeile(std::function<void(const QList<QUrl>&)> ablegen, QWidget* parent)
        : QWidget(parent)
        , m_ablegen(std::move(ablegen))
    {
        setAcceptDrops(true);
    }
    bool ueberZiel() const { return m_ueberZiel; }

protected:
    // Qt paints a parent before its children, so the tint lies under the labels and buttons of the
    // row.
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
        // Answering with copy instead of the proposed action tells the source that its files stay
        // where they are, even if it offered a move.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Set only after the drag is accepted: Qt sends the leave or drop that clears the tint
        // just to a widget that took the enter.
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
        // Cleared before anything can return, because Qt sends no leave event after a drop and the
        // row would stay tinted.
        setUeberZiel(false);
        const QList<QUrl> dateien = DropZiel::lokaleDateien(e->mimeData());
        if (dateien.isEmpty())
            return e->ignore();
        QStringList namen;
        // The log gets bare names, /a/b/Plan.pdf as Plan.pdf, while the callback gets the full
        // URLs.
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

QLabel* zeilenText(const QString& objekt, Kit::Text style, Kit::Role farbe)
{
    QLabel* l = UebersichtKit::text(QString(), style, farbe);
    l->setObjectName(objekt);
    return l;
}

} // namespace

// Only the id is known here; the other fields of m_ordner keep their defaults until the first
// abgleichen(). The register is held by reference and has to outlive the row.
OrdnerZweig::OrdnerZweig(AktenRegister& register_, const QUuid& ordner, QWidget* parent)
    : QWidget(parent)
    , m_register(register_)
{
    m_ordner.id = ordner;
    setObjectName(QStringLiteral("ordnerZweig"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    // The lambdas below keep a copy of the id, which stays valid after the constructor's reference
    // parameter is gone.
    const QUuid id = ordner;
    m_zeile = new OrdnerZweigZeile([this, id](const QList<QUrl>& dateien) { m_register.dateienAblegen(dateien, id); }, this);
    m_zeile->setObjectName(QStringLiteral("ordnerZeile"));
    m_zeile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_zeile, &QWidget::customContextMenuRequested, this, [this](const QPoint& wo) {
        QMenu* m = menue(m_zeile);
        // popup() returns at once, so the menu has to delete itself on closing; otherwise each
        // right click would leave one more child on m_zeile.
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->popup(m_zeile->mapToGlobal(wo));
    });
    stapel->addWidget(m_zeile);
    m_reihe = new QHBoxLayout(m_zeile);
    m_reihe->setContentsMargins(6, 3, 6, 3);
    m_reihe->setSpacing(6);
    // Made without a parent, like the widgets after it: m_reihe is already installed on m_zeile
    // and makes it their parent when they are added.
    m_abstand = new QWidget;
    m_abstand->setFixedSize(0, 1);
    m_reihe->addWidget(m_abstand);
    m_umschalter = new QToolButton;
    m_umschalter->setObjectName(QStringLiteral("ordnerUmschalten"));
    m_umschalter->setAutoRaise(true);
    connect(m_umschalter, &QToolButton::clicked, this, [this, id] { m_register.umschalten(id); });
    m_reihe->addWidget(m_umschalter);
    m_symbol = new QLabel;
    m_reihe->addWidget(m_symbol);
    m_code = zeilenText(QStringLiteral("ordnerCode"), Kit::Text::caption, Kit::Role::secondary);
    m_code->setFont(Kit::monospaced(m_code->font()));
    m_reihe->addWidget(m_code);
    // A long name is cut with "…" where the row ends; count and target stand at its end.
    m_name = new GekuerzteZeile;
    m_name->setFont(Kit::font(Kit::Text::callout));
    Kit::setTextRole(m_name, Kit::Role::primary);
    m_name->setObjectName(QStringLiteral("ordnerName"));
    // The stretch factor gives the name the free width, which pushes count and target to the right
    // end.
    m_reihe->addWidget(m_name, 1);
    m_zahl = zeilenText(QStringLiteral("ordnerAnzahl"), Kit::Text::caption2, Kit::Role::secondary);
    m_zahl->setContentsMargins(5, 1, 5, 1);
    m_reihe->addWidget(m_zahl);
    m_ziel = zeilenText(QStringLiteral("ordnerZiel"), Kit::Text::caption2, Kit::Role::green);
    m_reihe->addWidget(m_ziel);
    // Takes the room only while the name is hidden by the rename field.
    m_reihe->addStretch(0);
}

void OrdnerZweig::abgleichen(const Aktenordner& ordner, int tiefe, const AktenLage& lage)
{
    // Stored first, since offenZeigen() and umbenennenZeigen() below work from m_ordner and not
    // from the parameter.
    m_ordner = ordner;
    // m_tiefe starts at -1, so the first pass sets the indent even at depth 0. Depth 2 gives 2 *
    // 18 = 36 pixels.
    if (tiefe != m_tiefe) {
        m_tiefe = tiefe;
        m_abstand->setFixedWidth(tiefe * einzug);
    }
    const QString code = lage.zeichen(ordner.id);
    m_code->setText(code.isEmpty() ? QString() : u'[' + code + u']');
    UebersichtKit::zeigen(m_code, !code.isEmpty());
    // Each pass compares the register's folder under rename with this one, so a rename begun on
    // another folder closes the field here at the next pass.
    const bool umbenennen = m_register.umbenennen() == ordner.id;
    m_name->setVoll(ordner.name);
    UebersichtKit::zeigen(m_name, !umbenennen);
    // A count of 0 hides the label instead of showing "0". Count and target also give way while
    // the rename field needs the room.
    const int n = lage.imAst(ordner.id);
    m_zahl->setText(n >= 1 ? QString::number(n) : QString());
    UebersichtKit::zeigen(m_zahl, n >= 1 && !umbenennen);
    m_ziel->setText(ordner.zielFuer ? AktenRegister::zielText(*ordner.zielFuer) : QString());
    UebersichtKit::zeigen(m_ziel, ordner.zielFuer.has_value() && !umbenennen);
    offenZeigen();
    umbenennenZeigen(umbenennen);
}

// Whether m_umbenennen is empty is the state itself. When it already matches, nothing is touched,
// so the field keeps its text, cursor and focus however many passes run during typing.
void OrdnerZweig::umbenennenZeigen(bool an)
{
    if (an == !m_umbenennen.empty())
        return;
    if (!an) {
        for (QWidget* w : m_umbenennen)
            UebersichtKit::weg(w);
        // Emptied with the widgets' removal: the pointers must not be used again, and an empty
        // list lets the next rename build a new field.
        m_umbenennen.clear();
        return;
    }
    const QUuid id = m_ordner.id;
    // The field starts from the register's neuerName() and reports each user edit back through
    // textEdited, which stays silent on changes made by code. That is why nameUebernehmen() gets
    // the id and no text.
    auto* feld = new QLineEdit(m_register.neuerName());
    feld->setObjectName(QStringLiteral("ordnerNameFeld"));
    feld->setPlaceholderText(tr("Name"));
    feld->setMaximumWidth(240);
    connect(feld, &QLineEdit::textEdited, this, [this](const QString& t) { m_register.setNeuerName(t); });
    connect(feld, &QLineEdit::returnPressed, this, [this, id] { m_register.nameUebernehmen(id); });
    auto* sichern = new QPushButton(tr("Sichern"));
    sichern->setObjectName(QStringLiteral("ordnerNameSichern"));
    connect(sichern, &QPushButton::clicked, this, [this, id] { m_register.nameUebernehmen(id); });
    auto* abbrechen = new QPushButton(tr("Abbrechen"));
    abbrechen->setObjectName(QStringLiteral("ordnerNameAbbrechen"));
    connect(abbrechen, &QPushButton::clicked, this, [this] { m_register.umbenennenAbbrechen(); });
    // In place of the name, before the count.
    int stelle = m_reihe->indexOf(m_name) + 1;
    for (QWidget* w : {static_cast<QWidget*>(feld), static_cast<QWidget*>(sichern), static_cast<QWidget*>(abbrechen)}) {
        m_reihe->insertWidget(stelle++, w);
        m_umbenennen.push_back(w);
    }
    // Once the menu that asked for it has closed and given the focus back,
    // and the tree shows the field: typing replaces the proposed name.
    QTimer::singleShot(0, feld, [feld] {
        feld->setFocus(Qt::OtherFocusReason);
        feld->selectAll();
    });
}

// Sets the icons again only if the open state or the target differs from what was last shown.
// m_offenGezeigt starts empty, which equals neither true nor false, so the first call always gets
// through.
void OrdnerZweig::offenZeigen()
{
    const bool offen = m_register.offen().contains(m_ordner.id);
    if (m_offenGezeigt == offen && m_zielGezeigt == m_ordner.zielFuer)
        return;
    m_offenGezeigt = offen;
    m_zielGezeigt = m_ordner.zielFuer;
    m_umschalter->setIcon(symbolIcon(offen ? QStringLiteral("minus.square") : QStringLiteral("plus.square")));
    m_umschalter->setAccessibleName(offen ? tr("Zuklappen") : tr("Aufklappen"));
    UebersichtKit::symbolSetzen(m_symbol, offen ? QStringLiteral("folder.fill") : QStringLiteral("folder"), Kit::Text::body,
                                m_ordner.zielFuer ? Kit::Role::green : Kit::Role::accent);
}

// Built anew on each call, so rights and ticks are not carried over from an earlier menu. Without
// a project it comes back empty; deleting it is up to the caller or to eltern.
QMenu* OrdnerZweig::menue(QWidget* eltern)
{
    auto* m = new QMenu(eltern);
    const Project* p = m_register.projekt();
    if (!p)
        return m;
    // Changing the folder structure is for those with darfStrukturAendern().
    if (!p->darfStrukturAendern()) {
        // A disabled entry serves as the notice: it can be read but not triggered.
        m->addAction(tr("Nur Lesezugriff — die Ordnerstruktur ändert die Projektleitung."))->setEnabled(false);
        return m;
    }
    const QUuid id = m_ordner.id;
    // The entries capture the register and a copy of the id, not this row, so a menu with another
    // parent still works after the row is gone.
    AktenRegister* r = &m_register;
    connect(m->addAction(tr("Unterordner anlegen")), &QAction::triggered, r, [r, id] { r->unterordnerAnlegen(id); });
    connect(m->addAction(tr("Umbenennen")), &QAction::triggered, r, [r, id] { r->umbenennenBeginnen(id); });
    m->addSeparator();
    QMenu* ziel = m->addMenu(tr("Ablageziel für"));
    for (DokumentArt art : {DokumentArt::protokoll, DokumentArt::aktionsplan, DokumentArt::statusbericht, DokumentArt::anhang}) {
        QAction* a = ziel->addAction(Kit::woertlich(AktenRegister::zielText(art)));
        // An empty zielFuer equals no art, so a folder without a target shows no tick. Choosing
        // the ticked entry sets the same target again; clearing it goes through "keines", which
        // passes std::nullopt.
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
