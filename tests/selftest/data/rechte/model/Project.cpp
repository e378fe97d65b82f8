// Takes the gate by value and moves it into the list.
void Project::gateAnlegen(ProjektGate g)
{
    gates.push_back(std::move(g));
}
