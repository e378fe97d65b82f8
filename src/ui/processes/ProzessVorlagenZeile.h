#pragma once

#include "model/Prozessvorlage.h"

#include <QAbstractButton>

class QLabel;

namespace kx {

// One template in the start sheet's list: selection mark, category symbol,
// name and a detail line; a click chooses it.
class ProzessVorlagenZeile : public QAbstractButton {
    Q_OBJECT
public:
    explicit ProzessVorlagenZeile(const Prozessvorlage& vorlage, QWidget* parent = nullptr);

    const QUuid& vorlageId() const { return m_id; }
    void zeigen(const Prozessvorlage& vorlage);
    void setGewaehlt(bool gewaehlt);
    bool gewaehlt() const { return m_gewaehlt; }
    QString name() const;
    QString detail() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QUuid m_id;
    bool m_gewaehlt = false;
    QLabel* m_marke;
    QLabel* m_symbol;
    QLabel* m_name;
    QLabel* m_detail;
};

} // namespace kx
