/*
 * Asks for confirmation on each click and runs the stored action only on a confirming answer. The
 * question is put together at that moment from the stored name and consequence, so a name changed
 * since construction is the one shown.
 */
#include "ui/kit/LoeschKnopf.h"

#include "base/Isoliert.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"

namespace kx {

LoeschKnopf::LoeschKnopf(const QString& was, std::optional<QString> folge, std::function<void()> loeschen,
                         const QString& icon, QWidget* parent)
    : QToolButton(parent)
    , m_was(was)
    , m_folge(std::move(folge))
    , m_loeschen(std::move(loeschen))
{
    setAutoRaise(true);
    setIcon(QIcon(symbolPixmap(icon, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, palette()),
                               devicePixelRatioF())));
    setAccessibleName(tr("Löschen"));
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, &LoeschKnopf::fragen);
}

// The consequence is appended after arg() has run, so a "%1" inside it stays as it is.
QString LoeschKnopf::nachricht(const QString& was, const std::optional<QString>& folge)
{
    if (folge)
        return tr("„%1“ wird entfernt. ").arg(isoliert(was)) + *folge;
    return tr("„%1“ wird entfernt.").arg(isoliert(was));
}

void LoeschKnopf::fragen()
{
    const ModalQuestion::Answer answer = ModalQuestion::ask(
        this, {.title = tr("Löschen?"), .text = nachricht(m_was, m_folge), .confirmText = tr("Löschen"), .destructive = true});
    // Calling an empty std::function throws, so a button without an action does nothing after the
    // question.
    if (answer == ModalQuestion::Answer::confirm && m_loeschen)
        m_loeschen();
}

} // namespace kx
