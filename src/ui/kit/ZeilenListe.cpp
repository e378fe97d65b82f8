#include "ui/kit/ZeilenListe.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kx {

namespace {

constexpr int bauSchritt = 8;

// The last built row in list order.
const QWidget* letzteZeile(const std::vector<ZeilenListe::Gruppe>& gruppen, const QHash<QString, QWidget*>& zeilen)
{
    for (auto g = gruppen.crbegin(); g != gruppen.crend(); ++g)
        for (auto s = g->zeilen.crbegin(); s != g->zeilen.crend(); ++s)
            if (const QWidget* zeile = zeilen.value(*s))
                return zeile;
    return nullptr;
}

} // namespace

ZeilenListe::ZeilenListe(Fabrik fabrik, Auffrischen auffrischen, QWidget* parent)
    : QWidget(parent)
    , m_fabrik(std::move(fabrik))
    , m_auffrischen(std::move(auffrischen))
    , m_spalte(new QVBoxLayout(this))
    , m_raum(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(Kit::space::panel);
    m_spalte->addSpacerItem(m_raum);
}

ZeilenListe::~ZeilenListe()
{
    for (const Vorrat& v : std::as_const(m_vorrat))
        delete v.zeile;
}

void ZeilenListe::beobachte(QScrollArea* area)
{
    m_area = area;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ZeilenListe::fuellen);
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ZeilenListe::fuellen);
}

void ZeilenListe::showEvent(QShowEvent* event)
{
    if (!m_area && !m_alleBauen)
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                beobachte(area);
                break;
            }
    QWidget::showEvent(event);
    // Shown with no scroll area above it, nothing decides how far to build: all of it.
    if (!m_area && m_gebaut < m_gesamt)
        bauen(m_gesamt, false);
    fuellen();
}

void ZeilenListe::setGruppen(std::vector<Gruppe> gruppen, bool auffrischen)
{
    m_gruppen = std::move(gruppen);
    m_gesamt = 0;
    // A key listed twice (a hand-edited file) stands once: a row is kept by its key.
    // One look-up a key, in a set made big enough once: a long list's keys
    // were hashed twice and the set grown step by step.
    qsizetype alle = 0;
    for (const Gruppe& g : m_gruppen)
        alle += qsizetype(g.zeilen.size());
    QSet<QString> gesehen;
    gesehen.reserve(alle);
    for (Gruppe& g : m_gruppen) {
        std::erase_if(g.zeilen, [&](const QString& s) {
            const qsizetype vorher = gesehen.size();
            gesehen.insert(s);
            return gesehen.size() == vorher;
        });
        m_gesamt += int(g.zeilen.size());
    }
    verlustMelden();
    vorratAbgleichen(auffrischen);
    // Empty, the list takes neither room nor a gap in its parent's layout;
    // hidden first, its rows go without a layout each.
    if (m_gesamt == 0)
        setVisible(false);
    // Shown without a scroll area to follow, every row is built; hidden, the
    // first rows until it is shown and finds its area. The row being typed in
    // stays built wherever its record moved.
    const int anzahl = std::max({m_gebaut, m_mindest, stelleImFokus() + 1});
    bauen(!m_alleBauen && (m_area || !isVisible()) ? anzahl : m_gesamt, auffrischen);
    if (m_gesamt > 0)
        setVisible(true);
    fuellen();
}

void ZeilenListe::setZeilen(std::vector<QString> schluessel, bool auffrischen)
{
    std::vector<Gruppe> gruppen(1);
    gruppen.front().zeilen = std::move(schluessel);
    setGruppen(std::move(gruppen), auffrischen);
}

void ZeilenListe::setAbstand(int pixel)
{
    m_spalte->setSpacing(pixel);
}

void ZeilenListe::setWaagerecht()
{
    m_spalte->setDirection(QBoxLayout::LeftToRight);
    // A row of chips is short; how far a view reaches is counted downwards only.
    m_alleBauen = true;
}

// Puts the first `anzahl` rows of the groups in place: kept rows and cards
// move (refreshed when asked), also from one card into another, missing ones
// are made, the rest go.
void ZeilenListe::bauen(int anzahl, bool auffrischen)
{
    anzahl = std::min(anzahl, m_gesamt);
    // Showing and hiding rows moves focus and lays out nested lists, which may
    // scroll the view: no building from there while the rows are moved.
    const QScopedValueRollback<bool> bauend(m_fuellt, true);
    // A row shown or moved in a working column lays out every column above
    // it, up to the page: the columns rest while rows move and work once after.
    std::vector<QLayout*> ruhend;
    const auto ruhen = [&ruhend](QLayout* spalte) {
        if (spalte->isEnabled()) {
            spalte->setEnabled(false);
            ruhend.push_back(spalte);
        }
    };
    ruhen(m_spalte);
    QHash<QString, QWidget*> zeilen;
    QHash<QString, SectionCard*> karten;
    int index = 0;
    int spaltenIndex = 0;
    for (const Gruppe& g : m_gruppen) {
        if (index >= anzahl)
            break;
        QVBoxLayout* ziel = m_spalte;
        int zielIndex = spaltenIndex;
        if (g.karte) {
            SectionCard* karte = m_karten.take(g.schluessel);
            if (!karte)
                karte = new SectionCard(g.karte->titel, g.karte->symbol, g.karte->untertitel, this);
            else
                karte->setUntertitel(g.karte->untertitel);
            karte->inhalt()->setSpacing(Kit::space::row);
            ruhen(karte->layout());
            anStelle(m_spalte, karte, spaltenIndex++);
            karten.insert(g.schluessel, karte);
            ziel = karte->inhalt();
            zielIndex = 0;
        }
        for (const QString& schluessel : g.zeilen) {
            if (index >= anzahl)
                break;
            QWidget* zeile = m_zeilen.take(schluessel);
            if (!zeile)
                zeile = machen(schluessel);
            else if (auffrischen)
                m_auffrischen(zeile, schluessel);
            anStelle(ziel, zeile, zielIndex++);
            if (!g.karte)
                ++spaltenIndex;
            zeilen.insert(schluessel, zeile);
            ++index;
        }
    }
    // What is no longer listed goes later: a row may be the sender of the change.
    const QHash<QString, QWidget*> alteZeilen = std::exchange(m_zeilen, std::move(zeilen));
    const QHash<QString, SectionCard*> alteKarten = std::exchange(m_karten, std::move(karten));
    m_gebaut = index;
    for (QWidget* zeile : alteZeilen) {
        zeile->hide();
        zeile->deleteLater();
    }
    for (SectionCard* karte : alteKarten) {
        karte->hide();
        karte->deleteLater();
    }
    // Cards first, so the column measures them as they are now. A request
    // taken while a column rested did nothing, and an invalidated layout
    // asks no second time: each works now.
    for (auto spalte = ruhend.rbegin(); spalte != ruhend.rend(); ++spalte) {
        (*spalte)->setEnabled(true);
        (*spalte)->invalidate();
        (*spalte)->activate();
    }
    // As a row shown in a working column would have done, once for all rows:
    // a button of a changed row takes its click in the same turn.
    if (m_spalte->isEnabled() && isVisible())
        darueberAuslegen();
    // The frame around may have cached the list's old size, also while hidden.
    updateGeometry();
}

// The place in the list of the built row holding the keyboard focus; -1 when none does.
int ZeilenListe::stelleImFokus() const
{
    const QWidget* fokus = QApplication::focusWidget();
    if (!fokus || !isAncestorOf(fokus))
        return -1;
    int index = 0;
    for (const Gruppe& g : m_gruppen)
        for (const QString& s : g.zeilen) {
            const QWidget* zeile = m_zeilen.value(s);
            if (zeile && (zeile == fokus || zeile->isAncestorOf(fokus)))
                return index;
            ++index;
        }
    return -1;
}

// A row made ahead is taken as it is; refreshed when its record may have changed since.
QWidget* ZeilenListe::machen(const QString& schluessel)
{
    const auto it = m_vorrat.constFind(schluessel);
    if (it == m_vorrat.cend())
        return m_fabrik(schluessel);
    const Vorrat v = *it;
    m_vorrat.erase(it);
    if (v.veraltet)
        m_auffrischen(v.zeile, schluessel);
    return v.zeile;
}

void ZeilenListe::zeileAuffrischen(const QString& schluessel)
{
    if (QWidget* zeile = m_zeilen.value(schluessel))
        m_auffrischen(zeile, schluessel);
    else if (const auto it = m_vorrat.find(schluessel); it != m_vorrat.end())
        it->veraltet = true;
}

// Asked before anything hides: a hidden list or row takes the keyboard away.
void ZeilenListe::verlustMelden() const
{
    const QWidget* fokus = QApplication::focusWidget();
    if (!m_verlust || !fokus || !isAncestorOf(fokus))
        return;
    for (auto it = m_zeilen.cbegin(); it != m_zeilen.cend(); ++it)
        if (it.value()->isAncestorOf(fokus)) {
            if (!gelistet(it.key()))
                if (const QString getippt = Eingabeschutz::inArbeit(it.value()); !getippt.isEmpty())
                    m_verlust(it.key(), it.value(), getippt);
            return;
        }
}

bool ZeilenListe::gelistet(const QString& schluessel) const
{
    return std::ranges::any_of(m_gruppen, [&](const Gruppe& g) { return std::ranges::find(g.zeilen, schluessel) != g.zeilen.end(); });
}

// Rows made ahead whose keys are no longer listed go; the others are refreshed when taken.
void ZeilenListe::vorratAbgleichen(bool auffrischen)
{
    if (m_vorrat.isEmpty())
        return;
    QSet<QString> gelistet;
    for (const Gruppe& g : m_gruppen)
        for (const QString& s : g.zeilen)
            gelistet.insert(s);
    for (auto it = m_vorrat.begin(); it != m_vorrat.end();) {
        if (!gelistet.contains(it.key())) {
            it->zeile->deleteLater();
            it = m_vorrat.erase(it);
            continue;
        }
        it->veraltet = it->veraltet || auffrischen;
        ++it;
    }
}

// The least height of a row with its gap, from the last built one: rows
// reckoned at it are never fewer than fit into a height.
int ZeilenListe::zeilenMass() const
{
    const QWidget* letzte = letzteZeile(m_gruppen, m_zeilen);
    return std::max(1, (letzte ? letzte->minimumSizeHint().height() : 0) + m_spalte->spacing());
}

// Room for the rows below the built ones, about one view: the view can
// scroll into it, and building there keeps the column's height. Reckoned from
// the least height of a row, so that it stays the same while layouts run;
// how far the rows reach is measured from the rows as laid out.
void ZeilenListe::raumHalten()
{
    int hoehe = 0;
    if (m_area && m_gebaut > 0 && m_gebaut < m_gesamt)
        hoehe = std::min(m_area->viewport()->height(), (m_gesamt - m_gebaut) * zeilenMass());
    if (m_raum->sizeHint().height() == hoehe)
        return;
    m_raum->changeSize(0, hoehe, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_spalte->invalidate();
}

void ZeilenListe::vorratPlanen()
{
    if (m_vorratGeplant || !m_area || m_gebaut >= m_gesamt)
        return;
    m_vorratGeplant = true;
    QTimer::singleShot(0, this, &ZeilenListe::vorratMachen);
}

// One step of making the rows of the room below, in list order, until they fill it.
void ZeilenListe::vorratMachen()
{
    m_vorratGeplant = false;
    if (!isVisible())
        return;
    int noch = m_raum->sizeHint().height();
    int gemacht = 0;
    int index = 0;
    for (const Gruppe& g : m_gruppen)
        for (const QString& schluessel : g.zeilen) {
            if (noch <= 0 || gemacht >= bauSchritt)
                break;
            if (index++ < m_gebaut || m_zeilen.contains(schluessel))
                continue;
            auto it = m_vorrat.find(schluessel);
            if (it == m_vorrat.end()) {
                it = m_vorrat.insert(schluessel, {m_fabrik(schluessel), false});
                it->zeile->hide();
                ++gemacht;
            }
            noch -= it->zeile->sizeHint().height() + m_spalte->spacing();
        }
    if (noch > 0 && gemacht > 0)
        vorratPlanen();
}

ZeilenListe::Schluessel ZeilenListe::schluesselVon(const std::vector<QUuid>& ids)
{
    Schluessel s;
    QHash<QString, int> gezaehlt;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QString id = ids[i].toString(QUuid::WithoutBraces);
        const int n = ++gezaehlt[id];
        const QString key = n == 1 ? id : id + u'#' + QString::number(n);
        s.stellen.insert(key, qsizetype(i));
        s.liste.push_back(key);
    }
    return s;
}

QUuid ZeilenListe::idVon(const QString& schluessel)
{
    return QUuid(QStringView(schluessel).left(schluessel.indexOf(u'#')));
}

// Puts a row or card at its place in a column, taking it over from another
// column of the list (a row whose record moved to another group) as it is.
void ZeilenListe::anStelle(QVBoxLayout* layout, QWidget* w, int index)
{
    QWidget* eltern = layout->parentWidget();
    const QLayoutItem* dort = layout->itemAt(index);
    if (w->parentWidget() != eltern) {
        if (auto* karte = qobject_cast<SectionCard*>(w->parentWidget()))
            karte->inhalt()->removeWidget(w);
        else if (QWidget* alt = w->parentWidget(); alt && alt->layout())
            alt->layout()->removeWidget(w);
        w->setParent(eltern);
        layout->insertWidget(index, w);
    } else if (!dort || dort->widget() != w) {
        layout->removeWidget(w);
        layout->insertWidget(index, w);
    }
    w->show();
}

// Where the built rows end in the list, as laid out.
int ZeilenListe::gebautBis() const
{
    const QWidget* zeile = letzteZeile(m_gruppen, m_zeilen);
    if (!zeile)
        return 0;
    const QWidget* imSpalte = zeile->parentWidget() == this ? zeile : zeile->parentWidget();
    return imSpalte->geometry().bottom() + 1;
}

// Lays out the columns above the list at once, each giving the one below its
// new size, up to the window or the first widget without a layout: a posted
// layout request climbs only one widget a round. That one is a scroll area's
// view, mostly, whose area fits the page to its new size on the request the
// page left for it: taken now, the rows stand where they are painted.
void ZeilenListe::darueberAuslegen()
{
    QWidget* w = parentWidget();
    bool ausgelegt = false;
    for (; w && w->isVisible() && w->layout(); w = w->parentWidget()) {
        ausgelegt = w->layout()->activate() || ausgelegt;
        if (w->isWindow())
            return;
    }
    if (ausgelegt && w && w->isVisible())
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
}

// Lets every pending layout run, down to the scroll area's range: only then
// do the rows stand where they are shown.
void ZeilenListe::setzen()
{
    darueberAuslegen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// How far the built rows fall short of the visible end, in pixels; none
// without a scroll area.
int ZeilenListe::fehlt() const
{
    if (!m_area)
        return 0;
    const QWidget* inhalt = m_area->widget();
    const int oben = inhalt && inhalt->isAncestorOf(this) ? mapTo(inhalt, QPoint()).y() : 0;
    return m_area->verticalScrollBar()->value() + m_area->viewport()->height() - (oben + gebautBis());
}

void ZeilenListe::fuellen()
{
    // Hidden, nothing is laid out to measure; the show event comes back
    // here. A column its caller rests is measured when the caller is done.
    if (m_fuellt || !isVisible() || !m_spalte->isEnabled())
        return;
    m_fuellt = true;
    // Layouts are run ahead of their turn only when the rows as they stand
    // fall short: a row not laid out yet stands at the top, so it never
    // passes for far enough, and a layout that moves rows changes the view's
    // range, which comes back here.
    // Each pass lays out the page, so the rows missing are reckoned at their
    // least height and built at once: one pass, rarely two.
    if (m_area && m_gebaut < m_gesamt && fehlt() > 0) {
        setzen();
        for (int luecke = fehlt(); m_gebaut < m_gesamt && luecke > 0; luecke = fehlt()) {
            bauen(m_gebaut + std::max(bauSchritt, luecke / zeilenMass() + 1), false);
            setzen();
        }
    }
    raumHalten();
    m_fuellt = false;
    vorratPlanen();
}

QWidget* ZeilenListe::zeigen(const QString& schluessel)
{
    int index = 0;
    for (const Gruppe& g : m_gruppen)
        for (const QString& s : g.zeilen) {
            if (s == schluessel) {
                if (index >= m_gebaut)
                    bauen(index + 1, false);
                QWidget* zeile = m_zeilen.value(schluessel);
                if (zeile && m_area) {
                    // The row's place is known only once the layouts above it have settled.
                    setzen();
                    m_area->ensureWidgetVisible(zeile);
                    fuellen();
                }
                return zeile;
            }
            ++index;
        }
    return nullptr;
}

QWidget* ZeilenListe::abgeben(const QString& schluessel)
{
    QWidget* zeile = m_zeilen.take(schluessel);
    if (!zeile)
        return nullptr;
    if (auto* karte = qobject_cast<SectionCard*>(zeile->parentWidget()))
        karte->inhalt()->removeWidget(zeile);
    else
        m_spalte->removeWidget(zeile);
    zeile->hide();
    --m_gebaut;
    return zeile;
}

std::vector<QWidget*> ZeilenListe::zeilen() const
{
    std::vector<QWidget*> out;
    for (const Gruppe& g : m_gruppen)
        for (const QString& s : g.zeilen)
            if (QWidget* z = m_zeilen.value(s))
                out.push_back(z);
    return out;
}

std::vector<SectionCard*> ZeilenListe::karten() const
{
    std::vector<SectionCard*> out;
    for (const Gruppe& g : m_gruppen)
        if (SectionCard* k = m_karten.value(g.schluessel))
            out.push_back(k);
    return out;
}

} // namespace kx
