/*
 * Joins the search field, the scrolling hit list and the hint line into one dialog. Typing or a
 * store change leads to suchen, which refills m_treffer, derives a key for each hit, notes its
 * place in m_stellen and hands the keys to the ZeilenListe. The list calls back with a key to
 * build or refresh a row, so m_treffer, m_stellen and the keys have to change together. A click or
 * Return leads to oeffnen, which passes the target on through m_uebergaben; the dialog then
 * closes, unless an address failed to open.
 */
#include "app/PaletteView.h"

#include "app/Dateimanager.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int listMaxHeight = 320;
constexpr int paletteMinWidth = 480;

// One hit: a flat button over the whole row, drawn on a soft rounded fill.
class TrefferZeile : public QAbstractButton {
public:
    explicit TrefferZeile(QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_icon(new QLabel(this))
        , m_titel(new QLabel(this))
        , m_unter(new QLabel(this))
        , m_pfeil(new QLabel(this))
    {
        setObjectName(QStringLiteral("trefferZeile"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Kit::margins(Kit::space::medium, 5));
        row->setSpacing(Kit::space::medium);
        m_icon->setFixedWidth(Kit::symbol::list);
        row->addWidget(m_icon);
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(1);
        m_titel->setFont(Kit::font(Kit::Text::callout, font()));
        spalte->addWidget(m_titel);
        m_unter->setFont(Kit::font(Kit::Text::caption2, font()));
        Kit::setTextRole(m_unter, Kit::Role::secondary);
        spalte->addWidget(m_unter);
        // All four labels are children by now, having been created with this row as parent. Plain
        // text shows a name containing markup literally, and mouse transparency lets a click on a
        // label reach the button.
        for (QLabel* label : findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        row->addLayout(spalte, 1);
        row->addSpacing(Kit::space::small);
        row->addWidget(m_pfeil);
    }

    void setTreffer(const PaletteSuche::Treffer& treffer)
    {
        setAccessibleName(treffer.titel);
        m_icon->setPixmap(symbolPixmap(treffer.icon, Kit::symbol::list - 2, Kit::colour(Kit::Role::accent, palette()),
                                       devicePixelRatioF()));
        m_titel->setText(treffer.titel);
        m_unter->setText(treffer.untertitel);
        // A hidden label takes no room in the layout, so a hit without a subtitle gets a lower
        // row.
        m_unter->setVisible(!treffer.untertitel.isEmpty());
        // The trailing symbol tells the two kinds of target apart: an arrow for an address that
        // opens elsewhere, a chevron for a jump to a project or person.
        const bool adresse = std::holds_alternative<QUrl>(treffer.ziel);
        m_pfeil->setPixmap(symbolPixmap(adresse ? QStringLiteral("arrow.up.right.square") : QStringLiteral("chevron.right"),
                                        Kit::symbolPixels(9), Kit::colour(Kit::Role::tertiary, palette()),
                                        devicePixelRatioF()));
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys that KlickFlaeche does not turn into a click keep the button's usual handling.
        if (!KlickFlaeche::eingabeKlickt(*this, event))
            QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        // QAbstractButton leaves painting to its subclasses. Only the fill and the focus frame are
        // drawn here; the labels are child widgets and paint themselves on top.
        QStylePainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
        painter.fillPath(box, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::rowFill));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    QLabel* m_icon;
    QLabel* m_titel;
    QLabel* m_unter;
    QLabel* m_pfeil;
};

// What a hit opens and its title, as a row key: the task rows of one project
// open the same project. A hit listed again gets a key of its own.
std::vector<QString> schluesselVon(const std::vector<PaletteSuche::Treffer>& treffer)
{
    std::vector<QString> schluessel;
    QHash<QString, int> gezaehlt;
    for (const PaletteSuche::Treffer& t : treffer) {
        QString key;
        if (const QUrl* url = std::get_if<QUrl>(&t.ziel))
            key = QStringLiteral("u:") + url->toString();
        else if (const auto* projekt = std::get_if<PaletteSuche::ProjektZiel>(&t.ziel))
            key = QStringLiteral("p:") + projekt->id;
        else
            key = QStringLiteral("m:") + std::get<PaletteSuche::PersonZiel>(t.ziel).id.toString(QUuid::WithoutBraces);
        // The prefix keeps the kinds of target apart, and the control character separates target
        // and title: project p1 with the title "KX-1 · Test" gives "p:p1", the separator, then
        // "KX-1 · Test".
        key += QChar(0x1f) + t.titel;
        // Counted before the suffix is added, so repeats share one counter: the first keeps the
        // plain key, the second gets "#2", the third "#3". Without this, repeats would share one
        // place in m_stellen and the last would win.
        if (const int n = ++gezaehlt[key]; n > 1)
            key += QLatin1Char('#') + QString::number(n);
        schluessel.push_back(std::move(key));
    }
    return schluessel;
}

// The search row on its rounded field.
class SuchZeile : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
        painter.fillPath(box, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::fieldFill));
    }
};

} // namespace

PaletteView::PaletteView(const ProjectStore& projects, const PersonStore& personen, Uebergaben uebergaben, QWidget* parent)
    : QDialog(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_uebergaben(std::move(uebergaben))
    , m_feld(new QLineEdit(this))
    , m_liste(new QScrollArea(this))
    , m_leer(new QLabel(this))
    , m_fehler(FehlerZeile::neu(QStringLiteral("oeffnenFehler"), this))
{
    setWindowTitle(tr("Befehlspalette"));
    setMinimumWidth(paletteMinWidth);
    // Filled in here so that oeffnen can call it without a check; the other two handlers may stay
    // empty and are tested there.
    if (!m_uebergaben.onOpenUrl)
        m_uebergaben.onOpenUrl = [](const QUrl& url, const FehlerZeile::Melder& melden) { Dateimanager::oeffnen(url, melden); };

    auto* such = new SuchZeile(this);
    auto* suchReihe = new QHBoxLayout(such);
    suchReihe->setContentsMargins(Kit::margins(Kit::space::large));
    suchReihe->setSpacing(Kit::space::medium);
    auto* befehl = new QLabel(such);
    befehl->setPixmap(symbolPixmap(QStringLiteral("command"), Kit::symbolPixels(14), Kit::colour(Kit::Role::secondary, palette()),
                                   devicePixelRatioF()));
    m_feld->setObjectName(QStringLiteral("suchFeld"));
    m_feld->setPlaceholderText(tr("System, Ablage, Projekt, Mitarbeiter …"));
    m_feld->setFrame(false);
    m_feld->setFont(Kit::font(Kit::Text::title3, font()));
    m_feld->setAccessibleName(tr("Suchen"));
    // A transparent base lets the rounded fill of SuchZeile show through the field.
    QPalette durchsichtig = m_feld->palette();
    durchsichtig.setColor(QPalette::Base, Qt::transparent);
    m_feld->setPalette(durchsichtig);
    suchReihe->addWidget(befehl);
    suchReihe->addWidget(m_feld, 1);

    // The first callback builds a row for a key, the second refreshes a row that is kept. Both
    // look the key up in m_stellen, where an unknown key would read as place 0, so the list may
    // only hold keys from the latest search. The cast holds because trefferZeile creates nothing
    // but TrefferZeile rows.
    m_zeilen = new ZeilenListe([this](const QString& key) { return trefferZeile(key); },
                               [this](QWidget* zeile, const QString& key) {
                                   static_cast<TrefferZeile*>(zeile)->setTreffer(m_treffer[m_stellen.value(key)]);
                               });
    m_zeilen->setObjectName(QStringLiteral("treffer"));
    // Twenty hits at most: all are built, so the list's height is known at once.
    m_zeilen->setAlleBauen();
    m_zeilen->setAbstand(Kit::space::capsuleGap);
    auto* listenSeite = new QWidget;
    auto* listenLayout = new QVBoxLayout(listenSeite);
    listenLayout->setContentsMargins(0, 0, 0, 0);
    listenLayout->addWidget(m_zeilen);
    listenLayout->addStretch();
    // The scroll area takes ownership of the page, which is why the page was created without a
    // parent. The stretch at its end keeps a few rows at the top.
    m_liste->setWidget(listenSeite);
    m_liste->setWidgetResizable(true);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setMaximumHeight(listMaxHeight);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_leer->setFont(Kit::font(Kit::Text::caption, font()));
    m_leer->setContentsMargins(Kit::space::small, 0, Kit::space::small, 0);
    Kit::setTextRole(m_leer, Kit::Role::secondary);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::panel));
    stack->setSpacing(Kit::space::large);
    stack->addWidget(such);
    stack->addWidget(m_liste);
    stack->addWidget(m_leer);
    m_fehler->setContentsMargins(Kit::space::small, 0, Kit::space::small, 0);
    stack->addWidget(m_fehler);
    stack->addStretch();

    // textChanged also fires when code sets the text, so the hits always follow the field;
    // textEdited below fires only for the user's own typing.
    connect(m_feld, &QLineEdit::textChanged, this, &PaletteView::suchen);
    // A failure belongs to the hit it came from; typing moves on from it.
    connect(m_feld, &QLineEdit::textEdited, this, [this] { FehlerZeile::melder(m_fehler)(std::nullopt); });
    // Hits name projects, persons and entries of the stores: a change there
    // (a sync, another window) is searched again, once per turn.
    auto* nachzug = new Nachzug(this, [this] { suchen(); });
    connect(&m_projects, &ProjectStore::projectsChanged, nachzug, &Nachzug::anstossen);
    connect(&m_personen, &PersonStore::poolChanged, nachzug, &Nachzug::anstossen);
    // Return acts on the hits of the latest search and does nothing while there are none.
    connect(m_feld, &QLineEdit::returnPressed, this, [this] {
        if (!m_treffer.empty())
            oeffnen(m_treffer.front());
    });
    // Run once with the empty field, so the help text and a fitting size are there before the
    // dialog is first shown.
    suchen();
    m_feld->setFocus();
}

QString PaletteView::leerHinweis() const
{
    // isHidden reports whether the label itself was hidden, so the answer is right even before the
    // dialog is shown; isVisible would be false until then.
    return m_leer->isHidden() ? QString() : m_leer->text();
}

void PaletteView::suchen()
{
    // The pointers serve this one call only. The hits copy what they need, so a later change in
    // the store does not invalidate them.
    std::vector<const Project*> projekte;
    for (const Project& p : m_projects.projects())
        projekte.push_back(&p);
    m_treffer = PaletteSuche::treffer(m_feld->text(), projekte, m_personen.personen());

    // m_treffer and m_stellen have to be complete before setZeilen, because the row callbacks read
    // both. The keys are moved away last, after their places have been noted.
    std::vector<QString> schluessel = schluesselVon(m_treffer);
    m_stellen.clear();
    for (qsizetype i = 0; i < qsizetype(schluessel.size()); ++i)
        m_stellen.insert(schluessel[i], i);
    m_zeilen->setZeilen(std::move(schluessel));
    m_liste->setVisible(!m_treffer.empty());
    m_leer->setVisible(m_treffer.empty());
    m_leer->setText(PaletteSuche::leerText(m_feld->text()));
    // The list is as high as its rows up to the limit: rows of 120 pixels give 120, rows of 900
    // give 320 and scroll. Without hits the list is hidden and its height does not matter.
    if (!m_treffer.empty())
        m_liste->setFixedHeight(std::min(listMaxHeight, m_liste->widget()->sizeHint().height()));
    // Applies the pending layout changes now instead of at the next event, so that adjustSize
    // works with the new list height and hint.
    layout()->activate();
    adjustSize();
}

QWidget* PaletteView::trefferZeile(const QString& schluessel)
{
    auto* zeile = new TrefferZeile;
    zeile->setTreffer(m_treffer[m_stellen.value(schluessel)]);
    // Looked up at the click: a kept row may stand for a changed hit by now.
    connect(zeile, &QAbstractButton::clicked, this, [this, schluessel] {
        // The key is captured, not the place, since a new search may move the hit. If the key is
        // gone, the click does nothing.
        if (const auto it = m_stellen.constFind(schluessel); it != m_stellen.cend())
            oeffnen(m_treffer[*it]);
    });
    return zeile;
}

void PaletteView::oeffnen(const PaletteSuche::Treffer& treffer)
{
    // The argument may refer into m_treffer, as it does for a click or Return. No search may run
    // before the target has been handed over, since it would replace the vector and leave the
    // reference dangling.
    if (const QUrl* url = std::get_if<QUrl>(&treffer.ziel)) {
        // The palette closes once the address opened; otherwise it stays and names why.
        m_uebergaben.onOpenUrl(*url, [self = QPointer(this)](const std::optional<QString>& fehler) {
            // The result may be reported after the dialog is gone; the guarded pointer is null
            // then and the report is dropped.
            if (!self)
                return;
            // Called for success too, with an empty value, which clears the message of an earlier
            // attempt. After a failure the dialog is resized to make room for the error line.
            FehlerZeile::melder(self->m_fehler)(fehler);
            if (fehler)
                self->adjustSize();
            else
                self->accept();
        });
        return;
    }
    // Projects and persons have no failure to report, so the palette closes before the handler
    // runs. With an empty handler, closing is all that happens.
    accept();
    if (const auto* projekt = std::get_if<PaletteSuche::ProjektZiel>(&treffer.ziel)) {
        if (m_uebergaben.onOpenProject)
            m_uebergaben.onOpenProject(projekt->id);
    } else if (const auto* person = std::get_if<PaletteSuche::PersonZiel>(&treffer.ziel)) {
        if (m_uebergaben.onOpenPerson)
            m_uebergaben.onOpenPerson(person->id);
    }
}

} // namespace kx
