#include "ui/review/PLEntschiedeneListe.h"

#include "base/DateText.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/review/PLDialogInhalt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QFrame>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

QLabel* zeilenText(const QString& text, Kit::Text stil, Kit::Role farbe, bool fett = false)
{
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(fett ? Kit::bold(Kit::font(stil)) : Kit::font(stil));
    Kit::setTextRole(l, farbe);
    l->setContentsMargins(0, Kit::space::tiny, 0, 0); // room for the dots of a capital umlaut
    return l;
}

} // namespace

PLEntschiedeneListe::PLEntschiedeneListe(QWidget* parent)
    : QWidget(parent)
    , m_umschalter(new QToolButton)
    , m_kopf(new QWidget)
    , m_zeilen(new QWidget)
    , m_zeilenLayout(new QVBoxLayout(m_zeilen))
{
    m_umschalter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_umschalter->setAutoRaise(true);
    m_umschalter->setFont(Kit::bold(Kit::font(Kit::Text::caption)));
    Kit::setTextRole(m_umschalter, Kit::Role::secondary);
    m_zeilenLayout->setContentsMargins(Kit::space::section, 0, 0, 0);
    m_zeilenLayout->setSpacing(Kit::space::small);
    m_zeilen->hide();

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::small);
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    linie->setForegroundRole(QPalette::Mid);
    m_kopf->setCursor(Qt::PointingHandCursor);
    auto* kopf = new QHBoxLayout(m_kopf);
    kopf->setContentsMargins({});
    kopf->setSpacing(Kit::space::small);
    kopf->addWidget(m_umschalter);
    kopf->addWidget(linie, 1);
    spalte->addWidget(m_kopf);
    spalte->addWidget(m_zeilen);

    connect(m_umschalter, &QToolButton::clicked, this, [this] { setAufgeklappt(!m_aufgeklappt); });
}

void PLEntschiedeneListe::zeige(const std::vector<PLVorschlag>& entschiedene)
{
    m_entschiedene = entschiedene;
    m_umschalter->setText(PLDialogInhalt::anzahlEntschieden(qsizetype(entschiedene.size())));
    m_umschalter->setAccessibleName(m_umschalter->text());
    setVisible(!entschiedene.empty());
    baueZeilen();
}

void PLEntschiedeneListe::setAufgeklappt(bool auf)
{
    m_aufgeklappt = auf;
    m_umschalter->setIcon(symbolIcon(auf ? u"chevron.down"_s : u"chevron.right"_s));
    baueZeilen();
    m_zeilen->setVisible(auf);
    if (!auf)
        return;
    // The rows slide open.
    auto* oeffnen = new QPropertyAnimation(m_zeilen, "maximumHeight", m_zeilen);
    oeffnen->setDuration(150);
    oeffnen->setEasingCurve(QEasingCurve::OutCubic);
    oeffnen->setStartValue(0);
    oeffnen->setEndValue(m_zeilen->sizeHint().height());
    connect(oeffnen, &QPropertyAnimation::finished, m_zeilen, [z = m_zeilen] { z->setMaximumHeight(QWIDGETSIZE_MAX); });
    oeffnen->start(QAbstractAnimation::DeleteWhenStopped);
}

void PLEntschiedeneListe::baueZeilen()
{
    while (QLayoutItem* item = m_zeilenLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_umschalter->setIcon(symbolIcon(m_aufgeklappt ? u"chevron.down"_s : u"chevron.right"_s));
    if (!m_aufgeklappt)
        return;
    const int px = Kit::symbolPixels(Kit::symbol::medium);
    const std::size_t anzahl = std::min<std::size_t>(m_entschiedene.size(), maxZeilen);
    for (std::size_t i = 0; i < anzahl; ++i) {
        const PLVorschlag& v = m_entschiedene[i];
        const auto zustand = PLDialogInhalt::zustand(v.zustand);
        auto* zeile = new QWidget;
        auto* row = new QHBoxLayout(zeile);
        row->setContentsMargins({});
        row->setSpacing(Kit::space::row);
        auto* symbol = new QLabel;
        symbol->setPixmap(symbolPixmap(zustand.symbol, px, Kit::colour(zustand.farbe, palette()), devicePixelRatioF()));
        row->addWidget(symbol);
        row->addWidget(zeilenText(PLDialogInhalt::art(v.typ).label, Kit::Text::caption, Kit::Role::primary, true));
        auto* text = zeilenText(PLDialogInhalt::entschiedenText(v), Kit::Text::caption, Kit::Role::primary);
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->setToolTip(text->text().toHtmlEscaped());
        row->addWidget(text, 1);
        row->addSpacing(Kit::space::small);
        row->addWidget(zeilenText(zustand.label, Kit::Text::caption, zustand.farbe));
        if (v.entschiedenAm)
            row->addWidget(zeilenText(DateText().skeleton(*v.entschiedenAm, u"dMMM"), Kit::Text::caption,
                                      Kit::Role::tertiary));
        m_zeilenLayout->addWidget(zeile);
    }
}

QStringList PLEntschiedeneListe::zeilenTexte() const
{
    QStringList out;
    for (int i = 0; i < m_zeilenLayout->count(); ++i) {
        QStringList teile;
        for (QLabel* l : m_zeilenLayout->itemAt(i)->widget()->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                teile << l->text();
        out << teile.join(u" | "_s);
    }
    return out;
}

void PLEntschiedeneListe::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(m_kopf->geometry().contains(event->position().toPoint()));
}

void PLEntschiedeneListe::mouseReleaseEvent(QMouseEvent* event)
{
    // The whole toggle row is clickable, its line included.
    if (m_kopf->geometry().contains(event->position().toPoint()))
        setAufgeklappt(!m_aufgeklappt);
    else
        QWidget::mouseReleaseEvent(event);
}

} // namespace kx
