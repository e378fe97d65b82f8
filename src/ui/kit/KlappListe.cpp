#include "ui/kit/KlappListe.h"

#include "ui/kit/Kit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

KlappListe::KlappListe(const QStringList& zeilen, const QString& zeilenName, QWidget* parent)
    : QWidget(parent)
    , m_zeilen(zeilen)
    , m_name(zeilenName)
    , m_stapel(new QVBoxLayout(this))
{
    m_stapel->setContentsMargins({});
    m_stapel->setSpacing(Kit::space::stepGap);
    for (qsizetype i = 0; i < std::min<qsizetype>(zeilen.size(), sichtbar); ++i)
        zeile(zeilen[i]);
    if (zeilen.size() <= sichtbar)
        return;
    m_knopf = new QPushButton(this);
    m_knopf->setObjectName(QStringLiteral("klappKnopf"));
    m_knopf->setFlat(true);
    m_knopf->setFont(Kit::font(Kit::Text::caption));
    Kit::setTextRole(m_knopf, Kit::Role::accent);
    connect(m_knopf, &QPushButton::clicked, this, [this] { setOffen(!m_offen); });
    m_stapel->addWidget(m_knopf, 0, Qt::AlignLeft);
    knopfText();
}

void KlappListe::setOffen(bool offen)
{
    if (!m_knopf || offen == m_offen)
        return;
    m_offen = offen;
    while (offen && m_gebaut < m_zeilen.size())
        zeile(m_zeilen[m_gebaut]);
    const QList<QLabel*> labels = findChildren<QLabel*>(m_name, Qt::FindDirectChildrenOnly);
    for (qsizetype i = sichtbar; i < labels.size(); ++i)
        labels[i]->setVisible(offen);
    knopfText();
}

void KlappListe::zeile(const QString& text)
{
    QLabel* l = Kit::textLabel(QStringLiteral("• ") + text, Kit::Text::callout, this);
    l->setObjectName(m_name);
    // Before the fold button, which stays last.
    m_stapel->insertWidget(m_gebaut++, l);
}

void KlappListe::knopfText()
{
    const int rest = int(m_zeilen.size()) - sichtbar;
    m_knopf->setText(m_offen ? tr("Weniger anzeigen") : tr("… und %n weitere", nullptr, rest));
}

} // namespace kx
