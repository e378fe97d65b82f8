// Forwards clicks as signals and starts no run itself; the second click passes through geklickt.
Karte::Karte()
{
    connect(m_knopf, &QPushButton::clicked, this, &Karte::analysieren);
    connect(m_zweit, &QPushButton::clicked, this, &Karte::geklickt);
}

void Karte::geklickt()
{
    Q_EMIT auswerten();
}

void Karte::tick()
{
    Q_EMIT neuLaden();
}
