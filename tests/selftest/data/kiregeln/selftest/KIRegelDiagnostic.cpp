// Calls the LLM client and appends to aufgaben in one line.
void KIRegelDiagnostic::muster() { LLMClient().x({}); aufgaben.push_back(1); }
