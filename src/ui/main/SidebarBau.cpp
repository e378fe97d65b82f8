#include "ui/main/SidebarBau.h"

#include "base/UserDefaults.h"
#include "model/SidebarOrdnung.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SidebarListe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx::SidebarBau {

namespace {

// The list scrolls, so its height never depends on its width. A note's
// wrapping text would make the stack claim its wrapped height, and beside
// the record bar's wrapping texts that squeezed the bar below its own room.
class ListenStapel : public QStackedWidget {
public:
    bool hasHeightForWidth() const override { return false; }
};

// Scrolls a note that asks for no height, and tells it the room it has.
// The note goes into the area once the area has its room, as it is shown:
// put in before, it would be measured at sizes the area never has, and a
// note never shown (the empty note of a list with rows) is never measured.
class HinweisFlaeche : public QScrollArea {
public:
    explicit HinweisFlaeche(EmptyState* hinweis) : m_hinweis(hinweis) { hinweis->setParent(viewport()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The room without a scroll bar: what it decides must not change it.
        m_hinweis->raumAnpassen(contentsRect().size());
        QScrollArea::resizeEvent(event);
        if (!widget()) {
            setWidget(m_hinweis);
            m_hinweis->setAutoFillBackground(false); // the sidebar's own background shows through
        }
    }

private:
    EmptyState* m_hinweis;
};

} // namespace

QLabel* spaltenTitel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Kit::font(Kit::Text::title3, parent->font()));
    return label;
}

QToolButton* symbolKnopf(const QString& symbol, const QString& hilfe, QWidget* parent)
{
    auto* knopf = new QToolButton(parent);
    knopf->setIcon(symbolIcon(symbol));
    knopf->setToolTip(hilfe);
    knopf->setAccessibleName(hilfe);
    knopf->setAutoRaise(true);
    knopf->setCursor(Qt::PointingHandCursor);
    return knopf;
}

// Entries carry no mnemonics: names of projects, groups and teams show as written.
QAction* menuEintrag(QMenu* menu, const QString& text, const QString& symbol)
{
    QAction* a = menu->addAction(symbol.isEmpty() ? QIcon() : symbolIcon(symbol), Kit::woertlich(text));
    a->setProperty("symbol", symbol);
    return a;
}

QWidget* seite(QWidget* kopf, std::initializer_list<QWidget*> inhalt)
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Kit::space::row);
    col->addWidget(kopf);
    for (QWidget* w : inhalt)
        col->addWidget(w, w->sizePolicy().verticalStretch());
    return page;
}

QWidget* kopfZeile(QLabel* titel, std::initializer_list<QWidget*> rechts)
{
    auto* kopf = new QWidget;
    auto* row = new QHBoxLayout(kopf);
    row->setContentsMargins(Kit::space::card, Kit::space::small, Kit::space::medium, 0);
    row->setSpacing(Kit::space::small);
    row->addWidget(titel);
    row->addStretch();
    for (QWidget* w : rechts)
        row->addWidget(w);
    return kopf;
}

EmptyState* ladeHinweis()
{
    auto* hinweis = new EmptyState;
    hinweis->setContent(QStringLiteral("hourglass"), MainWindow::tr("Daten werden geladen …"), QString());
    return hinweis;
}

QStackedWidget* listeMitLeer(SidebarListe* liste, EmptyState* leer, EmptyState* laden)
{
    auto* stapel = new ListenStapel;
    stapel->addWidget(liste);
    // The notes ask for no height of their own: in a short window the list
    // gives way, not the panels above it (the record bar with a failure).
    // There a note keeps its height and scrolls, so no line of it is cut.
    for (EmptyState* hinweis : {leer, laden}) {
        auto* flaeche = new HinweisFlaeche(hinweis);
        flaeche->setObjectName(hinweis->objectName() + QStringLiteral("Flaeche"));
        flaeche->setFrameShape(QFrame::NoFrame);
        flaeche->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        flaeche->setWidgetResizable(true);
        flaeche->viewport()->setAutoFillBackground(false);
        QSizePolicy politik = flaeche->sizePolicy();
        politik.setVerticalPolicy(QSizePolicy::Ignored);
        flaeche->setSizePolicy(politik);
        stapel->addWidget(flaeche);
    }
    QSizePolicy sp = stapel->sizePolicy();
    sp.setVerticalStretch(1);
    stapel->setSizePolicy(sp);
    return stapel;
}

void seiteZeigen(QStackedWidget* stapel, QWidget* teil)
{
    QWidget* seite = teil;
    while (seite && seite->parentWidget() != stapel)
        seite = seite->parentWidget();
    if (seite)
        stapel->setCurrentWidget(seite);
}

void knopfUnter(EmptyState* leer, QWidget* knopf)
{
    auto* spalte = static_cast<QVBoxLayout*>(leer->layout());
    spalte->insertWidget(spalte->count() - 1, knopf, 0, Qt::AlignHCenter);
}

void offenMerken(SidebarListe* liste, UserDefaults& defaults, const QString& key, std::function<bool()> alleOffen)
{
    liste->setOffen([&defaults, key, alleOffen](const QString& gruppe) {
        if (alleOffen && alleOffen())
            return true;
        return !SidebarOrdnung::collapsed(defaults.stringValue(key)).contains(gruppe);
    });
    QObject::connect(liste, &SidebarListe::gruppeGeklickt, liste, [&defaults, key, alleOffen](const QString& gruppe) {
        if (alleOffen && alleOffen())
            return;
        defaults.setString(key, SidebarOrdnung::toggled(defaults.stringValue(key), gruppe));
    });
}

} // namespace kx::SidebarBau
