#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace kx {

class EmptyState;

// The detail page of a selected project until the full project screen
// exists: the project's name, a row of buttons that open the review sheets,
// and room on the right for a side panel.
class ProjektSeite : public QWidget {
    Q_OBJECT
public:
    explicit ProjektSeite(QString projektId, QWidget* parent = nullptr);

    QString projektId() const { return m_projektId; }
    void setTitel(const QString& name);

    // A button in the row under the title; the caller connects it.
    QPushButton* addAktion(const QString& symbol, const QString& text);
    // The panel on the right (none by default); the page takes ownership.
    void setSeitenpanel(QWidget* panel);
    QWidget* seitenpanel() const { return m_panel; }
    EmptyState* kopf() const { return m_kopf; }

private:
    QString m_projektId;
    EmptyState* m_kopf;
    QHBoxLayout* m_aktionen;
    QHBoxLayout* m_zeile;
    QWidget* m_panel = nullptr;
};

} // namespace kx
