#pragma once

#include <QHash>
#include <QLabel>
#include <QMargins>
#include <QSizePolicy>

#include <optional>

namespace kx {

// A word-wrapped label that keeps the heights it has measured. While a
// window is laid out its layouts ask a wrapped label for its height at the
// same few widths again and again, and QLabel lays the whole text out anew
// for every question. The answers are QLabel's own; anything that changes
// them (text, font, margins, alignment, size policy) starts afresh.
class UmbruchText : public QLabel {
    Q_OBJECT
public:
    explicit UmbruchText(QWidget* parent = nullptr);
    explicit UmbruchText(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

private:
    // What QLabel's measuring reads.
    struct Stand {
        QString text;
        QFont font;
        QMargins margins;
        int frame = 0;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool wrap = false;
        QSizePolicy policy;
        bool operator==(const Stand&) const = default;
    };
    Stand jetzt() const;
    void gueltigHalten() const;

    mutable Stand m_stand;
    mutable QHash<int, int> m_hoehen;
    mutable std::optional<QSize> m_minimum;
};

} // namespace kx
