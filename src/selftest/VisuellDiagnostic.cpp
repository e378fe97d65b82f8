/*
 * Draws a sample page of priority dots and status capsules into an image for a person to look at.
 * inhalt() builds the page, with grau() supplying dots without colour, so that one can see whether
 * the steps still differ by shape or brightness. rendern() paints the page without showing it, and
 * runAndExit() hands the image on to be written.
 */
#include "selftest/VisuellDiagnostic.h"

#include "selftest/Probenbild.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PrioPunkt.h"
#include "ui/kit/StatusKapsel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace kx::VisuellDiagnostic {

namespace {

// Device pixels per logical pixel: a page of 300 by 200 becomes an image of 600 by 400.
constexpr qreal scale = 2.0;
constexpr std::array prioritaeten{95.0, 70.0, 40.0, 10.0};

// One dot drawn on its own and with its colour taken away.
QPixmap grau(PrioPunkt& punkt)
{
    QImage bild(punkt.size() * scale, QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(scale);
    bild.fill(Qt::white);
    // DrawChildren alone leaves out the widget's own background, so the white fill stays behind
    // the dot.
    punkt.render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage grau = bild.convertToFormat(QImage::Format_Grayscale8);
    // With a ratio of 1 the label would show the dot at twice its size.
    grau.setDevicePixelRatio(scale);
    return QPixmap::fromImage(grau);
}

// i18n: wörtlich — the probe's picture is for developers, in German as every self-test.
QLabel* text(const QString& inhalt, Kit::Text stil, QWidget* parent)
{
    auto* label = new QLabel(inhalt, parent);
    label->setFont(Kit::font(stil, parent->font()));
    return label;
}

// The page has no parent, so the caller owns it; the widgets on it are its children and go with
// it.
QWidget* inhalt()
{
    auto* seite = new QWidget;
    seite->setPalette(Probenbild::hell());
    seite->setAutoFillBackground(true);
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(Kit::margins(18));
    spalte->setSpacing(Kit::space::panel);

    spalte->addWidget(text(QStringLiteral("Prio-Punkt — vier Stufen"), Kit::Text::headline, seite));
    auto* farbig = new QHBoxLayout;
    farbig->setSpacing(18);
    auto* grauReihe = new QHBoxLayout;
    grauReihe->setSpacing(18);
    for (const double p : prioritaeten) {
        auto* zelle = new QVBoxLayout;
        zelle->setSpacing(Kit::space::small);
        // Every dot in a frame of the largest one, so the numbers line up.
        const int rahmen = PrioPunkt(100).sizeHint().width();
        auto* punkt = new PrioPunkt(p, seite);
        punkt->setFixedSize(rahmen, rahmen);
        zelle->addWidget(punkt, 0, Qt::AlignHCenter);
        zelle->addWidget(text(QString::number(int(p)), Kit::Text::caption2, seite), 0, Qt::AlignHCenter);
        farbig->addLayout(zelle);

        // This dot exists only to be drawn into a pixmap. It has no parent to inherit from, so it
        // needs the light palette set on it directly.
        PrioPunkt muster(p);
        muster.setFixedSize(rahmen, rahmen);
        muster.setPalette(Probenbild::hell());
        auto* grauPunkt = new QLabel(seite);
        grauPunkt->setPixmap(grau(muster));
        grauReihe->addWidget(grauPunkt, 0, Qt::AlignVCenter);
    }
    farbig->addStretch();
    grauReihe->addStretch();
    spalte->addLayout(farbig);
    QLabel* hinweis = text(QStringLiteral("… dieselben Stufen in Graustufen (Farbe weggenommen)"), Kit::Text::caption, seite);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    spalte->addWidget(hinweis);
    spalte->addLayout(grauReihe);
    auto* linie = new QFrame(seite);
    linie->setFrameShape(QFrame::HLine);
    spalte->addWidget(linie);

    spalte->addWidget(text(QStringLiteral("Statuskapsel — sechs Zustände"), Kit::Text::headline, seite));
    // One row of compact capsules, then one of full ones, each with the same states in the same
    // order.
    for (const bool kompakt : {true, false}) {
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(Kit::space::medium);
        for (const ProjektAufgabeStatus status : alleAufgabenStatus)
            reihe->addWidget(new StatusKapsel(status, kompakt, {}, seite));
        reihe->addStretch();
        spalte->addLayout(reihe);
    }
    return seite;
}

} // namespace

std::optional<QImage> rendern()
{
    std::unique_ptr<QWidget> seite(inhalt());
    // The page is never shown, so its size has to be set from the layout before anything is drawn.
    seite->adjustSize();
    seite->resize(seite->sizeHint());
    if (seite->size().isEmpty())
        return std::nullopt;
    QImage bild(seite->size() * scale, QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(scale);
    bild.fill(Qt::white);
    seite->render(&bild);
    // A QImage is null when its memory could not be allocated; the caller then gets nullopt, as
    // for an empty page.
    if (bild.isNull())
        return std::nullopt;
    return bild;
}

void runAndExit(const QString& pfad)
{
    // Has to be a named object created before rendern(): widgets need a running application, and a
    // temporary would be gone by the next line.
    const Probenbild::Anwendung anwendung;

    Probenbild::schreibenUndBeenden(QStringLiteral("visuelltest"), rendern(), pfad);
}

} // namespace kx::VisuellDiagnostic
