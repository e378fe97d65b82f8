// Appends a default-constructed gate to the project it is given.
void DemoSeed::gates(Project& p)
{
    p.gates.push_back(ProjektGate{});
}
