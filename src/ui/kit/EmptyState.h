#pragma once

#include <QFont>
#include <QWidget>

class QLabel;

namespace kx {

class SymbolBild;

// The standard empty state: a large icon, the title below it and a
// description in smaller secondary text, centred in the available room.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    explicit EmptyState(QWidget* parent = nullptr);

    void setContent(const QString& symbol, const QString& title, const QString& description);

    QString title() const;
    QString description() const;
    QString symbol() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }

    // Fits the state to the room a scroll area gives it: where the whole form
    // would not fit, the icon goes and the margins shrink, so a short strip
    // shows the title and text from the first line on.
    void raumAnpassen(QSize raum);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the title wrapped; a word wider than the room may break inside.
    void fitTitle();
    void fitTitleNow();
    // The advance of the title's widest word, measured once per title and font:
    // the title is fitted again at every resize and every new content.
    int widestWord() const;
    // The height of the form with its icon at `breite`.
    int volleHoehe(int breite) const;
    void knappSetzen(bool knapp);

    SymbolBild* m_icon;
    QLabel* m_title;
    QLabel* m_description;
    QString m_symbol;
    QString m_titleText;
    struct WidestWord {
        QString text;
        QFont font;
        int width = 0;
    };
    mutable WidestWord m_widestWord;
    QSize m_raum;
    bool m_knapp = false;
};

} // namespace kx
