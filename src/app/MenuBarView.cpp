#include "app/MenuBarView.h"

#include "app/AufnahmeZeile.h"
#include "app/KontorixApp.h"
#include "ui/kit/Kit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int windowWidth = 340;

QFrame* trenner(QWidget* parent)
{
    auto* linie = new QFrame(parent);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    return linie;
}

QPushButton* flach(const QString& text, Kit::Role role, QWidget* parent)
{
    auto* knopf = new QPushButton(text, parent);
    knopf->setFlat(true);
    knopf->setFont(Kit::font(Kit::Text::caption, parent->font()));
    Kit::setTextRole(knopf, role);
    knopf->setCursor(Qt::PointingHandCursor);
    return knopf;
}

} // namespace

MenuBarView::MenuBarView(KontorixApp& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_zeit(new QVBoxLayout)
    , m_aufnahme(new AufnahmeZeile(app.controller(), app.store(), this))
{
    setWindowTitle(tr("Kontorix"));
    setFixedWidth(windowWidth);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::panel));
    stack->setSpacing(0);
    m_zeit->setContentsMargins(0, 0, 0, Kit::space::large);
    stack->addLayout(m_zeit);
    stack->addWidget(m_aufnahme);
    stack->addSpacing(Kit::space::medium);
    stack->addWidget(trenner(this));
    stack->addSpacing(Kit::space::medium);

    auto* fuss = new QHBoxLayout;
    QPushButton* anzeigen = flach(tr("Fenster anzeigen"), Kit::Role::accent, this);
    QPushButton* ende = flach(tr("Beenden"), Kit::Role::secondary, this);
    fuss->addWidget(anzeigen);
    fuss->addStretch();
    fuss->addWidget(ende);
    stack->addLayout(fuss);

    connect(anzeigen, &QPushButton::clicked, this, &MenuBarView::fensterAnzeigen);
    connect(ende, &QPushButton::clicked, this, &MenuBarView::beenden);
}

} // namespace kx
