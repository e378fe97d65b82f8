#pragma once

#include "sync/ServerClient.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;

namespace kx {

class VerzeichnisModell;

// The directory users that may still be added to a project, in a search
// field over a list: a directory of any size is one view, not one menu
// entry per user. Choosing an entry (click, or Return on it) reports it.
class VerzeichnisWahl : public QWidget {
    Q_OBJECT
public:
    explicit VerzeichnisWahl(QWidget* parent = nullptr);
    ~VerzeichnisWahl() override;

    void setEintraege(std::vector<ServerClient::MitgliedInfo> eintraege);
    const std::vector<ServerClient::MitgliedInfo>& eintraege() const;

    QLineEdit* suche() const { return m_suche; }
    QListView* liste() const { return m_liste; }
    // The display names the list shows now, in order.
    QStringList sichtbar() const;

Q_SIGNALS:
    void gewaehlt(const ServerClient::MitgliedInfo& eintrag);

private:
    VerzeichnisModell* m_modell;
    QSortFilterProxyModel* m_filter;
    QLineEdit* m_suche;
    QListView* m_liste;
};

} // namespace kx
