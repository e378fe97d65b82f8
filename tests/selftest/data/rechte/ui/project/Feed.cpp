// The permission enables the button, and a click passes the gate's id to onGateAbschluss.
void Feed::gateKarte(const Kontext& k)
{
    knopf->setEnabled(k.projekt().darfStrukturAendern());
    // k and id are captured by value, because the click comes after this call has returned.
    connect(knopf, &QPushButton::clicked, this, [k, id] { k.aktionen.onGateAbschluss(id); });
    gateWizardId = id;
    if (gateWizardId == id)
        return;
}
