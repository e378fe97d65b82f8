#include "app/PaletteView.h"

#include "app/Dateimanager.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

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
    TrefferZeile(const PaletteSuche::Treffer& treffer, QWidget* parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(treffer.titel);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Kit::margins(Kit::space::medium, 5));
        row->setSpacing(Kit::space::medium);
        auto* icon = new QLabel(this);
        icon->setFixedWidth(Kit::symbol::list);
        icon->setPixmap(symbolPixmap(treffer.icon, Kit::symbol::list - 2, Kit::colour(Kit::Role::accent, palette()),
                                     devicePixelRatioF()));
        row->addWidget(icon);
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(1);
        auto* titel = new QLabel(treffer.titel, this);
        titel->setFont(Kit::font(Kit::Text::callout, font()));
        spalte->addWidget(titel);
        if (!treffer.untertitel.isEmpty()) {
            auto* unter = new QLabel(treffer.untertitel, this);
            unter->setFont(Kit::font(Kit::Text::caption2, font()));
            Kit::setTextRole(unter, Kit::Role::secondary);
            spalte->addWidget(unter);
        }
        for (QLabel* label : findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        row->addLayout(spalte, 1);
        row->addSpacing(Kit::space::small);
        auto* pfeil = new QLabel(this);
        const bool adresse = std::holds_alternative<QUrl>(treffer.ziel);
        pfeil->setPixmap(symbolPixmap(adresse ? QStringLiteral("arrow.up.right.square") : QStringLiteral("chevron.right"),
                                      Kit::symbolPixels(9), Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF()));
        pfeil->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pfeil);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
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
};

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
    , m_listenLayout(new QVBoxLayout)
    , m_leer(new QLabel(this))
{
    setWindowTitle(tr("Befehlspalette"));
    setMinimumWidth(paletteMinWidth);
    if (!m_uebergaben.onOpenUrl)
        m_uebergaben.onOpenUrl = [](const QUrl& url) { Dateimanager::oeffnen(url); };

    auto* such = new SuchZeile(this);
    auto* suchReihe = new QHBoxLayout(such);
    suchReihe->setContentsMargins(Kit::margins(Kit::space::large));
    suchReihe->setSpacing(Kit::space::medium);
    auto* befehl = new QLabel(such);
    befehl->setPixmap(symbolPixmap(QStringLiteral("command"), Kit::symbolPixels(14), Kit::colour(Kit::Role::secondary, palette()),
                                   devicePixelRatioF()));
    m_feld->setPlaceholderText(tr("System, Ablage, Projekt, Mitarbeiter …"));
    m_feld->setFrame(false);
    m_feld->setFont(Kit::font(Kit::Text::title3, font()));
    m_feld->setAccessibleName(tr("Suchen"));
    QPalette durchsichtig = m_feld->palette();
    durchsichtig.setColor(QPalette::Base, Qt::transparent);
    m_feld->setPalette(durchsichtig);
    suchReihe->addWidget(befehl);
    suchReihe->addWidget(m_feld, 1);

    auto* listenSeite = new QWidget;
    listenSeite->setLayout(m_listenLayout);
    m_listenLayout->setContentsMargins(0, 0, 0, 0);
    m_listenLayout->setSpacing(Kit::space::capsuleGap);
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
    stack->addStretch();

    connect(m_feld, &QLineEdit::textChanged, this, &PaletteView::suchen);
    connect(m_feld, &QLineEdit::returnPressed, this, [this] {
        if (!m_treffer.empty())
            oeffnen(m_treffer.front());
    });
    suchen();
    m_feld->setFocus();
}

QString PaletteView::leerHinweis() const
{
    return m_leer->isHidden() ? QString() : m_leer->text();
}

void PaletteView::suchen()
{
    std::vector<const Project*> projekte;
    for (const Project& p : m_projects.projects())
        projekte.push_back(&p);
    m_treffer = PaletteSuche::treffer(m_feld->text(), projekte, m_personen.personen());

    for (QWidget* zeile : m_zeilen)
        delete zeile;
    m_zeilen.clear();
    while (QLayoutItem* item = m_listenLayout->takeAt(0))
        delete item;
    for (const PaletteSuche::Treffer& t : m_treffer) {
        auto* zeile = new TrefferZeile(t, m_liste->widget());
        connect(zeile, &QAbstractButton::clicked, this, [this, t] { oeffnen(t); });
        m_listenLayout->addWidget(zeile);
        // Shown now: a row added to a visible list would only show with the
        // next event, and the list measured before that would have no height.
        zeile->show();
        m_zeilen.append(zeile);
    }
    m_listenLayout->addStretch();
    m_liste->setVisible(!m_treffer.empty());
    m_leer->setVisible(m_treffer.empty());
    m_leer->setText(PaletteSuche::leerText(m_feld->text()));
    if (!m_treffer.empty())
        m_liste->setFixedHeight(std::min(listMaxHeight, m_liste->widget()->sizeHint().height()));
    layout()->activate();
    adjustSize();
}

void PaletteView::oeffnen(const PaletteSuche::Treffer& treffer)
{
    if (const QUrl* url = std::get_if<QUrl>(&treffer.ziel)) {
        // The address opens before the palette closes.
        m_uebergaben.onOpenUrl(*url);
        accept();
        return;
    }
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
