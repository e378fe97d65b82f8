#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace kx {

// A bulleted list of sentences that shows only its first few and folds the
// rest behind "… und N weitere": dozens of lines must not push the screen's
// own content out of sight. The hidden lines are built on first unfolding.
class KlappListe : public QWidget {
    Q_OBJECT
public:
    static constexpr int sichtbar = 3;

    // Each line a wrapping callout label named `zeilenName`.
    KlappListe(const QStringList& zeilen, const QString& zeilenName, QWidget* parent = nullptr);

    // None while every line fits under the cap.
    QPushButton* klappKnopf() const { return m_knopf; }
    bool offen() const { return m_offen; }
    void setOffen(bool offen);

private:
    void zeile(const QString& text);
    void knopfText();

    QStringList m_zeilen;
    QString m_name;
    QVBoxLayout* m_stapel;
    QPushButton* m_knopf = nullptr;
    int m_gebaut = 0;
    bool m_offen = false;
};

} // namespace kx
