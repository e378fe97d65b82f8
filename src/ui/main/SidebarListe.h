#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

namespace kx {

class SidebarModel;

// Draws the rows of every sidebar list from the roles of SidebarModel:
// section headers with chevron, symbol, name and count; rows with
// symbol, title, caption line, capsule or light at the right.
class SidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintGruppe(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintZeile(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// The list of one sidebar: sections that open and close by a click on their
// header, single selection by record id, a context menu per row and the
// Delete key. The chosen record stays chosen, by its id, while rows come,
// go and move around it; such changes never report a choice.
class SidebarListe : public QTreeView {
    Q_OBJECT
public:
    explicit SidebarListe(QWidget* parent = nullptr);

    void setSidebarModell(SidebarModel* modell);
    SidebarModel* sidebarModell() const { return m_modell; }

    // Which sections are open; asked again after every change of the list.
    void setOffen(std::function<bool(const QString& gruppenId)> offen);
    void offenAnwenden();

    QString ausgewaehlteId() const;
    // Selects the record's row (nothing when it is not listed) without saying so.
    void waehle(const QString& id);

Q_SIGNALS:
    void gewaehlt(const QString& id);
    void gruppeGeklickt(const QString& gruppenId);
    void menuGewuenscht(const QString& id, const QPoint& global);
    void loeschenGewuenscht(const QString& id);
    // The user cleared the selection (a Ctrl-click on the chosen row).
    void abgewaehlt();

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool still() const { return m_stumm || m_umbau > 0; }
    // Chooses the remembered record again once the model is done changing.
    void wiederWaehlen();

    SidebarModel* m_modell = nullptr;
    std::function<bool(const QString&)> m_offen;
    QString m_gewaehlt;  // the chosen record's id, also while it is not listed
    bool m_stumm = false;
    int m_umbau = 0;     // rows are being taken out or laid out anew
};

} // namespace kx
