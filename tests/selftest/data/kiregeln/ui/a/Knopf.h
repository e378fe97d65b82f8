/*
 * Declares a widget whose constructor ties a button click to starten.
 */
#pragma once

class Knopf : public QWidget {
    Q_OBJECT
public:
    explicit Knopf(QWidget* parent) : QWidget(parent) { connect(m_knopf, &QPushButton::clicked, this, &Knopf::starten); }
    void starten();
};
