/*
 * Offers a list of users behind a search field. The typed text goes to a proxy model that filters
 * the rows of VerzeichnisModell, and the view shows the proxy. A choice therefore starts as a
 * proxy index, is mapped back to the model's row and leaves as gewaehlt() with that entry.
 */
#include "ui/admin/VerzeichnisWahl.h"

#include "ui/admin/ServerBlatt.h"
#include "ui/kit/Kit.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int sichtbareZeilen = 10;

} // namespace

// Holds the entries as a flat list. The filter matches the display role, so a user with a name is
// found by that name, and one without by the user name.
class VerzeichnisModell : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    std::vector<ServerClient::MitgliedInfo> eintraege;

    // New entries must come in this way: the reset tells the proxy and the view to drop their old
    // rows.
    void setzen(std::vector<ServerClient::MitgliedInfo> neu)
    {
        beginResetModel();
        eintraege = std::move(neu);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(eintraege.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || std::size_t(index.row()) >= eintraege.size())
            return {};
        const ServerClient::MitgliedInfo& e = eintraege[std::size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return ServerBlatt::anzeigeName(e.name, e.username);
        return {};
    }
};

VerzeichnisWahl::VerzeichnisWahl(QWidget* parent)
    : QWidget(parent)
    , m_modell(new VerzeichnisModell(this))
    , m_filter(new QSortFilterProxyModel(this))
    , m_suche(new QLineEdit(this))
    , m_liste(new QListView(this))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::small));
    spalte->setSpacing(Kit::space::small);
    m_suche->setPlaceholderText(tr("Suchen …"));
    m_suche->setAccessibleName(tr("Benutzer suchen"));
    m_suche->setClearButtonEnabled(true);
    spalte->addWidget(m_suche);

    m_filter->setSourceModel(m_modell);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_liste->setModel(m_filter);
    // Lets the view measure one row for all, which keeps a large directory quick to lay out.
    m_liste->setUniformItemSizes(true);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setTextElideMode(Qt::ElideRight);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setAccessibleName(tr("Benutzer des Verzeichnisses"));
    m_liste->setMinimumWidth(260);
    m_liste->setMaximumWidth(420);
    // Room for ten lines of text, the frame above and below, and 6 pixels more: a font height of
    // 16 and a frame of 1 give 160 + 2 + 6 = 168.
    m_liste->setFixedHeight(m_liste->fontMetrics().height() * sichtbareZeilen + 2 * m_liste->frameWidth() + 6);
    spalte->addWidget(m_liste);

    // With no match, index(0, 0) is invalid, stays invalid when mapped, and nothing is emitted.
    // The signal carries a reference into the model, valid only until the next setEintraege().
    const auto waehlen = [this](const QModelIndex& index) {
        const QModelIndex quelle = m_filter->mapToSource(index);
        if (quelle.isValid() && std::size_t(quelle.row()) < m_modell->eintraege.size())
            Q_EMIT gewaehlt(m_modell->eintraege[std::size_t(quelle.row())]);
    };
    // A fixed string matches characters such as "." or "*" literally, not as a pattern.
    connect(m_suche, &QLineEdit::textChanged, m_filter, &QSortFilterProxyModel::setFilterFixedString);
    // Return in the search field takes the first entry shown.
    connect(m_suche, &QLineEdit::returnPressed, this, [this, waehlen] { waehlen(m_filter->index(0, 0)); });
    // A style that activates on a single click reports the entry twice; the section adds it once.
    connect(m_liste, &QListView::clicked, this, waehlen);
    connect(m_liste, &QListView::activated, this, waehlen);
    setFocusProxy(m_suche);
}

VerzeichnisWahl::~VerzeichnisWahl() = default;

void VerzeichnisWahl::setEintraege(std::vector<ServerClient::MitgliedInfo> eintraege)
{
    // Clearing the field also resets the filter through textChanged, so the new entries start out
    // all visible.
    m_suche->clear();
    m_modell->setzen(std::move(eintraege));
}

const std::vector<ServerClient::MitgliedInfo>& VerzeichnisWahl::eintraege() const
{
    return m_modell->eintraege;
}

// Reads from the proxy, so the names follow the current search.
QStringList VerzeichnisWahl::sichtbar() const
{
    QStringList out;
    for (int i = 0; i < m_filter->rowCount(); ++i)
        out.append(m_filter->index(i, 0).data().toString());
    return out;
}

} // namespace kx
