/*
 * Builds the sheet that collects a responsible person for open tasks and writes the choices to the
 * project together. The choices sit in m_wahl, a map from task id to participant id; a pick from a
 * row's menu or from the menu for all changes that map and ends in folgen. folgen reads the
 * project afresh, rebuilds the rows with the pending names, selects one of three pages and then
 * has fussFolgen update the counter and the button. The project itself changes only in
 * uebernehmen. The view keeps the project's id, not a pointer, and a lookup may give null.
 */
#include "ui/board/ZuordnenView.h"

#include "stores/ProjectStore.h"
#include "ui/board/ZuordnenModell.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace kx {

namespace {

// Height of a row in pixels with the card's margins included: 3 above and below leave a card of
// 46, and its inset of 9 leaves 28 for the text.
constexpr int zuordnenZeile = 52;
// Fixed width for the identifier, so that the titles start at the same x in the rows that have
// one.
constexpr int kennungSpalte = 72;

// An empty name gets a placeholder, since its menu entry would otherwise show no text to pick by.
QString nameOderOhne(const Beteiligter& b)
{
    return b.name.isEmpty() ? ZuordnenView::tr("(ohne Name)") : Kit::woertlich(b.name);
}

// The line is made without a parent; the layout it is added to hands it to the widget that then
// owns it.
QFrame* trenner()
{
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    return linie;
}

// One task card: identifier, title (two lines), the picker label on the right.
class ZuordnenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Places the picker capsule at the top right of the card. paint and menuZeigen share it, so
    // the menu opens at the capsule that was drawn. The width is the label's advance plus 30: 8
    // before the text, 20 kept for the chevron and 2 spare. In a row 600 wide starting at x 0,
    // with a label of 50, the card's right edge is 585, w is 80 and the capsule starts at 585 - 9
    // - 80 = 496. A longer label moves the left edge and leaves the right one in place.
    static QRect pickerRect(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QFontMetrics fm(Kit::font(Kit::Text::caption, option.font));
        const int w = fm.horizontalAdvance(index.data(ZuordnenModell::WahlRolle).toString()) + 30;
        const QRect karte = option.rect.adjusted(14, 3, -14, -3);
        return {karte.right() - 9 - w, karte.top() + 9, w, fm.height() + 6};
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The height is the same for every row, which setUniformItemSizes on the list relies on.
        return {option.rect.width(), zuordnenZeile};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Font, pen and render hint change below while the view goes on to use the same painter
        // for other rows, so the state is put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = option.palette;
        const QRect karte = option.rect.adjusted(14, 3, -14, -3);
        QPainterPath form;
        form.addRoundedRect(QRectF(karte), Kit::radius::row, Kit::radius::row);
        painter->fillPath(form, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), 0.35));
        const QRect innen = karte.adjusted(9, 9, -9, -9);
        int x = innen.left();
        const QString kennung = index.data(ZuordnenModell::KennungRolle).toString();
        const QFont klein = Kit::font(Kit::Text::caption, option.font);
        // Without an identifier the title gets the column as well: in the row 600 wide it starts
        // at 23 instead of 23 + 72 + 10 = 105.
        if (!kennung.isEmpty()) {
            painter->setFont(Kit::monospaced(klein));
            painter->setPen(Kit::colour(Kit::Role::secondary, pal));
            painter->drawText(QRect(x, innen.top(), kennungSpalte, innen.height()), Qt::AlignLeft | Qt::AlignTop, kennung);
            x += kennungSpalte + 10;
        }
        const QRect picker = pickerRect(option, index);
        QPainterPath kapsel;
        kapsel.addRoundedRect(QRectF(picker), picker.height() / 2.0, picker.height() / 2.0);
        painter->fillPath(kapsel, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), Kit::alpha::softFill));
        painter->setFont(klein);
        painter->setPen(Kit::colour(Kit::Role::primary, pal));
        // The text area ends 20 pixels before the capsule's right edge, so the label stays clear
        // of the chevron, which begins 16 pixels before it.
        painter->drawText(picker.adjusted(8, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(ZuordnenModell::WahlRolle).toString());
        // The pixmap is requested for the pixel ratio of the device being painted on, so the
        // chevron stays sharp on a scaled screen.
        painter->drawPixmap(QPoint(picker.right() - 16, picker.center().y() - 4),
                            symbolPixmap(QStringLiteral("chevron.down"), 9, Kit::colour(Kit::Role::secondary, pal),
                                         painter->device()->devicePixelRatioF()));
        painter->setFont(option.font);
        painter->setPen(Kit::colour(Kit::Role::primary, pal));
        // The title takes what the picker leaves, so a long name in the capsule narrows it. With x
        // at 105 and the capsule at 496 the width is 496 - 8 - 105 = 383.
        const QRect titel(x, innen.top() - 2, picker.left() - 8 - x, innen.height() + 4);
        const QFontMetrics fm(option.font);
        QString text = index.data(Qt::DisplayRole).toString();
        // elidedText works on a single line, so the title is first measured wrapped and cut only
        // if it needs more than two lines. The limit is twice the width less four average
        // characters, at width 383 and an average of 7 thus 766 - 28 = 738. The slack makes up for
        // the space lost where the first line breaks at a word.
        if (fm.boundingRect(titel, Qt::TextWordWrap, text).height() > 2 * fm.lineSpacing())
            text = fm.elidedText(text, Qt::ElideRight, titel.width() * 2 - fm.averageCharWidth() * 4);
        painter->drawText(titel, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        painter->restore();
    }
};

} // namespace

ZuordnenView::ZuordnenView(ProjectStore& projects, QString projectId, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("zuordnen"));
    Kit::setBlattGroesse(*this, {520, 380}, {640, 560});
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(0);
    stapel->addWidget(baueKopf());
    stapel->addWidget(trenner());
    m_koerper = new QStackedWidget;
    // The order of these three calls fixes the page numbers that folgen sets and ansicht returns;
    // a page put in between would shift them.
    m_koerper->addWidget(baueOhneBeteiligte());
    m_koerper->addWidget(baueFertig());
    m_koerper->addWidget(baueListe());
    stapel->addWidget(m_koerper, 1);
    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    // The first fill comes last: the build methods above set the label, model, list and button
    // members, which have no value before that and which folgen and fussFolgen use.
    folgen();
}

QWidget* ZuordnenView::baueKopf()
{
    auto* kopf = new QWidget;
    auto* reihe = new QHBoxLayout(kopf);
    reihe->setContentsMargins(Kit::margins(Kit::space::panel));
    auto* texte = new QVBoxLayout;
    texte->addWidget(Kit::textLabel(tr("Verantwortliche zuweisen"), Kit::Text::headline, nullptr));
    m_anzahl = Kit::textLabel(QString(), Kit::Text::caption, nullptr);
    m_anzahl->setObjectName(QStringLiteral("zuordnenAnzahl"));
    Kit::setTextRole(m_anzahl, Kit::Role::secondary);
    texte->addWidget(m_anzahl);
    reihe->addLayout(texte, 1);
    auto* schliessen = new QToolButton;
    schliessen->setObjectName(QStringLiteral("zuordnenSchliessen"));
    schliessen->setAutoRaise(true);
    schliessen->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark"), 18, Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    schliessen->setAccessibleName(tr("Schließen"));
    schliessen->setToolTip(tr("Schließen"));
    // The view does not close itself but leaves that to the callback, which must be set, as
    // calling an empty std::function throws. Choices still pending are not written here.
    connect(schliessen, &QToolButton::clicked, this, [this] { m_onClose(); });
    reihe->addWidget(schliessen, 0, Qt::AlignTop);
    return kopf;
}

QWidget* ZuordnenView::baueOhneBeteiligte()
{
    auto* seite = new QWidget;
    auto* stapel = new QVBoxLayout(seite);
    stapel->setContentsMargins(Kit::margins(Kit::space::panel));
    auto* hinweis = new QWidget;
    hinweis->setObjectName(QStringLiteral("ohneBeteiligte"));
    // A plain child widget fills its background from the palette only with this switched on;
    // without it the tint set below would not show.
    hinweis->setAutoFillBackground(true);
    QPalette pal = hinweis->palette();
    pal.setColor(QPalette::Window, Kit::withAlpha(Kit::colour(Kit::Role::orange, palette()), 0.12));
    hinweis->setPalette(pal);
    auto* reihe = new QHBoxLayout(hinweis);
    reihe->setContentsMargins(Kit::margins(Kit::space::large));
    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap(QStringLiteral("person.2.slash"), 16, Kit::colour(Kit::Role::orange, palette()), devicePixelRatioF()));
    auto* text = Kit::textLabel(tr("Dieses Projekt hat noch keine Beteiligten — ohne sie gibt es niemanden zum Zuweisen."),
                                Kit::Text::body, nullptr);
    Kit::setTextRole(text, Kit::Role::orange);
    reihe->addWidget(icon, 0, Qt::AlignTop);
    reihe->addWidget(text, 1);
    stapel->addWidget(hinweis);
    auto* team = Kit::textLabel(tr("Beteiligte legst du im Reiter „Team“ an."), Kit::Text::caption, nullptr);
    Kit::setTextRole(team, Kit::Role::secondary);
    stapel->addWidget(team);
    stapel->addStretch(1);
    return seite;
}

QWidget* ZuordnenView::baueFertig()
{
    auto* seite = new QWidget;
    auto* stapel = new QVBoxLayout(seite);
    stapel->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap(QStringLiteral("checkmark.circle"), Kit::symbol::empty, Kit::colour(Kit::Role::green, palette()), devicePixelRatioF()));
    stapel->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = Kit::textLabel(tr("Alle offenen Aufgaben haben einen Verantwortlichen."), Kit::Text::body, nullptr);
    text->setObjectName(QStringLiteral("zuordnenFertig"));
    text->setAlignment(Qt::AlignCenter);
    Kit::setTextRole(text, Kit::Role::secondary);
    stapel->addWidget(text);
    stapel->addStretch(1);
    return seite;
}

QWidget* ZuordnenView::baueListe()
{
    auto* seite = new QWidget;
    auto* stapel = new QVBoxLayout(seite);
    stapel->setContentsMargins({});
    stapel->setSpacing(0);
    m_modell = new ZuordnenModell(this);
    m_liste = new QListView;
    m_liste->setObjectName(QStringLiteral("zuordnenListe"));
    m_liste->setModel(m_modell);
    // setItemDelegate does not take ownership, so the list is also made the delegate's parent and
    // deletes it.
    m_liste->setItemDelegate(new ZuordnenDelegate(m_liste));
    m_liste->setUniformItemSizes(true);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setAccessibleName(tr("Offene Aufgaben ohne Verantwortlichen"));
    // A click anywhere on the row opens the picker, not just one on the capsule.
    connect(m_liste, &QListView::clicked, this, &ZuordnenView::menuZeigen);
    // Space or Return on the current row opens its picker as a click does.
    m_liste->installEventFilter(this);
    stapel->addWidget(m_liste, 1);
    stapel->addWidget(trenner());

    auto* fuss = new QWidget;
    auto* reihe = new QHBoxLayout(fuss);
    reihe->setContentsMargins(Kit::margins(Kit::space::panel));
    reihe->setSpacing(Kit::space::large);
    m_alleAuf = new QToolButton;
    m_alleAuf->setObjectName(QStringLiteral("alleAuf"));
    m_alleAuf->setText(tr("Alle auf …"));
    m_alleAuf->setIcon(symbolIcon(QStringLiteral("person.2.badge.gearshape")));
    m_alleAuf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_alleAuf->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_alleAuf);
    // Filling the menu on opening makes it list the participants the project has at that moment.
    // Without clear, each opening would append the list once more. If the project is not found,
    // the menu stays empty.
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        menu->clear();
        const Project* p = m_projects.project(m_projectId);
        if (!p)
            return;
        // The handler keeps the participant's id and not the pointer b, because the project may
        // have changed by the time an entry is picked.
        for (const Beteiligter* b : Zuweisung::beteiligte(*p))
            connect(menu->addAction(symbolIcon(QStringLiteral("person.2")), nameOderOhne(*b)), &QAction::triggered, this,
                    [this, id = b->id] { alleAufFragen(id); });
    });
    m_alleAuf->setMenu(menu);
    m_gewaehlt = Kit::textLabel(QString(), Kit::Text::caption, nullptr);
    m_gewaehlt->setObjectName(QStringLiteral("zuordnenGewaehlt"));
    m_gewaehlt->setWordWrap(false);
    Kit::setTextRole(m_gewaehlt, Kit::Role::secondary);
    m_uebernehmen = new QPushButton(tr("Übernehmen"));
    m_uebernehmen->setObjectName(QStringLiteral("uebernehmen"));
    m_uebernehmen->setDefault(true);
    Kit::setProminent(m_uebernehmen);
    connect(m_uebernehmen, &QPushButton::clicked, this, &ZuordnenView::uebernehmen);
    reihe->addWidget(m_alleAuf);
    reihe->addStretch(1);
    reihe->addWidget(m_gewaehlt);
    reihe->addWidget(m_uebernehmen);
    stapel->addWidget(fuss);
    return seite;
}

// Finds the pending name in two steps: from the task to a participant id in m_wahl, then from that
// id to the project's participant. The result is empty without a choice, without the project, or
// if the chosen person is no longer among the participants. A participant whose name is blank
// still gives a value, namely the blank text.
std::optional<QString> ZuordnenView::gewaehlterName(const QUuid& aufgabeId) const
{
    const auto w = m_wahl.find(aufgabeId);
    const Project* p = m_projects.project(m_projectId);
    if (w == m_wahl.end() || !p)
        return std::nullopt;
    const auto b = std::ranges::find(p->beteiligte, w->second, &Beteiligter::id);
    return b == p->beteiligte.end() ? std::nullopt : std::optional(b->name);
}

// Opens a row's picker at the lower left corner of its capsule. The option gets the list's font
// and the row's rectangle, the two things pickerRect takes from it, so that the position agrees
// with what paint drew. visualRect counts from the viewport, so the viewport and not the list must
// map the point to the screen.
void ZuordnenView::menuZeigen(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    QStyleOptionViewItem option;
    option.initFrom(m_liste);
    option.rect = m_liste->visualRect(index);
    const QRect picker = ZuordnenDelegate::pickerRect(option, index);
    // This pointer owns the menu. exec returns once the menu has closed, and the menu is deleted
    // at the end of the method; the choice itself arrives through the entries' handlers.
    std::unique_ptr<QMenu> menu = zeilenMenu(index.row());
    if (menu)
        menu->exec(m_liste->viewport()->mapToGlobal(picker.bottomLeft()));
}

bool ZuordnenView::eventFilter(QObject* objekt, QEvent* event)
{
    // The key counts as handled even if there is no current row, where menuZeigen returns at once,
    // so the list view does not act on it as well.
    if (objekt == m_liste && event->type() == QEvent::KeyPress && KlickFlaeche::istAusloeser(static_cast<QKeyEvent*>(event))) {
        menuZeigen(m_liste->currentIndex());
        return true;
    }
    return QWidget::eventFilter(objekt, event);
}

// Makes the menu for one row and passes its ownership to the caller; a row outside the model gives
// null, which the caller has to check.
std::unique_ptr<QMenu> ZuordnenView::zeilenMenu(int row)
{
    if (row < 0 || row >= int(m_modell->zeilen().size()))
        return nullptr;
    // The handlers keep the task's id instead of the row number, because folgen can replace the
    // rows while the menu exists, and the number could then mean another task.
    const QUuid aufgabeId = m_modell->zeilen()[std::size_t(row)].id;
    auto menu = std::make_unique<QMenu>(this);
    connect(menu.get(), &QMenu::aboutToShow, menu.get(), [this, m = menu.get(), aufgabeId] {
        m->clear();
        const Project* p = m_projects.project(m_projectId);
        const auto w = m_wahl.find(aufgabeId);
        // Without a choice jetzt is empty and equals no participant's id, so the checkmark stands
        // at the entry for nobody. With a choice that entry loses it, and the participant with the
        // same id gets it.
        const std::optional<QUuid> jetzt = w == m_wahl.end() ? std::nullopt : std::optional(w->second);
        QAction* niemand = m->addAction(symbolIcon(jetzt ? QStringLiteral("person") : QStringLiteral("checkmark")), tr("— niemand"));
        connect(niemand, &QAction::triggered, this, [this, aufgabeId] { waehlen(aufgabeId, std::nullopt); });
        m->addSeparator();
        // The entry for nobody is already in place here, so a choice can be withdrawn even when
        // the project is not found.
        if (!p)
            return;
        for (const Beteiligter* b : Zuweisung::beteiligte(*p)) {
            QAction* a = m->addAction(symbolIcon(jetzt == b->id ? QStringLiteral("checkmark") : QStringLiteral("person")), nameOderOhne(*b));
            connect(a, &QAction::triggered, this, [this, aufgabeId, id = b->id] { waehlen(aufgabeId, id); });
        }
    });
    return menu;
}

// Sets or withdraws the choice for one task. Withdrawing erases the key rather than storing an
// empty id, because fussFolgen enables the button as long as the map has entries.
void ZuordnenView::waehlen(const QUuid& aufgabeId, const std::optional<QUuid>& beteiligterId)
{
    if (beteiligterId)
        m_wahl[aufgabeId] = *beteiligterId;
    else
        m_wahl.erase(aufgabeId);
    folgen();
}

void ZuordnenView::alleAufFragen(const QUuid& beteiligterId)
{
    m_alleZiel = beteiligterId;
    const Project* p = m_projects.project(m_projectId);
    // The count serves the question's text, where tr puts it in for %n and selects the plural
    // form; without the project it is 0.
    const qint64 n = p ? qint64(Zuweisung::offeneOhne(*p).size()) : 0;
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Allen dieselbe Person zuweisen?"),
               .text = tr("%n Aufgaben bekommen dieselbe verantwortliche Person. Du kannst einzelne danach noch ändern — "
                          "geschrieben wird erst mit „Übernehmen“.",
                          nullptr, int(n)),
               .confirmText = tr("Zuweisen")});
    if (antwort != ModalQuestion::Answer::confirm || !p)
        return;
    Zuweisung::alleSetzen(m_wahl, *p, *m_alleZiel);
    folgen();
}

// Hands the choices to the store as a copy, so the change does not depend on m_wahl while it runs.
// If aendern returns false, m_wahl stays as it was and the user can try again with nothing lost.
// After a success the map has to be cleared before folgen, which would otherwise show the written
// choices as still pending.
void ZuordnenView::uebernehmen()
{
    const Zuweisung::Wahl wahl = m_wahl;
    if (!m_projects.aendern(m_projectId, [&](Project& p) { Zuweisung::uebernehmen(p, wahl); }))
        return;
    m_wahl.clear();
    folgen();
}

// Takes the total from the model's rows, so it must run after setzen, and folgen calls it last for
// that reason. With 3 rows and a count of 1 from Zuweisung::gewaehlt the text reads "1 von 3
// gewählt".
void ZuordnenView::fussFolgen()
{
    const Project* p = m_projects.project(m_projectId);
    const qint64 offen = p ? qint64(m_modell->zeilen().size()) : 0;
    m_gewaehlt->setText(tr("%1 von %2 gewählt").arg(p ? Zuweisung::gewaehlt(m_wahl, *p) : 0).arg(offen));
    m_uebernehmen->setEnabled(!m_wahl.empty());
}

void ZuordnenView::folgen()
{
    const Project* p = m_projects.project(m_projectId);
    std::vector<ZuordnenModell::Zeile> zeilen;
    if (p) {
        // A row holds values and no pointers, so the model does not depend on the project's data
        // once the rows are built.
        for (const ProjektAufgabe* a : Zuweisung::offeneOhne(*p))
            zeilen.push_back({a->id, p->kennung(*a), a->titel, gewaehlterName(a->id)});
    }
    m_anzahl->setText(tr("%n offene Aufgaben ohne Verantwortlichen. Ohne Zuordnung zählen sie nicht in Auslastung und "
                         "Arbeitspool.",
                         nullptr, int(zeilen.size())));
    const bool ohneBeteiligte = !p || p->beteiligte.empty();
    // Missing participants take precedence over an empty list: a project with neither people nor
    // open rows shows page 0, and so does a project that is not found. People but no rows give
    // page 1, and a single row is enough for page 2.
    m_koerper->setCurrentIndex(ohneBeteiligte ? 0 : zeilen.empty() ? 1 : 2);
    // The move gives the rows away, so the count in the header and the choice of page have to be
    // made before it.
    m_modell->setzen(std::move(zeilen));
    fussFolgen();
}

QString ZuordnenView::kopfText() const
{
    return m_anzahl->text();
}

QString ZuordnenView::zaehlerText() const
{
    return m_gewaehlt->text();
}

int ZuordnenView::ansicht() const
{
    return m_koerper->currentIndex();
}

} // namespace kx
