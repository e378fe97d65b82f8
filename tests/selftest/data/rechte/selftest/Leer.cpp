// Returns zero and touches no project.
int leer() { return 0; }
