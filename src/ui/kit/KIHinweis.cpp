#include "ui/kit/KIHinweis.h"

#include "ai/KI.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace kx {

namespace {

// The tooltip the hint last set, and the control's own one before it: a
// tooltip that differs from the last set one was set by the control's owner
// and becomes its own.
constexpr const char* gesetztTipp = "kxKiHinweisGesetzt";
constexpr const char* eigenerTipp = "kxKiHinweisEigen";

// The tooltip its owner gave the control; an action without one reports its text.
QString gegebenerTipp(const QWidget* w)
{
    return w->toolTip();
}

QString gegebenerTipp(const QAction* a)
{
    QString text = a->text();
    text.remove(u'&');
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return a->toolTip() == text ? QString() : a->toolTip();
}

template<class T> void anwenden(T* control)
{
    if (!control)
        return;
    const QVariant gesetzt = control->property(gesetztTipp);
    QString eigener = control->property(eigenerTipp).toString();
    if (!gesetzt.isValid() || gesetzt.toString() != control->toolTip())
        eigener = gegebenerTipp(control);
    const QString tipp = kiHinweisTipp(eigener, KI::hinweis());
    control->setProperty(eigenerTipp, eigener);
    control->setProperty(gesetztTipp, tipp);
    control->setToolTip(tipp);
}

} // namespace

QString kiHinweisTipp(const QString& eigener, const std::optional<QString>& hinweis)
{
    if (!hinweis)
        return eigener;
    if (eigener.isEmpty())
        return *hinweis;
    return *hinweis + QStringLiteral("\n\n") + eigener;
}

void kiHinweis(QWidget* control)
{
    anwenden(control);
}

void kiHinweis(QAction* action)
{
    anwenden(action);
}

} // namespace kx
