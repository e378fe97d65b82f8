/*
 * Builds and updates small widgets as free functions that keep no state. The creating functions
 * return widgets without a parent, so the caller has to put them into a layout or give them one.
 * symbolSetzen() and symbolTextSetzen() refresh labels in place instead of building them again.
 * The last four functions handle visibility and layout, where jetztZeigen() builds on zeigen() and
 * auslegen().
 */
#include "ui/overview/UebersichtKit.h"

#include "ui/kit/SymbolIcon.h"
#include "ui/kit/UmbruchText.h"
#include "ui/kit/VersalKopf.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace kx::UebersichtKit {

AmpelLook ampelLook(Arbeitspool::Ampel ampel)
{
    switch (ampel) {
    case Arbeitspool::Ampel::gruen: return {Kit::Role::green, QStringLiteral("checkmark.circle.fill")};
    case Arbeitspool::Ampel::gelb: return {Kit::Role::yellow, QStringLiteral("exclamationmark.circle")};
    case Arbeitspool::Ampel::rot: return {Kit::Role::red, QStringLiteral("exclamationmark.triangle.fill")};
    case Arbeitspool::Ampel::grau: return {Kit::Role::gray, QStringLiteral("minus.circle")};
    }
    // Reached only for a value outside the named lights, which then looks like grau.
    return {Kit::Role::gray, QStringLiteral("minus.circle")};
}

QToolButton* exportMenue(const QList<std::pair<QString, std::function<void()>>>& eintraege)
{
    auto* knopf = new QToolButton;
    knopf->setObjectName(QStringLiteral("exportMenue"));
    knopf->setText(QCoreApplication::translate("UebersichtKit", "Exportieren"));
    knopf->setIcon(symbolIcon(QStringLiteral("square.and.arrow.up")));
    knopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    knopf->setPopupMode(QToolButton::InstantPopup);
    knopf->setAutoRaise(true);
    Kit::setTextRole(knopf, Kit::Role::accent);
    auto* menu = new QMenu(knopf);
    // With the button as context object the connections end when it is deleted, and the menu goes
    // with it as its child.
    for (const auto& [text, aktion] : eintraege)
        QObject::connect(menu->addAction(text), &QAction::triggered, knopf, aktion);
    knopf->setMenu(menu);
    return knopf;
}

QPushButton* vorlageKnopf()
{
    auto* knopf = new QPushButton(symbolIcon(QStringLiteral("doc.badge.plus")),
                                  QCoreApplication::translate("UebersichtKit", "Standard-Vorlage"));
    knopf->setObjectName(QStringLiteral("standardVorlage"));
    knopf->setFlat(true);
    Kit::setTextRole(knopf, Kit::Role::accent);
    return knopf;
}

QLabel* kopf(const QString& inhalt)
{
    return new VersalKopf(inhalt);
}

QLabel* text(const QString& inhalt, Kit::Text style, Kit::Role farbe, bool umbrechen)
{
    // A wrapped text keeps its heights: the nested layouts of a tab ask each one again and again.
    QLabel* l = umbrechen ? new UmbruchText(inhalt) : new QLabel(inhalt);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(style));
    l->setWordWrap(umbrechen);
    Kit::setTextRole(l, farbe);
    return l;
}

QLabel* symbol(const QString& name, Kit::Text style, Kit::Role farbe)
{
    auto* l = new QLabel;
    symbolSetzen(l, name, style, farbe);
    return l;
}

void symbolSetzen(QLabel* label, const QString& name, Kit::Text style, Kit::Role farbe)
{
    const int seite = QFontMetrics(Kit::font(style)).height();
    // The colour is painted into the pixmap from the palette of this moment; after a palette
    // change the label needs another call to follow.
    label->setPixmap(symbolPixmap(name, seite, Kit::colour(farbe, QApplication::palette()), qApp->devicePixelRatio()));
    label->setAccessibleName(name);
}

QWidget* symbolText(const QString& sym, const QString& inhalt, Kit::Text style, Kit::Role farbe, bool fett)
{
    auto* w = new QWidget;
    auto* reihe = new QHBoxLayout(w);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::small);
    reihe->addWidget(symbol(sym, style, farbe));
    QLabel* l = text(inhalt, style, farbe);
    if (fett)
        l->setFont(Kit::bold(l->font()));
    reihe->addWidget(l);
    reihe->addStretch(1);
    return w;
}

// Counts on a pair built by symbolText(): its direct child labels are the symbol first and the
// text second. The text keeps its font, since style reaches only the symbol; a bold text stays
// bold.
void symbolTextSetzen(QWidget* paar, const QString& sym, const QString& inhalt, Kit::Text style, Kit::Role farbe)
{
    const QList<QLabel*> teile = paar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    symbolSetzen(teile.at(0), sym, style, farbe);
    teile.at(1)->setText(inhalt);
    Kit::setTextRole(teile.at(1), farbe);
}

void weg(QWidget* widget)
{
    widget->hide();
    // Without a parent it counts as a window, so it stays hidden until the event loop deletes it.
    widget->setParent(nullptr);
    widget->deleteLater();
}

// A new widget reports isHidden() without the explicit flag and counts as shown: zeigen(w, true)
// leaves it alone, zeigen(w, false) hides it. After that both hold, and the next zeigen(w, true)
// calls setVisible().
void zeigen(QWidget* widget, bool an)
{
    // A widget not hidden on purpose shows with its parent.
    const bool gezeigt = !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
    if (gezeigt != an)
        widget->setVisible(an);
}

void jetztZeigen(QWidget* widget)
{
    if (!widget->parentWidget() || !widget->parentWidget()->isVisible())
        return zeigen(widget, true);
    widget->show();
    auslegen(widget);
}

void auslegen(QWidget* geaendert)
{
    if (!geaendert->isVisible())
        return;
    // Its own layout comes first, since the size it asks of its parent follows from it.
    if (QLayout* eigenes = geaendert->layout())
        eigenes->activate();
    for (QWidget* w = geaendert; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        // updateGeometry() marks the parent's layout as out of date, so that activate() has
        // something to do. Working outwards, each frame sees the new size of the one inside it.
        w->updateGeometry();
        if (QLayout* rahmen = w->parentWidget()->layout())
            rahmen->activate();
    }
}

} // namespace kx::UebersichtKit
